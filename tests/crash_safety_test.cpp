// Crash safety: a child process saves a changing record in a loop through the real save path
// and is killed with SIGKILL at random moments; after every kill the file on disk must be one
// complete record that was written, and never older than the last save that returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/persistence/data.h"
#include "app/persistence/save_system.h"
#include "child_process.h"
#include "game_fixture.h"
#include "platform/disk_files.h"
#include "platform/file_preferences.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kKills = 220;

// Record n of the sequence: every field depends on n, and the letter count (so the file's
// length) changes from one record to the next.
Data recordFor(int n) {
  Data data;
  data.level = n;
  data.levelIndex = n % 107;
  data.imagePosition = 4 * (n % 107);
  data.instaFirstTime = n % 2 == 0;
  const std::string letters[] = {"А", "Ң", "Ө", "Ү", "К", "Ы", "Я"};
  for (int k = 0; k < 14; ++k) {
    if ((n + k) % 5 != 0) data.b[static_cast<std::size_t>(k)] = letters[(n + k) % 7];
    data.t[static_cast<std::size_t>(k)] =
        (n + k) % 3 == 0 ? "t" + std::to_string(1 + (n + k) % 9) : "b" + std::to_string(k + 1);
  }
  return data;
}

// The preference values after step n of the preference writer: it sets "step" to n, then
// "coins" to coinsFor(n), one write each.
int coinsFor(int n) { return n % 3 == 0 ? n * 1000 : -n; }

// What the child reports through its pipe: the number of each write that has returned true.
struct Reports {
  std::vector<int> completed;
  int last(int fallback) const { return completed.empty() ? fallback : completed.back(); }
};

// The child's work: it starts on the files in the data directory, as the game does after a
// kill, then writes on until it is killed, calling `report(n)` once write n has returned.
using Writer =
    std::function<void(platform::DiskFiles& files, platform::headless::RecordingSystem& log,
                       const std::function<void(int)>& report)>;

// Forks a child that runs `writer` on `dir` until it is killed. The kill comes `delay` after
// the child has reported `settled` writes, so that most kills land while it is writing.
Reports runAndKill(const game_fixture::TempDir& dir, const Writer& writer, int settled,
                   std::chrono::microseconds delay) {
  int reportsIn = -1;
  const pid_t child = child_process::start(reportsIn, [&](int reportsOut) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    platform::DiskFiles files(dir.path());
    // As the game does: the lock also clears what a killed write left.
    if (files.lock() != platform::DiskFiles::Lock::Held) return 4;
    platform::headless::RecordingSystem log;
    writer(files, log, [&](int n) {
      if (::write(reportsOut, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    });
    return 2;  // the writers never end by themselves
  });
  Reports reports;
  int n = 0;
  const auto readReport = [&] {
    if (::read(reportsIn, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return false;
    reports.completed.push_back(n);
    return true;
  };
  for (int i = 0; i < settled; ++i) {
    // However long the machine takes: a writer that never reports (it hangs, or every write
    // fails) is stopped by the test's timeout, and one that ends closes the pipe.
    if (!readReport()) {
      ADD_FAILURE() << "the writer reported " << i << " of " << settled << " writes";
      break;
    }
  }
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  while (readReport()) {
  }
  ::close(reportsIn);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended by itself, status " << status;
  return reports;
}

int temporaryFiles(const game_fixture::TempDir& dir, const std::string& tempName) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    count += entry.path().filename().string().rfind(tempName + ".", 0) == 0;
  }
  return count;
}

// Kills a new writer kKills times, each a random while after a random number (mostly a few,
// sometimes none: still during start-up) of its writes, and calls `check` on what the child
// reported after each kill. Prints after how many kills a temporary file of the writer's
// (`tempName` and a suffix) was on disk (the kill came between its open and its rename), and
// how many `reported` (what a report stands for) were completed. A new writer removes what
// the one before left, so there is never more than one.
void killRepeatedly(const game_fixture::TempDir& dir, std::uint32_t seed, const std::string& tempName,
                    const char* reported, const Writer& writer,
                    const std::function<void(const Reports&)>& check) {
  std::mt19937 random(seed);
  int completed = 0;
  int tempLeft = 0;
  for (int kill = 0; kill < kKills && !::testing::Test::HasFatalFailure(); ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const int settled = std::uniform_int_distribution<int>(0, 3)(random);
    const std::chrono::microseconds delay(std::uniform_int_distribution<int>(0, 4000)(random));
    const Reports reports = runAndKill(dir, writer, settled, delay);
    completed += static_cast<int>(reports.completed.size());
    const int temps = temporaryFiles(dir, tempName);
    ASSERT_LE(temps, 1) << "temporary files pile up";
    tempLeft += temps;
    check(reports);
  }
  if (!::testing::Test::HasFailure()) {
    std::printf(
        "[ crash    ] %d kills survived (the temporary file on disk after %d), %d %s "
        "completed\n",
        kKills, tempLeft, completed, reported);
  }
}

TEST(CrashSafety, SaveFileIsAlwaysACompleteRecordThatWasWritten) {
  game_fixture::TempDir dir;
  int newest = -1;  // the record index on disk after the previous kill, -1 for no file
  killRepeatedly(
      dir, 20260101, "player.data.tmp", "saves",
      [](platform::DiskFiles& files, platform::headless::RecordingSystem& log,
         const std::function<void(int)>& report) {
        // Like the game, it reads the save back, then saves onwards.
        const std::optional<Data> loaded = SaveSystem::LoadData(files, log);
        for (int n = loaded ? loaded->level + 1 : 0;; ++n) {
          if (SaveSystem::SaveDatas(recordFor(n), files, log)) report(n);
        }
      },
      [&](const Reports& reports) {
        platform::DiskFiles files(dir.path());
        platform::headless::RecordingSystem log;
        const std::optional<Data> loaded = SaveSystem::LoadData(files, log);
        const int lastDone = reports.last(newest);
        if (!loaded) {
          ASSERT_FALSE(files.exists(SaveSystem::SaveFilePath(files)))
              << "the save file is not a record";
          ASSERT_EQ(lastDone, -1) << "a completed save is missing";
          return;
        }
        ASSERT_EQ(*loaded, recordFor(loaded->level)) << "not a record that was written";
        // A save that returned is on disk; the one under way when the kill came may be too.
        ASSERT_TRUE(loaded->level == lastDone || loaded->level == lastDone + 1)
            << "on disk " << loaded->level << ", last completed " << lastDone;
        newest = loaded->level;
      });
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "player.data" || name == platform::DiskFiles::kLockFile ||
                name.rfind("player.data.tmp.", 0) == 0)
        << name;
  }
}

