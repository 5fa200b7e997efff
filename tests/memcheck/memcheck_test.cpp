// The game under valgrind's memcheck: the scripted driver playing a few levels the way a
// script does (it reads the board from `state`, spells the answer, moves on, and mixes in
// hints, ads, focus changes and restarts), and the desktop game on SDL's offscreen driver,
// rendering both scenes and played by clicks and keys. Any invalid access or any leaked or
// unfreed block fails the run; for the desktop game, what SDL's libraries keep on purpose is
// suppressed (desktop.supp).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/levels/words.h"
#include "platform/text.h"
#include "tests/child_process.h"
#include "tests/game_fixture.h"

namespace {

constexpr int kLevels = 4;

// valgrind's command line for `program`: every kind of leak counts as an error.
std::vector<std::string> memcheck(const std::string& log, std::vector<std::string> program) {
  std::vector<std::string> argv = {SOZ_VALGRIND,
                                   "--tool=memcheck",
                                   "--leak-check=full",
                                   "--show-leak-kinds=all",
                                   "--errors-for-leak-kinds=all",
                                   "--error-exitcode=99",
                                   "--log-file=" + log};
  argv.insert(argv.end(), program.begin(), program.end());
  return argv;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What memcheck's report must say of a clean run that ended with `exitCode`; the summary is
// printed for the record.
void expectClean(int exitCode, const std::string& log, const std::string& what) {
  const std::string report = readAll(log);
  EXPECT_EQ(exitCode, 0) << report;
  EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
  const auto summary = report.find("HEAP SUMMARY");
  std::printf("[ memcheck ] %s\n%s", what.c_str(),
              summary == std::string::npos ? "no summary\n" : report.substr(summary).c_str());
}

// soz-cli under valgrind, fed one command at a time, its answers read line by line.
class Driver {
 public:
  Driver(const std::string& dataDir, const std::string& log) {
    int in = -1, out = -1;
    pid_ = child_process::spawn(memcheck(log, {SOZ_CLI_PATH, "--data-dir", dataDir, "--seed", "7"}),
                                in, out);
    commands_ = ::fdopen(in, "w");
    answers_ = ::fdopen(out, "r");
  }
  ~Driver() {
    if (commands_) finish();
    if (answers_) std::fclose(answers_);
  }

  void send(const std::string& command) {
    std::fputs((command + "\n").c_str(), commands_);
    std::fflush(commands_);
  }
  std::string state() {
    send("state");
    std::string line;
    for (int c; (c = std::fgetc(answers_)) != EOF && c != '\n';) line += static_cast<char>(c);
    return line;
  }
  // Closes the driver's input and returns its exit code.
  int finish() {
    std::fclose(commands_);
    commands_ = nullptr;
    return child_process::wait(pid_);
  }

 private:
  pid_t pid_ = -1;
  std::FILE* commands_ = nullptr;
  std::FILE* answers_ = nullptr;
};

int intField(const std::string& json, const std::string& name) {
  return nlohmann::json::parse(json).at(name).get<int>();
}

// A slot or letter button of `state`.
struct Widget {
  std::string text;
  bool interactable;
};

// The widgets of the array `name` in `state` ("slots" or "letters"), in order.
std::vector<Widget> widgets(const std::string& json, const std::string& name) {
  const nlohmann::json state = nlohmann::json::parse(json);
  std::vector<Widget> out;
  for (const auto& widget : state.at(name)) {
    out.push_back({widget.at("text").get<std::string>(), widget.at("interactable").get<bool>()});
  }
  return out;
}

// The taps that spell the rest of the answer: the right letter for each empty slot, in slot
// order, since a tapped letter goes into the first empty slot.
std::vector<int> spelling(const std::string& json) {
  const std::u16string_view answer =
      Words::answers.at(static_cast<std::size_t>(intField(json, "levelIndex")));
  const std::vector<Widget> slots = widgets(json, "slots");
  std::vector<Widget> board = widgets(json, "letters");
  std::vector<int> taps;
  for (std::size_t j = 0; j < slots.size() && j < answer.size(); ++j) {
    if (!slots[j].text.empty()) continue;
    const std::string letter = platform::toUtf8(std::u16string(1, answer[j]));
    for (std::size_t k = 0; k < board.size(); ++k) {
      if (board[k].interactable && board[k].text == letter) {
        board[k].interactable = false;
        taps.push_back(static_cast<int>(k) + 1);
        break;
      }
    }
  }
  return taps;
}

TEST(Memcheck, DriverPlaysLevelsWithoutInvalidAccessOrLeaks) {
  game_fixture::TempDir dir;
  const std::string log = dir.file("memcheck.log");
  const std::string data = dir.file("data");
  int exitCode = -1;
  {
    Driver driver(data, log);
    for (int played = 0; played < kLevels; ++played) {
      const std::string before = driver.state();
      ASSERT_EQ(intField(before, "level"), played + 1) << before;
      // A placed letter taken back, a coin hint, and an ad shown for a reveal on the way.
      driver.send("tap letter 1");
      driver.send("tap slot 1");
      if (played == 1) {
        driver.send("tap control helpButton");
        driver.send("tap control helpYesButton");
      }
      if (played == 2) {
        driver.send("ad rewarded loaded");
        driver.send("tap control rewardedVideoButton");
        driver.send("tap control RewardedYYerButton");
        driver.send("ad rewarded earned");
        driver.send("ad rewarded closed");
        driver.send("tap slot 2");
      }
      if (played == 3) {
        driver.send("focus false");
        driver.send("focus true");
        driver.send("restart");
      }
      const std::string board = driver.state();
      for (int k : spelling(board)) driver.send("tap letter " + std::to_string(k));
      driver.send("wait 2.5");
      driver.send("ad interstitial loaded");
      driver.send("tap control NextButton");
      driver.send("ad interstitial closed");
    }
    EXPECT_EQ(intField(driver.state(), "level"), kLevels + 1);
    exitCode = driver.finish();
  }
  expectClean(exitCode, log, "the driver played " + std::to_string(kLevels) + " levels");
  EXPECT_NE(readAll(log).find("All heap blocks were freed"), std::string::npos);
}

#if defined(SOZ_DESKTOP_PATH)
// Runs `program` under memcheck on SDL's offscreen video and dummy audio drivers, with what
// SDL's libraries keep on purpose suppressed and its rasters kept under `cacheHome`.
child_process::Result runDesktop(const std::string& log, const std::vector<std::string>& program,
                                 const std::string& cacheHome) {
  std::vector<std::string> argv = memcheck(log, program);
  argv.insert(argv.begin() + 1, "--suppressions=" SOZ_MEMCHECK_SUPPRESSIONS);
  return child_process::run(
      argv, "",
      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + cacheHome});
}

// Each scene for the frames of the desktop game's screenshot mode: its main, the renderer,
// fonts, sprites and audio, with no window on screen; the rasters made and kept on disk
// (cold), then the first scene again from what was kept (warm).
TEST(Memcheck, DesktopGameRendersBothScenesCleanly) {
  game_fixture::TempDir cache;
  for (const char* scene : {"0 cold", "1 cold", "0 warm"}) {
    SCOPED_TRACE(std::string("scene ") + scene);
    game_fixture::TempDir dir;
    const std::string log = dir.file("memcheck.log");
    const child_process::Result game =
        runDesktop(log,
                   {SOZ_DESKTOP_PATH, "--data-dir", dir.file("data"), "--scene",
                    std::string(scene, 1), "--screenshot", dir.file("shot.png")},
                   cache.path());
    expectClean(game.exitCode, log, std::string("the desktop game, scene ") + scene);
  }
}

// The desktop game played through SDL events by one of the desktop tests: level 1 won by
// clicks, level 2 by typed letters and keys, then a restart, some 450 frames in all. Only
// that test: the others go through the same code and would only add time.
TEST(Memcheck, DesktopGamePlayedByClicksAndKeysRunsCleanly) {
  game_fixture::TempDir dir;
  const std::string log = dir.file("memcheck.log");
  const child_process::Result tests = runDesktop(
      log, {SOZ_SDL_TEST_PATH, "--gtest_filter=Desktop.LevelOneIsWonByClicks*"}, dir.path());
  ASSERT_NE(tests.out.find("[  PASSED  ] 1 test."), std::string::npos) << tests.out;
  expectClean(tests.exitCode, log, "the desktop game played by clicks and keys");
}
#endif

}  // namespace
