// A step of the game that changes both files, ended between its two writes: what is on disk
// afterwards errs in the player's favour, never taking what the player paid for or was given.
// The end comes from the file service's fault hook, in a child process that leaves at the
// step's second write as a kill would. Every step also writes each file at most once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "game_fixture.h"
#include "play_helpers.h"

namespace {

using game_fixture::GameRun;

constexpr int kCutAtTheSecondWrite = 0;
constexpr int kNoSecondWrite = 3;

struct Step {
  const char* what;
  GameRun::Options options;           // the data folder is the test's
  std::function<void(GameRun&)> prepare;  // before the step; its writes are not counted
  std::function<void(GameRun&)> act;      // the step itself
  const char* firstFile;                  // the file the step writes first
  std::function<void(GameRun&)> check;    // after a start on what the cut step left
};

GameRun::Options with(std::map<std::string, int> prefs, std::optional<Data> save = {},
                      int scene = scenes::kGame) {
  GameRun::Options options;
  options.prefs = std::move(prefs);
  options.save = std::move(save);
  options.firstScene = scene;
  return options;
}

// The slots a saved record fills with a hint.
int revealsIn(const Data& record) {
  int n = 0;
  for (const auto& tag : record.t) n += tag && tag->rfind("t", 0) == 0;
  return n;
}

const std::vector<Step>& steps() {
  static const std::vector<Step> table = {
      {"the coin hint: the letter before its price", with({{"coins", 120}}), nullptr,
       [](GameRun& run) {
         run.tap("helpButton");
         run.tap("helpYesButton");
       },
       "player.data",
       [](GameRun& run) {
         EXPECT_EQ(revealsIn(*run.loadSave()), 1) << "the letter paid for is lost";
         EXPECT_EQ(run.game().coins(), 120);
       }},
      {"the next level: its bonus before the level", with({{"coins", 70}}),
       [](GameRun& run) {
         ASSERT_TRUE(play::solve(run));
         run.advance(2.0);
       },
       [](GameRun& run) { run.tap("NextButton"); }, game_fixture::kPreferencesFile,
       [](GameRun& run) {
         EXPECT_EQ(run.game().coins(), 70 + rules::kLevelBonus);
         EXPECT_EQ(run.game().progress().level(), 1)
             << "the level is played again, for its bonus again";
       }},
      {"the Instagram bonus: the coins before the flag that they were given", with({{"coins", 80}}),
       nullptr,
       [](GameRun& run) {
         run.tap("Insta");
         run.tap("followInsta");
       },
       game_fixture::kPreferencesFile,
       [](GameRun& run) {
         EXPECT_EQ(run.game().coins(), 80 + rules::kInstagramBonus);
         EXPECT_TRUE(run.game().progress().instaFirstTime);
       }},
      {"the progress reset: the level before the coins",
       with({{"coins", 300}}, game_fixture::levelRecord(4, {})),
       [](GameRun& run) {
         run.tap("openPauseCanvas");
         run.tap("startOver");
       },
       [](GameRun& run) { run.tap("closeApp"); }, "player.data",
       [](GameRun& run) {
         EXPECT_EQ(run.game().progress().level(), 1);
         EXPECT_EQ(run.game().coins(), 300) << "the coins went before the level did";
       }},
  };
  return table;
}

TEST(InterruptedStep, EachStepCutBetweenItsWritesErrsInThePlayersFavour) {
  for (const Step& step : steps()) {
    SCOPED_TRACE(step.what);
    game_fixture::TempDir dir;
    GameRun::Options options = step.options;
    options.dataDir = dir.path();
    int firstIn = -1;
    const pid_t child = child_process::start(firstIn, [&](int firstOut) {
      GameRun run(options);
      if (step.prepare) step.prepare(run);
      std::string first;
      run.headless().files().setFaultHook([&](const std::string& path) {
        if (first.empty()) {
          first = path.substr(path.rfind('/') + 1);
          return true;
        }
        if (::write(firstOut, first.data(), first.size()) < 0) ::_exit(4);
        ::_exit(kCutAtTheSecondWrite);  // as a kill between the two writes would
      });
      step.act(run);
      return kNoSecondWrite;
    });
    int status = 0;
    ::waitpid(child, &status, 0);
    char first[64] = {};
    const ssize_t n = ::read(firstIn, first, sizeof first - 1);
    ::close(firstIn);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kCutAtTheSecondWrite) << "the step made fewer than two writes";
    EXPECT_EQ(std::string(first, n > 0 ? static_cast<std::size_t>(n) : 0), step.firstFile);

    GameRun::Options after;
    after.dataDir = dir.path();
    GameRun run(after);
    step.check(run);
  }
}

// No step writes one file twice: a step's changes to a file are one write, kept whole or not
// at all.
TEST(InterruptedStep, NoStepWritesAFileTwice) {
  struct OneWriteStep {
    const char* what;
    GameRun::Options options;
    std::function<void(GameRun&)> prepare;
    std::function<void(GameRun&)> act;
  };
  std::vector<OneWriteStep> table;
  for (const Step& step : steps()) table.push_back({step.what, step.options, step.prepare, step.act});
  table.push_back({"the rating prompt's no", with({{"ratedDays", 2}}), nullptr,
                   [](GameRun& run) { run.tap("rateNo"); }});
  table.push_back({"the share bonus", with({{"coins", 90}}, std::nullopt, scenes::kTitle), nullptr,
                   [](GameRun& run) {
                     run.tap("openShare");
                     run.tap("ShareText");
                   }});
  table.push_back({"a reveal", with({}),
                   [](GameRun& run) {
                     run.earnReveal();
                     run.frame();
                   },
                   [](GameRun& run) { run.tapSlot(1); }});
  for (const OneWriteStep& step : table) {
    SCOPED_TRACE(step.what);
    GameRun run(step.options);
    if (step.prepare) step.prepare(run);
    std::multiset<std::string> written;
    run.headless().files().setFaultHook([&](const std::string& path) {
      written.insert(path);
      return true;
    });
    step.act(run);
    EXPECT_FALSE(written.empty()) << "the step changed nothing";
    for (const std::string& path : written) EXPECT_EQ(written.count(path), 1u) << path;
  }
}

}  // namespace
