// Writes that cannot be made: the game plays on, the files on disk keep their old contents,
// the failure is in the debug log and told to the player, and the next save after the cause
// is gone succeeds (and the notice goes).
// Every cause here fails for root too, since the tests run as root in CI.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/game/rules.h"
#include "game_fixture.h"
#include "play_helpers.h"

namespace {

namespace fs = std::filesystem;
using game_fixture::Bytes;
using game_fixture::GameRun;

std::string prefsPath(GameRun& run) { return run.dataDir() + "/" + game_fixture::kPreferencesFile; }

bool logged(GameRun& run, const std::string& line) {
  return std::count(run.log().begin(), run.log().end(), line) > 0;
}

struct Blocker {
  const char* what;
  bool keepsOldFiles;  // false where the cause takes the old files with it
  std::function<void(GameRun& run)> block;
  std::function<void(GameRun& run)> unblock;
};

bool noticeShown(GameRun& run) {
  return run.headless().notices().shows(platform::StorageNotice::SaveFailed);
}

// Plays level 1 to the next level while writes fail, then level 2 after the cause is gone.
void playThroughAFailure(const Blocker& blocker, GameRun& run) {
  const std::optional<Bytes> oldSave = run.saveBytes();
  const std::optional<Bytes> oldPrefs = game_fixture::readFile(prefsPath(run));
  ASSERT_TRUE(oldSave && oldPrefs);
  blocker.block(run);

  ASSERT_TRUE(play::solveAndAdvance(run));
  EXPECT_EQ(run.game().progress().level(), 2);
  EXPECT_EQ(play::levelLabel(run), "2");
  EXPECT_EQ(run.game().coins(), rules::kStartingCoins + rules::kLevelBonus);
  EXPECT_TRUE(logged(run, "Could not save the game to " + run.savePath()));
  EXPECT_TRUE(logged(run, "Could not write preferences to " + prefsPath(run)));
  if (blocker.keepsOldFiles) {
    EXPECT_EQ(run.saveBytes(), oldSave);
    EXPECT_EQ(game_fixture::readFile(prefsPath(run)), oldPrefs);
  }
  // The board still plays.
  ASSERT_TRUE(play::solve(run));
  run.advance(2.0);

  EXPECT_TRUE(noticeShown(run));

  blocker.unblock(run);
  const std::size_t failures = run.log().size();
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(run.log().size(), failures) << run.log().back();
  EXPECT_FALSE(noticeShown(run));
  const std::optional<Data> saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 3);
  EXPECT_EQ(*saved, run.game().record());
  EXPECT_EQ(run.prefs().getInt("coins", -1), rules::kStartingCoins + 2 * rules::kLevelBonus);

  run.relaunch();
  EXPECT_EQ(run.game().progress().level(), 3);
  EXPECT_EQ(run.game().coins(), rules::kStartingCoins + 2 * rules::kLevelBonus);
}

TEST(WriteFailure, GamePlaysOnKeepsTheOldFilesLogsAndRetries) {
  const Blocker blockers[] = {
      {"the disk refuses every write", true,
       [](GameRun& run) {
         run.headless().files().setFaultHook([](const std::string&) { return false; });
       },
       [](GameRun& run) { run.headless().files().setFaultHook(nullptr); }},
      {"directories where the files were", false,
       [](GameRun& run) {
         for (const char* name : {"player.data", game_fixture::kPreferencesFile}) {
           fs::remove(run.dataDir() + "/" + name);
           fs::create_directory(run.dataDir() + "/" + name);
         }
       },
       [](GameRun& run) {
         for (const char* name : {"player.data", game_fixture::kPreferencesFile}) {
           fs::remove(run.dataDir() + "/" + name);
         }
       }},
      {"a file where the data directory was", false,
       [](GameRun& run) {
         fs::remove_all(run.dataDir());
         std::ofstream(run.dataDir()) << "not a directory";
       },
       [](GameRun& run) { fs::remove(run.dataDir()); }},
  };
  for (const auto& blocker : blockers) {
    SCOPED_TRACE(blocker.what);
    GameRun run;
    playThroughAFailure(blocker, run);
  }
}

