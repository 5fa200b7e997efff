// soz-cli as another program sees it: a process fed a script on standard input, answering
// with one line of JSON per `state` and one line on standard error per refused command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/rules.h"
#include "build_settings.h"
#include "child_process.h"
#include "game_fixture.h"

namespace {

using game_fixture::TempDir;

// ---- The driver's JSON ----------------------------------------------------------------------

// Ordered, so that a test can read the order in which the driver wrote an object's keys.
using Json = nlohmann::ordered_json;

// One line of the driver's output; throws unless it is one JSON value.
Json parseJson(const std::string& line) { return Json::parse(line); }

// Without `field` the items are strings themselves; with it, each is an object whose member of
// that name is read. A missing key or a value that is not a string throws, which fails the test.
std::vector<std::string> texts(const Json& array, const char* field = nullptr) {
  std::vector<std::string> out;
  for (const Json& item : array) {
    out.push_back((field ? item.at(field) : item).get<std::string>());
  }
  return out;
}

// ---- Running the driver --------------------------------------------------------------------

struct Output {
  // Stays -1 when the process could not be started or did not exit by itself, so it matches no
  // exit code a test expects.
  int exitCode = -1;
  std::vector<std::string> out;  // standard output, by line
  std::vector<std::string> err;  // standard error, by line
};

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs soz-cli with `args`, `script` on its standard input.
Output runCli(const std::vector<std::string>& args, const std::string& script) {
  std::vector<std::string> argv = {SOZ_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  const child_process::Result result = child_process::run(argv, script);
  return {result.exitCode, linesOf(result.out), linesOf(result.err)};
}

// A driver on its own data directory, run once per script.
class Cli {
 public:
  Output run(const std::string& script, std::uint64_t seed = 1) {
    return runCli({"--data-dir", data.path(), "--seed", std::to_string(seed)}, script);
  }
  // The states printed by `script`, which must run without an error line.
  std::vector<Json> states(const std::string& script) {
    const Output o = run(script);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.err.empty()) << o.err.front();
    std::vector<Json> out;
    for (const auto& line : o.out) out.push_back(parseJson(line));
    return out;
  }

  TempDir data;
};

// A driver left running on a data directory, fed one command at a time; it ends when its
// standard input is closed.
class RunningCli {
 public:
  explicit RunningCli(const std::string& dataDir)
      : pid_(child_process::spawn({SOZ_CLI_PATH, "--data-dir", dataDir}, toDriver_, fromDriver_)) {}
  ~RunningCli() { finish(); }

