// Commands of the scripted driver and the JSON of `state`.
#include "tools/driver.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "app/scene/dialogs.h"
#include "app/scene/scenes.h"
#include "app/services/share.h"
#include "platform/text.h"

namespace {

// Turns text commands into actions on a headless run of the game and reports the outcome as text.
// `execute` splits a line into words, picks a branch by verb and word count, and passes taps and
// ad events to `tap` and `ad`, which give an error when the target is absent or cannot be used.
// `state` builds one line of JSON from the current scene and the platform's records. It shares
// `seen_` with `restart`: the marks there say how much of each record was already reported, so
// calling `state` changes what the next call shows.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// True only if the whole text is a number that fits an int: "7x", "+7" and "" fail. Negative
// numbers parse, so callers check the range. `value` may be set even on failure, as with "7x".
bool parseIndex(const std::string& text, int& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && ptr == text.data() + text.size();
}

using Json = nlohmann::ordered_json;

std::string utf8(const std::u16string& text) { return platform::toUtf8(text); }

// A volume as the state line has always shown it: a whole number without a fraction, any
// other value in six significant digits.
Json number(float value) {
  // The size limit keeps the cast within the range of int64 and sends infinity to the other
  // branch.
  if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
    return static_cast<std::int64_t>(value);
  }
  // Going through text drops the noise of widening a float: 0.1f as a double is 0.10000000149, but
  // prints as "0.1" and is read back as 0.1.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return std::strtod(buffer, nullptr);
}

// The entries of `items` as a JSON array of what `item` makes of each; they are dropped, so
// the next `state` shows only what came after and a long script does not keep them all.
template <class T, class F>
Json takeArray(std::vector<T>& items, F item) {
  Json out = Json::array();
  for (const T& entry : items) out.push_back(item(entry));
  items.clear();
  return out;
}

// Whether the widget of that name is shown on the scene.
bool shown(platform::SceneObject& root, const char* name) {
  const platform::SceneObject* panel = root.find(name);
  return panel != nullptr && panel->activeInHierarchy();
}

// The game scene's panels, shown or not: the win and finish panels and the pieces of the
// board and the offer that come and go, by the name the state gives them and the name of their
// widget, then every dialog.
Json panels(platform::SceneObject& root) {
  Json out = Json::object();
  for (const auto& [key, name] : {std::pair{"winCanvas", "winCanvas"},
                                  {"nextButton", "NextButton"},
                                  {"finishCanvas", "finishCanvas"},
                                  {"askImage", "askImage"},
                                  {"watchLoading", "loading"},
                                  {"rewardNotice", "rewardNotice"}}) {
    out[key] = shown(root, name);
  }
  for (const scenes::Dialog& dialog : scenes::gameDialogs()) {
    out[dialog.panel] = shown(root, dialog.panel);
  }
  return out;
}

// A slot or letter button: its letter and tag, and the look the board gives it.
Json widgetJson(const std::u16string& letter, const std::string& tag, game_widgets::Look look) {
  return {{"text", utf8(letter)},
          {"tag", tag},
          {"image", look.sprite},
          {"interactable", look.interactable}};
}

// The volume of the audio source on the scene object of that name.
Json volumeOf(platform::SceneObject& root, const char* object) {
  return number(root.find(object)->audio->volume);
}

void addGame(Json& out, const Game& game, platform::SceneObject& root) {
  const Board& board = game.board();
  const Progress& progress = game.progress();
  out["level"] = progress.level();
  out["levelIndex"] = progress.levelIndex;
  out["imagePosition"] = progress.imagePosition();
  out["coins"] = game.coins();
  out["isHelpStarted"] = game.modes().isHelpStarted;
  out["soundEnabled"] = game.modes().soundEnabled;
  out["volumes"] = {{"button", volumeOf(root, "buttonAudio")}, {"game", volumeOf(root, "Game")}};
  // The level's clue words; after the last level there is none.
  Json& clues = out["clues"] = Json::array();
  for (std::size_t c = 0; c < 4 && !game.finished(); ++c) {
    clues.push_back(utf8(
        std::u16string(Words::variants[static_cast<std::size_t>(progress.imagePosition()) + c])));
  }
  // A slot's tag is where its letter came from; before a letter was placed it is the empty
  // slot's own.
  Json& slots = out["slots"] = Json::array();
  for (const Slot& slot : board.slots) {
    slots.push_back(widgetJson(slot.letter, slot.from.value_or(game_widgets::kEmptySlotTag),
                               game_widgets::slotLook(slot)));
  }
  Json& letters = out["letters"] = Json::array();
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    letters.push_back(
        widgetJson(board.buttons[k].letter, board.tag[k],
                   game_widgets::letterLook(board.buttons[k], game.modes().isHelpStarted)));
  }
  out["panels"] = panels(root);
}

void addTitle(Json& out, const Share& share) {
  out["panels"] = {{"sharePanel", share.panel().activeInHierarchy()}};
  out["share"] = {{"isFocus", share.focused()},
                  {"isProcessing", share.processing()},
                  {"give", share.bonusFlag()}};
}