// Enters a mount namespace of this test process alone, so that nothing outside it sees the
// mounts made in it. A user other than root first enters a user namespace in which it is root.
bool enterPrivateMountNamespace() {
  const std::string uid = std::to_string(::geteuid());
  const std::string gid = std::to_string(::getegid());
  if (uid != "0") {
    if (::unshare(CLONE_NEWUSER) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A read-only or full file system refuses root as well.
TEST(WriteFailure, ReadOnlyOrFullFileSystem) {
  if (!enterPrivateMountNamespace()) {
    GTEST_SKIP() << "no private mount namespace here: " << std::strerror(errno);
  }
  const Blocker blockers[] = {
      {"read-only file system", true,
       [](GameRun& run) {
         const char* dir = run.dataDir().c_str();
         ASSERT_EQ(::mount(dir, dir, nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
         ASSERT_EQ(::mount(nullptr, dir, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
             << std::strerror(errno);
       },
       [](GameRun& run) { ASSERT_EQ(::umount(run.dataDir().c_str()), 0) << std::strerror(errno); }},
      {"disk full", true,
       [](GameRun& run) {
         // Fill the small file system the data directory lives on, to the last byte.
         std::ofstream filler(run.dataDir() + "/filler", std::ios::binary);
         const std::string block(4096, 'x');
         while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
           filler.flush();
       },
       [](GameRun& run) { fs::remove(run.dataDir() + "/filler"); }},
  };
  for (const auto& blocker : blockers) {
    SCOPED_TRACE(blocker.what);
    game_fixture::TempDir dir;
    ASSERT_EQ(::mount("soz-test", dir.path().c_str(), "tmpfs", 0, "size=256k"), 0)
        << std::strerror(errno);
    {
      GameRun::Options options;
      options.dataDir = dir.path();
      GameRun run(options);
      playThroughAFailure(blocker, run);
    }
    ::umount(dir.path().c_str());
  }
}

// A game that starts with writes already failing comes up all the same and saves once it can.
TEST(WriteFailure, StartUpWithFailingWritesStillSetsUpTheLevel) {
  game_fixture::TempDir dir;
  const std::string data = dir.file("data");
  std::ofstream(data) << "a file where the data directory should be";
  GameRun::Options options;
  options.dataDir = data;
  GameRun run(options);
  EXPECT_EQ(run.game().progress().level(), 1);
  EXPECT_EQ(play::levelLabel(run), "1");
  EXPECT_FALSE(run.saveBytes());
  EXPECT_TRUE(logged(run, "Could not save the game to " + run.savePath()));
  EXPECT_TRUE(noticeShown(run));

  fs::remove(data);
  ASSERT_TRUE(play::solveAndAdvance(run));
  const std::optional<Data> saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 2);
  EXPECT_EQ(run.prefs().getInt("coins", -1), rules::kStartingCoins + rules::kLevelBonus);
  EXPECT_FALSE(noticeShown(run));
}

// The data folder removed while the game runs is made again before the next save: nothing is
// lost, and nothing needs telling.
TEST(WriteFailure, ARemovedDataFolderIsMadeAgainBeforeTheNextSave) {
  GameRun run;
  fs::remove_all(run.dataDir());
  ASSERT_TRUE(play::solveAndAdvance(run));
  const std::optional<Data> saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, run.game().record());
  EXPECT_EQ(saved->level, 2);
  EXPECT_FALSE(noticeShown(run));
  run.relaunch();
  EXPECT_EQ(run.game().progress().level(), 2);
  EXPECT_EQ(run.game().coins(), rules::kStartingCoins + rules::kLevelBonus);
}

}  // namespace