TEST(CrashSafety, PreferenceFileIsAlwaysACompleteSetThatWasWritten) {
  game_fixture::TempDir dir;
  int newest = 0;  // the "step" on disk after the previous kill, 0 for none yet
  killRepeatedly(
      dir, 20260102, "preferences.tmp", "preference steps of two writes",
      [](platform::DiskFiles& files, platform::headless::RecordingSystem& log,
         const std::function<void(int)>& report) {
        platform::FilePreferences prefs(files, log);
        // A step killed between its two writes is finished first, as a game would.
        int n = prefs.getInt("step", 0);
        if (n > 0 && (!prefs.hasKey("coins") || prefs.getInt("coins", 0) != coinsFor(n))) {
          prefs.setInt("coins", coinsFor(n));
        }
        for (++n;; ++n) {
          prefs.setInt("step", n);
          prefs.setInt("coins", coinsFor(n));
          if (log.logLines.empty()) report(n);
        }
      },
      [&](const Reports& reports) {
        const std::optional<game_fixture::Bytes> bytes =
            game_fixture::readFile(dir.file(game_fixture::kPreferencesFile));
        const int lastDone = reports.last(newest);
        if (!bytes) {
          ASSERT_EQ(lastDone, 0) << "completed preference writes are missing";
          return;
        }
        const std::string text(bytes->begin(), bytes->end());
        const std::map<std::string, int> values = platform::parsePreferences(text);
        ASSERT_EQ(platform::formatPreferences(values), text) << "a partial file:\n" << text;
        ASSERT_TRUE(values.count("step")) << text;
        const int step = values.at("step");
        // Either both writes of a step are in, or only its first: "coins" still from the step
        // before (absent before the very first step's second write).
        const std::map<std::string, int> both{{"step", step}, {"coins", coinsFor(step)}};
        std::map<std::string, int> firstOnly{{"step", step}};
        if (step > 1) firstOnly["coins"] = coinsFor(step - 1);
        ASSERT_TRUE(values == both || values == firstOnly) << "not a set that was written:\n"
                                                           << text;
        ASSERT_TRUE(step == lastDone || step == lastDone + 1)
            << "on disk step " << step << ", last completed " << lastDone;
        newest = step;
      });
}

}  // namespace