// A missing chooser title becomes null, which keeps it apart from an empty one; no extras gives
// {}.
Json intentJson(const platform::SimulatedAndroid::StartedActivity& intent) {
  Json extras = Json::object();
  for (const auto& [name, value] : intent.extras) extras[name] = value;
  return {{"action", intent.action},
          {"type", intent.type},
          {"package", intent.package},
          {"extras", std::move(extras)},
          {"chooserTitle", intent.chooserTitle ? Json(*intent.chooserTitle) : Json(nullptr)}};
}

}  // namespace

Driver::Driver(std::string dataDir, std::uint64_t seed) {
  platform::headless::Headless::Options options;
  options.dataDir = std::move(dataDir);
  options.seed = seed;
  options.firstScene = scenes::kGame;
  options.androidPlayerClass = kAndroidPlayerClass;
  headless_ = std::make_unique<platform::headless::Headless>(scenes::build, options);
}

Driver::Result Driver::execute(const std::string& line) {
  const auto w = words(line);
  if (w.empty()) return {};
  const std::string& verb = w[0];
  if (verb == "state" && w.size() == 1) return {state(), {}};
  if (verb == "tap" && w.size() == 3) return tap(w[1], w[2]);
  if (verb == "wait" && w.size() == 2) {
    double seconds = 0;
    std::istringstream in(w[1]);
    if (!(in >> seconds) || !in.eof() || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
      return {{}, "error: wait takes seconds between 0 and 3600"};
    }
    headless_->advance(seconds);
    return {};
  }
  if (verb == "restart" && w.size() == 1) {
    headless_->relaunch();
    return {};
  }
  if (verb == "ad" && w.size() == 3) return ad(w[1], w[2]);
  if (verb == "android" && w.size() >= 2 && w[1] == "installed") {
    headless_->shareTarget().installedPackages.assign(w.begin() + 2, w.end());
    return {};
  }
  if (verb == "focus" && w.size() == 2 && (w[1] == "true" || w[1] == "false")) {
    headless_->engine().focus(w[1] == "true");
    return {};
  }
  return {{}, "error: unknown command: " + line};
}

Driver::Result Driver::tap(const std::string& kind, const std::string& argument) {
  platform::SceneObject* target = nullptr;
  Game* game = scenes::gameOf(headless_->scene());
  int index = 0;
  if (kind == "letter") {
    if (!parseIndex(argument, index) || index < 1 || index > 14) {
      return {{}, "error: tap letter takes 1..14"};
    }
    target = headless_->find("btn" + std::to_string(index));
  } else if (kind == "slot") {
    if (!parseIndex(argument, index) || index < 1) return {{}, "error: tap slot takes 1..N"};
    if (game) target = scenes::slotOf(headless_->scene(), static_cast<std::size_t>(index) - 1);
  } else if (kind == "control") {
    target = headless_->find(argument);
  } else {
    return {{}, "error: tap letter|slot|control"};
  }
  if (target == nullptr) return {{}, "error: no such control: " + kind + " " + argument};
  if (!headless_->tap(*target)) {
    return {{}, "error: not reachable: " + kind + " " + argument};
  }
  return {};
}

// Acts on the latest ad of the format. If there is none, or the event does not suit the format, as
// with "interstitial earned", control falls through to the usage error at the end.
Driver::Result Driver::ad(const std::string& format, const std::string& event) {
  auto& ads = headless_->ads();
  if (format == "interstitial") {
    auto* ad = ads.latestInterstitial();
    if (ad && event == "loaded") {
      ad->loaded = true;
      return {};
    }
    if (ad && event == "closed") {
      // Loading needs no ad on screen, but closing does, so a script cannot close one before the
      // game has shown it.
      if (!ad->showing) return {{}, "error: no interstitial on screen"};
      ad->close();
      return {};
    }
  } else if (format == "rewarded") {
    auto* ad = ads.latestRewarded();
    if (ad && event == "loaded") {
      ad->load();
      return {};
    }
    if (ad && (event == "closed" || event == "earned")) {
      if (!ad->showing) return {{}, "error: no rewarded ad on screen"};
      event == "closed" ? ad->close() : ad->earn();
      return {};
    }
  }
  return {{}, "error: ad interstitial|rewarded loaded|closed|earned"};
}

std::string Driver::state() {
  auto& h = *headless_;
  Json out = {{"scene", h.scene().buildIndex()}};
  if (const Game* game = scenes::gameOf(h.scene())) addGame(out, *game, h.scene().root());
  if (const Share* share = h.scene().controller<Share>()) addTitle(out, *share);

  const auto text = [](const std::string& line) { return line; };
  out["log"] = takeArray(h.system().logLines, text);
  out["audio"] = takeArray(h.audio().played, [](const auto& p) {
    return Json{{"source", p.source}, {"clip", p.clip}, {"volume", number(p.volume)}};
  });
  out["urls"] = takeArray(h.system().openedUrls, text);
  out["intents"] = takeArray(h.android().started, intentJson);

  Json& prefs = out["prefs"] = Json::object();
  for (const char* key : {"coins", "ratedDays", "isRated", "yesClicked"}) {
    prefs[key] = h.prefs().hasKey(key) ? Json(h.prefs().getInt(key, 0)) : Json(nullptr);
  }
  // Text from outside (a data folder's name in the log) may not be UTF-8: such bytes show as
  // U+FFFD, so the line stays valid JSON.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}