  // Sends `command` and reads the one line it answers.
  std::string ask(const std::string& command) {
    const std::string line = command + "\n";
    if (::write(toDriver_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    std::string answer;
    char c = 0;
    while (::read(fromDriver_, &c, 1) == 1 && c != '\n') answer += c;
    return answer;
  }
  // Closes its standard input and waits for it: its exit code.
  int finish() {
    if (pid_ <= 0) return -1;
    ::close(toDriver_);
    const int exitCode = child_process::wait(pid_);
    ::close(fromDriver_);
    pid_ = 0;
    return exitCode;
  }

 private:
  int toDriver_ = -1, fromDriver_ = -1;
  pid_t pid_ = 0;
};

// Every file in `dir` with its bytes.
std::map<std::string, std::string> filesIn(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    out[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return out;
}

// The 1-based number of the first letter button in `state` that shows `letter` and takes taps.
int buttonShowing(const Json& state, const std::string& letter) {
  // Index k is button k + 1, the number that `tap letter` takes. When two buttons show the same
  // letter the first wins. 0 means none, and since `tap letter 0` is refused, a script built from
  // it produces an error line.
  for (std::size_t k = 0; k < state.at("letters").size(); ++k) {
    const Json& button = state.at("letters")[k];
    if (button.at("text").get<std::string>() == letter && button.at("interactable").get<bool>()) {
      return static_cast<int>(k) + 1;
    }
  }
  return 0;
}

}  // namespace

TEST(Cli, OptionsAndUsage) {
  TempDir scratch;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const Case cases[] = {
      {{"--help"}, 0},
      {{}, 2},
      {{"--data-dir"}, 2},
      {{"--data-dir", scratch.file("d"), "--seed", "x"}, 2},
      {{"--data-dir", scratch.file("d"), "--seed", "-1"}, 2},
      {{"--data-dir", scratch.file("d"), "--seed", "18446744073709551616"}, 2},
      {{"--data-dir", scratch.file("d"), "--colour"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args.back());
    const Output o = runCli(c.args, "");
    EXPECT_EQ(o.exitCode, c.exitCode);
    const auto& usage = c.exitCode == 0 ? o.out : o.err;
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage[0].rfind("usage: soz-cli", 0), 0u) << usage[0];
  }
}

TEST(Cli, StateOnANewDirectoryShowsLevelOne) {
  Cli cli;
  const auto states = cli.states("state\n");
  ASSERT_EQ(states.size(), 1u);
  const Json& s = states[0];

  EXPECT_EQ(s.at("scene").get<double>(), 1);
  EXPECT_EQ(s.at("level").get<double>(), 1);
  EXPECT_EQ(s.at("levelIndex").get<double>(), 0);
  EXPECT_EQ(s.at("imagePosition").get<double>(), 0);
  EXPECT_EQ(s.at("coins").get<double>(), 50);
  EXPECT_FALSE(s.at("isHelpStarted").get<bool>());
  EXPECT_EQ(texts(s.at("clues")), (std::vector<std::string>{"ШООЛА", "ЖЫЛДЫЗ", "АСМАН", "САРЫ"}));
  ASSERT_EQ(s.at("slots").size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(s.at("slots")[j].at("text").get<std::string>(), "") << "slot " << j + 1;
    EXPECT_EQ(s.at("slots")[j].at("image").get<std::string>(), "Sprites/newTex");
  }
  ASSERT_EQ(s.at("letters").size(), 14u);
  // The letters of the answer are looked for by what they show, because the deal puts them on
  // drawn buttons.
  for (const char* letter : {"К", "Ү", "Н"}) EXPECT_NE(buttonShowing(s, letter), 0) << letter;
  for (std::size_t k = 0; k < 14; ++k) {
    EXPECT_EQ(s.at("letters")[k].at("tag").get<std::string>(), "b" + std::to_string(k + 1));
  }
  // On a first launch the load logs the failure and then the path it tried. Runs that find the
  // file log the path alone, as the tests below expect.
  EXPECT_EQ(texts(s.at("log")),
            (std::vector<std::string>{"File not found", cli.data.file("player.data")}));
  EXPECT_EQ(s.at("prefs").at("coins").get<double>(), 50);
  EXPECT_EQ(s.at("prefs").at("ratedDays").get<double>(), 1);
  // The key must be there with a null value, which stands for a preference not yet written; a
  // missing key would make at() throw.
  EXPECT_TRUE(s.at("prefs").at("isRated").is_null());
  EXPECT_TRUE(s.at("prefs").at("yesClicked").is_null());
  EXPECT_TRUE(s.at("soundEnabled").get<bool>());
  for (const char* panel :
       {"winCanvas", "nextButton", "finishCanvas", "helpCanvas", "rewardedCanvas", "askImage",
        "rateCanvas", "pauseCanvas", "startOverCanvas", "InstaCanvas"}) {
    EXPECT_FALSE(s.at("panels").at(panel).get<bool>()) << panel;
  }
  // The script asked for nothing but `state`, so the launch itself must have saved the dealt
  // board.
  const auto file = game_fixture::readFile(cli.data.file("player.data"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 530u);
}

TEST(Cli, RefusedCommandsEachPrintOneErrorLineAndChangeNothing) {
  const std::vector<std::string> refused = {
      "jump",
      "tap letter 0",
      "tap letter 15",
      "tap letter x",
      "tap slot 4",
      "tap slot -1",
      "tap control noSuchControl",
      "tap control helpYesButton",  // on the hidden help panel
      "tap button 1",
      "wait -1",
      "wait soon",
      "wait 1e9",
      "ad banner loaded",
      "ad rewarded earned",  // no rewarded ad on screen
      "ad interstitial closed",
      "focus maybe",
      "state now",
      "android",
  };
  Cli cli;
  std::string script = "state\n";
  // The blank line after each command must print no error of its own, or the count below would be
  // off.
  for (const auto& command : refused) script += command + "\n\n";
  script += "state\n";
  const Output o = cli.run(script);

  EXPECT_EQ(o.exitCode, 0);
  // Fatal, because the loop pairs error i with command i and would read past the end if there were
  // fewer.
  ASSERT_EQ(o.err.size(), refused.size());
  for (std::size_t i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(o.err[i].rfind("error: ", 0), 0u) << refused[i] << ": " << o.err[i];
  }
  ASSERT_EQ(o.out.size(), 2u);
  Json before = parseJson(o.out[0]), after = parseJson(o.out[1]);
  for (const char* field : {"level", "coins"})
    EXPECT_EQ(after.at(field).get<double>(), before.at(field).get<double>());
  EXPECT_EQ(texts(after.at("letters"), "text"), texts(before.at("letters"), "text"));
  EXPECT_EQ(texts(after.at("slots"), "text"), texts(before.at("slots"), "text"));
  // Each `state` reports the log since the one before, so an empty log means the refused commands
  // wrote nothing to it.
  EXPECT_EQ(after.at("log").size(), 0u);
}

TEST(Cli, PlaysALevelAcrossRunsOnTheSameDirectory) {
  Cli cli;
  const Json first = cli.states("state\n").at(0);
  // The second run resumes the board the first one saved.
  std::string script = "ad interstitial loaded\n";
  for (const char* letter : {"К", "Ү", "Н"}) {
    script += "tap letter " + std::to_string(buttonShowing(first, letter)) + "\n";
  }
  script +=
      "state\nwait 2.1\nstate\ntap control NextButton\n"
      "tap letter 1\n"  // refused: the interstitial covers the screen
      "ad interstitial closed\ntap letter 1\nstate\n";
  const Output o = cli.run(script);
  ASSERT_EQ(o.err.size(), 1u);
  EXPECT_EQ(o.err[0], "error: not reachable: letter 1");
  ASSERT_EQ(o.out.size(), 3u);
  const Json solved = parseJson(o.out[0]), waited = parseJson(o.out[1]), next = parseJson(o.out[2]);

  EXPECT_EQ(texts(solved.at("slots"), "text"), (std::vector<std::string>{"К", "Ү", "Н"}));
  EXPECT_EQ(texts(solved.at("log")),
            (std::vector<std::string>{cli.data.file("player.data"), "Right"}));
  EXPECT_TRUE(solved.at("panels").at("winCanvas").get<bool>());
  EXPECT_FALSE(solved.at("panels").at("nextButton").get<bool>());
  EXPECT_TRUE(waited.at("panels").at("nextButton").get<bool>());
  EXPECT_EQ(next.at("level").get<double>(), 2);
  EXPECT_EQ(next.at("coins").get<double>(), rules::kStartingCoins + rules::kLevelBonus);
  EXPECT_EQ(next.at("prefs").at("coins").get<double>(), rules::kStartingCoins + rules::kLevelBonus);
  EXPECT_FALSE(next.at("panels").at("winCanvas").get<bool>());
  // Once the ad is closed, the board takes taps again.
  EXPECT_EQ(next.at("letters")[0].at("text").get<std::string>(), "");
  EXPECT_NE(next.at("slots")[0].at("text").get<std::string>(), "");
}

// The board tools: the shuffle moves the letters still on their buttons and is kept across a
// restart, the same on every run of the same seed; the clear takes every placed letter back.
// Both are refused in reveal mode and under a dialog.
TEST(Cli, TheBoardToolsShuffleKeepTheNewOrderAndClearThePlacedLetters) {
  const std::string script =
      "state\ntap letter 1\ntap letter 2\ntap control shuffleButton\nstate\nrestart\nstate\n"
      "tap letter 3\ntap letter 4\ntap control clearButton\nstate\n"
      "tap control helpButton\ntap control shuffleButton\ntap control helpNoButton\nwait 0.6\n"
      "tap control rewardedVideoButton\nad rewarded loaded\ntap control RewardedYYerButton\n"
      "ad rewarded earned\nad rewarded closed\ntap control clearButton\n"
      "tap control shuffleButton\n";
  Cli cli;
  const Output o = cli.run(script);
  EXPECT_EQ(o.err, (std::vector<std::string>{"error: not reachable: control shuffleButton",
                                             "error: not reachable: control clearButton",
                                             "error: not reachable: control shuffleButton"}));
  ASSERT_EQ(o.out.size(), 4u);
  const Json dealt = parseJson(o.out[0]), shuffled = parseJson(o.out[1]),
             resumed = parseJson(o.out[2]), cleared = parseJson(o.out[3]);
  const auto before = texts(dealt.at("letters"), "text");
  const auto after = texts(shuffled.at("letters"), "text");
  const auto back = texts(resumed.at("letters"), "text");
  EXPECT_EQ(after[0], "");
  EXPECT_EQ(after[1], "");
  EXPECT_NE(after, before);
  EXPECT_EQ(texts(shuffled.at("slots"), "text")[0], before[0]) << "placed letters stay placed";
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    SCOPED_TRACE("btn" + std::to_string(k + 1));
    EXPECT_EQ(back[k], k < 2 ? before[k] : after[k]) << "the restart shows the shuffled order";
  }
  EXPECT_EQ(texts(cleared.at("letters"), "text"), back);
  for (const Json& slot : cleared.at("slots")) EXPECT_EQ(slot.at("text").get<std::string>(), "");

  Cli again;
  const Output repeated = again.run(script);
  ASSERT_EQ(repeated.out.size(), o.out.size());
  for (std::size_t i = 0; i < o.out.size(); ++i) {
    EXPECT_EQ(texts(parseJson(repeated.out[i]).at("letters"), "text"),
              texts(parseJson(o.out[i]).at("letters"), "text"))
        << "one seed, one shuffle: state " << i;
  }
}

TEST(Cli, RestartRelaunchesOnTheSameDirectoryAndPreferences) {
  Cli cli;
  const auto states = cli.states("state\ntap letter 1\nstate\nrestart\nstate\n");
  ASSERT_EQ(states.size(), 3u);
  // The letter now in slot 1 is compared with what button 1 showed before the tap, so the test
  // does not depend on which letter was dealt there.
  EXPECT_EQ(states[1].at("slots")[0].at("text").get<std::string>(),
            states[0].at("letters")[0].at("text").get<std::string>());
  // Letter moves are not saved: the board comes back as dealt.
  EXPECT_EQ(texts(states[2].at("letters"), "text"), texts(states[0].at("letters"), "text"));
  EXPECT_EQ(states[2].at("slots")[0].at("text").get<std::string>(), "");
  EXPECT_EQ(texts(states[2].at("log")), std::vector<std::string>{cli.data.file("player.data")});
  // It is 1 after the first launch on a new directory. Here 2 shows that the relaunch kept the
  // preference and counted on from it.
  EXPECT_EQ(states[2].at("prefs").at("ratedDays").get<double>(), 2);
}

// The reward offer while its ad loads, after an ad closed early, and then an ad watched to the
// end, which enters reveal mode.
TEST(Cli, TheRewardOfferShowsItsAdLoadingAndAnEarlyCloseAndARewardEntersRevealMode) {
  Cli cli;
  // The four states are: the offer opened with no ad ready, the ad loaded, the ad closed without a
  // reward, and a second ad that was earned before it closed.
  const auto states = cli.states(
      "tap control rewardedVideoButton\nstate\nad rewarded loaded\nstate\n"
      "tap control RewardedYYerButton\nad rewarded closed\nstate\n"
      "ad rewarded loaded\ntap control RewardedYYerButton\nad rewarded earned\n"
      "ad rewarded closed\nstate\n");
  ASSERT_EQ(states.size(), 4u);
  // Closing an ad uses it up, so the third state is loading again, now with the notice that no
  // reward was given.
  const bool loading[] = {true, false, true};
  const bool notice[] = {false, false, true};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(states[i].at("panels").at("rewardedCanvas").get<bool>());
    EXPECT_EQ(states[i].at("panels").at("watchLoading").get<bool>(), loading[i]);
    EXPECT_EQ(states[i].at("panels").at("rewardNotice").get<bool>(), notice[i]);
    EXPECT_FALSE(states[i].at("isHelpStarted").get<bool>());
  }
  EXPECT_TRUE(states[3].at("isHelpStarted").get<bool>());
  EXPECT_TRUE(states[3].at("panels").at("askImage").get<bool>());
  EXPECT_FALSE(states[3].at("panels").at("rewardedCanvas").get<bool>());
}

// The pause panel's start over asks; `closeApp` is the question's yes, and is refused until
// the question is up.
TEST(Cli, StartOverAsksAndCloseAppIsTheQuestionsYes) {
  Cli cli;
  // Only the pause panel is open here. Comparing the whole list of errors also checks that opening
  // it was accepted.
  const Output refused = cli.run("tap control openPauseCanvas\ntap control closeApp\n");
  EXPECT_EQ(refused.err, std::vector<std::string>{"error: not reachable: control closeApp"});

  // A new process starts with its panels closed, so the pause panel is opened again. Following
  // first raises the coins from 50 to 250, which makes a reset to 50 visible.
  const auto s = cli.states(
      "tap control Insta\ntap control followInsta\n"  // 250 coins
      "tap control openPauseCanvas\ntap control startOver\nstate\n"
      "tap control closeStartOverCanvas\nwait 0.6\nstate\n"
      "tap control startOver\ntap control closeApp\nstate\nwait 0.6\nstate\n");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(s[0].at("panels").at("startOverCanvas").get<bool>());
  // Answering no closes only the question: the pause panel beneath stays and the coins are kept.
  EXPECT_FALSE(s[1].at("panels").at("startOverCanvas").get<bool>());
  EXPECT_TRUE(s[1].at("panels").at("pauseCanvas").get<bool>());
  EXPECT_EQ(s[1].at("coins").get<double>(), 250);
  // Answering yes resets the coins at once, in memory and in the preferences. The pause panel is
  // checked only after another 0.6 seconds, by when it has gone.
  EXPECT_EQ(s[2].at("coins").get<double>(), 50);
  EXPECT_EQ(s[2].at("prefs").at("coins").get<double>(), 50);
  EXPECT_FALSE(s[2].at("panels").at("startOverCanvas").get<bool>());
  EXPECT_FALSE(s[3].at("panels").at("pauseCanvas").get<bool>());
}

TEST(Cli, ShellControlsTheTitleSceneAndTheSharePanel) {
  Cli cli;
  // One session through both scenes. By index, the states are: 0 muted in the pause panel, 1 and 2
  // back to back after following, 3 the title scene, 4 after sharing, 5 with the focus back, 6 in
  // the game again.
  const auto s = cli.states(
      "tap control openPauseCanvas\ntap control soundEnableButton\nwait 0.02\nstate\n"
      "tap control closePauseCanvas\nwait 0.6\ntap control Insta\ntap control followInsta\n"
      "state\nstate\n"
      "tap control arrowBack\nwait 0.02\nstate\n"
      "android installed org.telegram.messenger com.whatsapp\n"
      "tap control openShare\ntap control ShareText\nwait 0.02\nstate\n"
      "focus true\nwait 0.02\nstate\n"
      "tap control play\nwait 0.02\nstate\n");
  ASSERT_EQ(s.size(), 7u);

  EXPECT_FALSE(s[0].at("soundEnabled").get<bool>());
  // Muting must bring both volumes down to 0, not only clear the flag.
  EXPECT_EQ(s[0].at("volumes").at("button").get<double>(), 0);
  EXPECT_EQ(s[0].at("volumes").at("game").get<double>(), 0);
  EXPECT_TRUE(s[0].at("panels").at("pauseCanvas").get<bool>());

  EXPECT_EQ(texts(s[1].at("urls")), std::vector<std::string>{settings::kProfileUrl});
  EXPECT_EQ(s[1].at("coins").get<double>(), 250);
  EXPECT_EQ(s[1].at("prefs").at("coins").get<double>(), 250);
  EXPECT_EQ(s[2].at("urls").size(), 0u);  // each state shows what happened since the last

  // The title scene: its panel, and no game fields.
  EXPECT_EQ(s[3].at("scene").get<double>(), 0);
  EXPECT_FALSE(s[3].contains("level"));
  EXPECT_FALSE(s[3].at("panels").at("sharePanel").get<bool>());

  // Sharing adds 200 to the 250 from following. The coins are read from the preferences because
  // the title scene prints no game fields.
  EXPECT_EQ(s[4].at("prefs").at("coins").get<double>(), 450);
  EXPECT_EQ(s[4].at("prefs").at("yesClicked").get<double>(), 0);
  EXPECT_TRUE(s[4].at("share").at("isProcessing").get<bool>());
  ASSERT_EQ(s[4].at("intents").size(), 1u);
  const Json& intent = s[4].at("intents")[0];
  EXPECT_EQ(intent.at("action").get<std::string>(), "android.intent.action.SEND");
  EXPECT_EQ(intent.at("type").get<std::string>(), "text/plain");
  // Two packages were announced as installed, and the intent goes to this one although it was
  // named second.
  EXPECT_EQ(intent.at("package").get<std::string>(), "com.whatsapp");
  EXPECT_EQ(intent.at("chooserTitle").get<std::string>(), "Share your high score");
  // The keys are collected in the order the driver wrote them, which `ordered_json` preserves; the
  // plain json type would sort them and hide that order.
  std::vector<std::string> extras;
  for (const auto& extra : intent.at("extras").items()) extras.push_back(extra.key());
  EXPECT_EQ(extras, (std::vector<std::string>{"android.intent.extra.SUBJECT",
                                              "android.intent.extra.TEXT"}));
  EXPECT_EQ(intent.at("extras").at("android.intent.extra.SUBJECT").get<std::string>(),
            "Кыргыз тилинде жаңы оюн!!!");
  EXPECT_EQ(intent.at("extras").at("android.intent.extra.TEXT").get<std::string>(),
            std::string("4 Сөзгө карап, 1 сөздү таба аласызбы?Плей маркеттен жүктөп алыңыз. \n"
                        "Ийгилик!!!\n\n") +
                settings::kStoreUrl);

  // Regaining the focus is what ends the share: until then it counts as in progress.
  EXPECT_TRUE(s[5].at("share").at("isFocus").get<bool>());
  EXPECT_FALSE(s[5].at("share").at("isProcessing").get<bool>());
  EXPECT_EQ(s[6].at("scene").get<double>(), 1);
  // The coins earned by sharing in the title scene are there when the game scene opens.
  EXPECT_EQ(s[6].at("coins").get<double>(), 450);
}

// One game per data directory: a second driver on it says so and writes nothing; once the
// first has ended, a driver plays on from what it saved.
TEST(Cli, ASecondDriverOnTheSameDirectoryExitsAndWritesNothing) {
  Cli cli;
  RunningCli first(cli.data.path());
  ASSERT_FALSE(first.ask("tap letter 1\nstate").empty());  // the first holds the directory now
  const auto before = filesIn(cli.data.path());

  const Output second = cli.run("tap letter 2\ntap control Insta\ntap control followInsta\nstate\n");
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(second.out.empty());
  ASSERT_EQ(second.err.size(), 1u);
  EXPECT_EQ(second.err[0],
            "soz-cli: the game is already open with the data folder " + cli.data.path());
  EXPECT_EQ(filesIn(cli.data.path()), before);

  EXPECT_EQ(first.finish(), 0);
  const auto after = cli.states("state\n");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].at("coins").get<double>(), 50);
}
