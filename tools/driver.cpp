// Commands of the scripted driver and the JSON of `state`.
#include "tools/driver.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/scene/scenes.h"
#include "app/services/share.h"
#include "platform/text.h"

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

bool parseIndex(const std::string& text, int& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && ptr == text.data() + text.size();
}

std::string jsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string jsonString(const std::u16string& text) { return jsonString(platform::toUtf8(text)); }
const char* jsonBool(bool value) { return value ? "true" : "false"; }

std::string jsonNumber(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

// The entries of `items` from `from` on, as a JSON array of what `item` makes of each.
template <class T, class F>
std::string jsonArraySince(const std::vector<T>& items, std::size_t from, F item) {
  std::string out = "[";
  for (std::size_t i = from; i < items.size(); ++i) out += (i > from ? "," : "") + item(items[i]);
  return out + "]";
}

// Panels by name: shown or not.
std::string panelsJson(
    std::initializer_list<std::pair<const char*, const platform::SceneObject*>> panels) {
  std::string out = "{";
  for (const auto& [name, panel] : panels) {
    out += std::string(out.size() > 1 ? "," : "") + jsonString(name) + ":" +
           jsonBool(panel->activeInHierarchy());
  }
  return out + "}";
}

// A slot or letter button: its label's text and tag, its image, whether it takes taps.
std::string widgetJson(platform::SceneObject& object, const std::string& tag) {
  platform::SceneObject* image = object.findImage();
  return "{\"text\":" + jsonString(game_widgets::letterOf(object)) + ",\"tag\":" + jsonString(tag) +
         ",\"image\":" + jsonString(image ? image->image->sprite.path : std::string()) +
         ",\"interactable\":" + jsonBool(game_widgets::interactable(object)) + "}";
}

std::string gameJson(Game& game) {
  std::string out = ",\"level\":" + std::to_string(game.level) +
                    ",\"levelIndex\":" + std::to_string(game.levelIndex) +
                    ",\"imagePosition\":" + std::to_string(game.imagePosition) +
                    ",\"coins\":" + std::to_string(game.coins) +
                    ",\"isHelpStarted\":" + jsonBool(game.isHelpStarted) +
                    ",\"soundEnabled\":" + jsonBool(game.soundEnabled) +
                    ",\"volumes\":{\"button\":" + jsonNumber(game.audioButton->volume) +
                    ",\"game\":" + jsonNumber(game.audioS->volume) + "},\"clues\":[";
  for (std::size_t c = 0; c < game.t.size(); ++c) {
    out += (c ? "," : "") + jsonString(platform::textOf(*game.t[c]));
  }
  out += "],\"slots\":[";
  for (std::size_t j = 0; j < game.newBtns.size(); ++j) {
    platform::SceneObject& label = game_widgets::labelOf(*game.newBtns[j]);
    out += (j ? "," : "") + widgetJson(*game.newBtns[j], label.text->tag);
  }
  out += "],\"letters\":[";
  for (std::size_t k = 0; k < game.btn.size(); ++k) {
    out += (k ? "," : "") + widgetJson(*game.btn[k], game.btn[k]->tag);
  }
  return out + "],\"panels\":" +
         panelsJson({{"winCanvas", game.winCanvas},
                     {"nextButton", game.nextButton},
                     {"finishCanvas", game.finishCanvas},
                     {"helpCanvas", game.helpCanvas},
                     {"rewardedCanvas", game.rewardedCanvas},
                     {"askImage", game.askImage},
                     {"rateCanvas", game.rateCanvas},
                     {"pauseCanvas", game.pauseCanvas},
                     {"InstaCanvas", game.InstaCanvas}});
}

std::string titleJson(const Share& share) {
  return ",\"panels\":" + panelsJson({{"sharePanel", &share.panel()}}) +
         ",\"share\":{\"isFocus\":" + jsonBool(share.focused()) +
         ",\"isProcessing\":" + jsonBool(share.processing()) +
         ",\"give\":" + std::to_string(share.bonusFlag()) + "}";
}

std::string intentJson(const platform::SimulatedAndroid::StartedActivity& intent) {
  std::string extras = "{";
  for (const auto& [name, value] : intent.extras) {
    extras += (extras.size() > 1 ? "," : "") + jsonString(name) + ":" + jsonString(value);
  }
  return "{\"action\":" + jsonString(intent.action) + ",\"type\":" + jsonString(intent.type) +
         ",\"package\":" + jsonString(intent.package) + ",\"extras\":" + extras +
         "},\"chooserTitle\":" +
         (intent.chooserTitle ? jsonString(*intent.chooserTitle) : std::string("null")) + "}";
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
    seen_ = {};  // the relaunched app's records start empty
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
    if (game && static_cast<std::size_t>(index) <= game->newBtns.size()) {
      target = game->newBtns[index - 1];
    }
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

Driver::Result Driver::ad(const std::string& format, const std::string& event) {
  auto& ads = headless_->ads();
  if (format == "interstitial") {
    auto* ad = ads.latestInterstitial();
    if (ad && event == "loaded") {
      ad->loaded = true;
      return {};
    }
    if (ad && event == "closed") {
      if (!ad->showing) return {{}, "error: no interstitial on screen"};
      ad->close();
      return {};
    }
  } else if (format == "rewarded") {
    auto* ad = ads.latestRewarded();
    if (ad && event == "loaded") {
      ad->loaded = true;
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
  std::string out = "{\"scene\":" + std::to_string(h.scene().buildIndex());
  if (Game* game = scenes::gameOf(h.scene())) out += gameJson(*game);
  if (const Share* share = h.scene().controller<Share>()) out += titleJson(*share);

  const auto& log = h.system().logLines;
  out += ",\"log\":" +
         jsonArraySince(log, seen_.log, [](const std::string& line) { return jsonString(line); });
  seen_.log = log.size();
  const auto& played = h.audio().played;
  out += ",\"audio\":" + jsonArraySince(played, seen_.audio, [](const auto& p) {
           return "{\"source\":" + jsonString(p.source) + ",\"clip\":" + jsonString(p.clip) +
                  ",\"volume\":" + jsonNumber(p.volume) + "}";
         });
  seen_.audio = played.size();
  const auto& urls = h.system().openedUrls;
  out += ",\"urls\":" +
         jsonArraySince(urls, seen_.urls, [](const std::string& url) { return jsonString(url); });
  seen_.urls = urls.size();
  const auto& intents = h.android().started;
  out += ",\"intents\":" + jsonArraySince(intents, seen_.intents, intentJson);
  seen_.intents = intents.size();

  out += ",\"prefs\":{";
  const char* keys[] = {"coins", "ratedDays", "isRated", "yesClicked"};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string key = keys[i];
    out += std::string(i ? "," : "") + "\"" + key +
           "\":" + (h.prefs().hasKey(key) ? std::to_string(h.prefs().getInt(key, 0)) : "null");
  }
  return out + "}}";
}
