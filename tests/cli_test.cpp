// soz-cli as another program sees it: a process fed a script on standard input, answering
// with one line of JSON per `state` and one line on standard error per refused command.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "build_settings.h"
#include "game_fixture.h"

namespace {

using game_fixture::TempDir;

// ---- A small JSON reader, enough for the driver's output ----------------------------------

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;        // Array, or the values of an Object
  std::vector<std::string> keys;  // Object

  bool has(const std::string& key) const {
    for (const auto& k : keys) {
      if (k == key) return true;
    }
    return false;
  }
  const Json& operator[](const std::string& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) return items[i];
    }
    throw std::out_of_range("no key " + key);
  }
  const Json& operator[](std::size_t i) const { return items.at(i); }
  std::size_t size() const { return items.size(); }
};

class JsonParser {
 public:
  explicit JsonParser(const std::string& in) : in_(in) {}

  // The one value that makes up the whole input; throws on anything else.
  Json document() {
    Json value = parse();
    skipSpace();
    if (at_ != in_.size()) fail("trailing characters");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(what + " at " + std::to_string(at_) + " in " + in_);
  }
  void skipSpace() {
    while (at_ < in_.size() && (in_[at_] == ' ' || in_[at_] == '\n' || in_[at_] == '\t')) ++at_;
  }
  bool take(char c) {
    skipSpace();
    if (at_ < in_.size() && in_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected ") + c);
  }
  bool word(const char* w) {
    const std::string s(w);
    if (in_.compare(at_, s.size(), s) != 0) return false;
    at_ += s.size();
    return true;
  }

  Json parse() {
    skipSpace();
    Json v;
    if (at_ >= in_.size()) fail("unexpected end");
    const char c = in_[at_];
    if (c == '{') {
      v.kind = Json::Kind::Object;
      ++at_;
      if (take('}')) return v;
      do {
        skipSpace();
        v.keys.push_back(string());
        expect(':');
        v.items.push_back(parse());
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      v.kind = Json::Kind::Array;
      ++at_;
      if (take(']')) return v;
      do v.items.push_back(parse());
      while (take(','));
      expect(']');
    } else if (c == '"') {
      v.kind = Json::Kind::String;
      v.text = string();
    } else if (word("true")) {
      v.kind = Json::Kind::Bool;
      v.boolean = true;
    } else if (word("false")) {
      v.kind = Json::Kind::Bool;
    } else if (word("null")) {
      v.kind = Json::Kind::Null;
    } else {
      char* end = nullptr;
      v.kind = Json::Kind::Number;
      v.number = std::strtod(in_.c_str() + at_, &end);
      if (end == in_.c_str() + at_) fail("not a value");
      at_ = static_cast<std::size_t>(end - in_.c_str());
    }
    return v;
  }

  std::string string() {
    if (at_ >= in_.size() || in_[at_] != '"') fail("expected a string");
    ++at_;
    std::string out;
    while (at_ < in_.size() && in_[at_] != '"') {
      const char c = in_[at_++];
      if (static_cast<unsigned char>(c) < 0x20) fail("raw control character");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= in_.size()) fail("cut escape");
      const char e = in_[at_++];
      if (e == 'n') {
        out += '\n';
      } else if (e == 't') {
        out += '\t';
      } else if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else if (e == 'u' && at_ + 4 <= in_.size()) {
        const unsigned code = std::stoul(in_.substr(at_, 4), nullptr, 16);
        at_ += 4;
        if (code >= 0x80) fail("only ASCII escapes expected");
        out += static_cast<char>(code);
      } else {
        fail("bad escape");
      }
    }
    if (at_ >= in_.size()) fail("unterminated string");
    ++at_;
    return out;
  }

  const std::string& in_;
  std::size_t at_ = 0;
};

Json parseJson(const std::string& line) { return JsonParser(line).document(); }

std::vector<std::string> texts(const Json& array, const char* field = nullptr) {
  std::vector<std::string> out;
  for (const Json& item : array.items) out.push_back(field ? item[field].text : item.text);
  return out;
}

// ---- Running the driver --------------------------------------------------------------------

struct Output {
  int exitCode = -1;
  std::vector<std::string> out;  // standard output, by line
  std::vector<std::string> err;  // standard error, by line
};

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs soz-cli with `args`, `script` on its standard input; its output goes to files in
// `scratch`.
Output runCli(const std::vector<std::string>& args, const std::string& script,
              const TempDir& scratch) {
  const std::string in = scratch.file("script");
  const std::string out = scratch.file("out");
  const std::string err = scratch.file("err");
  std::ofstream(in) << script;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv_strings = {SOZ_CLI_PATH};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  Output result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, SOZ_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << SOZ_CLI_PATH;
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = linesOf(out);
  result.err = linesOf(err);
  return result;
}

// A driver on its own data directory, run once per script.
class Cli {
 public:
  Output run(const std::string& script, std::uint64_t seed = 1) {
    return runCli({"--data-dir", data.path(), "--seed", std::to_string(seed)}, script, scratch);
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

  TempDir data, scratch;
};

// The 1-based number of the first letter button in `state` that shows `letter` and takes taps.
int buttonShowing(const Json& state, const std::string& letter) {
  for (std::size_t k = 0; k < state["letters"].size(); ++k) {
    const Json& button = state["letters"][k];
    if (button["text"].text == letter && button["interactable"].boolean) {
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
      {{"--data-dir", scratch.file("d"), "--colour"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args.back());
    const Output o = runCli(c.args, "", scratch);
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

  EXPECT_EQ(s["scene"].number, 1);
  EXPECT_EQ(s["level"].number, 1);
  EXPECT_EQ(s["levelIndex"].number, 0);
  EXPECT_EQ(s["imagePosition"].number, 0);
  EXPECT_EQ(s["coins"].number, 50);
  EXPECT_FALSE(s["isHelpStarted"].boolean);
  EXPECT_EQ(texts(s["clues"]), (std::vector<std::string>{"ШООЛА", "ЖЫЛДЫЗ", "АСМАН", "САРЫ"}));
  ASSERT_EQ(s["slots"].size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(s["slots"][j]["text"].text, "") << "slot " << j + 1;
    EXPECT_EQ(s["slots"][j]["image"].text, "Sprites/newTex");
  }
  ASSERT_EQ(s["letters"].size(), 14u);
  for (const char* letter : {"К", "Ү", "Н"}) EXPECT_NE(buttonShowing(s, letter), 0) << letter;
  for (std::size_t k = 0; k < 14; ++k) {
    EXPECT_EQ(s["letters"][k]["tag"].text, "b" + std::to_string(k + 1));
  }
  EXPECT_EQ(texts(s["log"]),
            (std::vector<std::string>{"File not found", cli.data.file("player.data")}));
  EXPECT_EQ(s["prefs"]["coins"].number, 50);
  EXPECT_EQ(s["prefs"]["ratedDays"].number, 1);
  EXPECT_EQ(s["prefs"]["isRated"].kind, Json::Kind::Null);
  EXPECT_EQ(s["prefs"]["yesClicked"].kind, Json::Kind::Null);
  EXPECT_TRUE(s["soundEnabled"].boolean);
  for (const char* panel : {"winCanvas", "nextButton", "finishCanvas", "helpCanvas",
                            "rewardedCanvas", "askImage", "rateCanvas", "pauseCanvas",
                            "InstaCanvas"}) {
    EXPECT_FALSE(s["panels"][panel].boolean) << panel;
  }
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
  for (const auto& command : refused) script += command + "\n\n";
  script += "state\n";
  const Output o = cli.run(script);

  EXPECT_EQ(o.exitCode, 0);
  ASSERT_EQ(o.err.size(), refused.size());
  for (std::size_t i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(o.err[i].rfind("error: ", 0), 0u) << refused[i] << ": " << o.err[i];
  }
  ASSERT_EQ(o.out.size(), 2u);
  Json before = parseJson(o.out[0]), after = parseJson(o.out[1]);
  for (const char* field : {"level", "coins"}) EXPECT_EQ(after[field].number, before[field].number);
  EXPECT_EQ(texts(after["letters"], "text"), texts(before["letters"], "text"));
  EXPECT_EQ(texts(after["slots"], "text"), texts(before["slots"], "text"));
  EXPECT_EQ(after["log"].size(), 0u);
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

  EXPECT_EQ(texts(solved["slots"], "text"), (std::vector<std::string>{"К", "Ү", "Н"}));
  EXPECT_EQ(texts(solved["log"]),
            (std::vector<std::string>{cli.data.file("player.data"), "Right"}));
  EXPECT_TRUE(solved["panels"]["winCanvas"].boolean);
  EXPECT_FALSE(solved["panels"]["nextButton"].boolean);
  EXPECT_TRUE(waited["panels"]["nextButton"].boolean);
  EXPECT_EQ(next["level"].number, 2);
  EXPECT_EQ(next["coins"].number, 55);
  EXPECT_EQ(next["prefs"]["coins"].number, 55);
  EXPECT_FALSE(next["panels"]["winCanvas"].boolean);
  // Once the ad is closed, the board takes taps again.
  EXPECT_EQ(next["letters"][0]["text"].text, "");
  EXPECT_NE(next["slots"][0]["text"].text, "");
}

TEST(Cli, RestartRelaunchesOnTheSameDirectoryAndPreferences) {
  Cli cli;
  const auto states = cli.states("state\ntap letter 1\nstate\nrestart\nstate\n");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[1]["slots"][0]["text"].text, states[0]["letters"][0]["text"].text);
  // Letter moves are not saved: the board comes back as dealt.
  EXPECT_EQ(texts(states[2]["letters"], "text"), texts(states[0]["letters"], "text"));
  EXPECT_EQ(states[2]["slots"][0]["text"].text, "");
  EXPECT_EQ(texts(states[2]["log"]), std::vector<std::string>{cli.data.file("player.data")});
  EXPECT_EQ(states[2]["prefs"]["ratedDays"].number, 2);
}

TEST(Cli, RewardedAdEntersRevealMode) {
  Cli cli;
  const auto states = cli.states(
      "ad rewarded loaded\ntap control rewardedVideoButton\ntap control RewardedYYerButton\n"
      "ad rewarded earned\nad rewarded closed\nstate\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states[0]["isHelpStarted"].boolean);
  EXPECT_TRUE(states[0]["panels"]["askImage"].boolean);
  EXPECT_FALSE(states[0]["panels"]["rewardedCanvas"].boolean);
}

TEST(Cli, ShellControlsTheTitleSceneAndTheSharePanel) {
  Cli cli;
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

  EXPECT_FALSE(s[0]["soundEnabled"].boolean);
  EXPECT_EQ(s[0]["volumes"]["button"].number, 0);
  EXPECT_EQ(s[0]["volumes"]["game"].number, 0);
  EXPECT_TRUE(s[0]["panels"]["pauseCanvas"].boolean);

  EXPECT_EQ(texts(s[1]["urls"]), std::vector<std::string>{settings::kProfileUrl});
  EXPECT_EQ(s[1]["coins"].number, 250);
  EXPECT_EQ(s[1]["prefs"]["coins"].number, 250);
  EXPECT_EQ(s[2]["urls"].size(), 0u);  // each state shows what happened since the last

  // The title scene: its panel, and no game fields.
  EXPECT_EQ(s[3]["scene"].number, 0);
  EXPECT_FALSE(s[3].has("level"));
  EXPECT_FALSE(s[3]["panels"]["sharePanel"].boolean);

  EXPECT_EQ(s[4]["prefs"]["coins"].number, 450);
  EXPECT_EQ(s[4]["prefs"]["yesClicked"].number, 0);
  EXPECT_TRUE(s[4]["share"]["isProcessing"].boolean);
  ASSERT_EQ(s[4]["intents"].size(), 1u);
  const Json& intent = s[4]["intents"][0];
  EXPECT_EQ(intent["action"].text, "android.intent.action.SEND");
  EXPECT_EQ(intent["type"].text, "text/plain");
  EXPECT_EQ(intent["package"].text, "com.whatsapp");
  EXPECT_EQ(intent["chooserTitle"].text, "Share your high score");
  EXPECT_EQ(intent["extras"].keys, (std::vector<std::string>{"android.intent.extra.SUBJECT",
                                                              "android.intent.extra.TEXT"}));
  EXPECT_EQ(intent["extras"]["android.intent.extra.SUBJECT"].text, "Кыргыз тилинде жаңы оюн!!!");
  EXPECT_EQ(intent["extras"]["android.intent.extra.TEXT"].text,
            std::string("4 Сөзгө карап, 1 сөздү таба аласызбы?Плей маркеттен жүктөп алыңыз. \n"
                        "Ийгилик!!!\n\n") +
                settings::kStoreUrl);

  EXPECT_TRUE(s[5]["share"]["isFocus"].boolean);
  EXPECT_FALSE(s[5]["share"]["isProcessing"].boolean);
  EXPECT_EQ(s[6]["scene"].number, 1);
  EXPECT_EQ(s[6]["coins"].number, 450);
}
