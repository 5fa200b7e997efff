// Commands of the scripted driver and the JSON of `state`.
#include "tools/driver.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/scene/scenes.h"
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

// A slot or letter button: its label's text and tag, its image, whether it takes taps.
std::string widgetJson(platform::SceneObject& object, const std::string& tag) {
  platform::SceneObject* image = object.findImage();
  return "{\"text\":" + jsonString(game_widgets::letterOf(object)) + ",\"tag\":" + jsonString(tag) +
         ",\"image\":" + jsonString(image ? image->image->sprite.path : std::string()) +
         ",\"interactable\":" + jsonBool(game_widgets::interactable(object)) + "}";
}

}  // namespace

Driver::Driver(std::string dataDir, std::uint64_t seed) {
  platform::headless::Headless::Options options;
  options.dataDir = std::move(dataDir);
  options.seed = seed;
  options.firstScene = scenes::kGame;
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
    logSeen_ = 0;
    audioSeen_ = 0;
    return {};
  }
  if (verb == "ad" && w.size() == 3) return ad(w[1], w[2]);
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

  if (Game* game = scenes::gameOf(h.scene())) {
    out += ",\"level\":" + std::to_string(game->level) +
           ",\"levelIndex\":" + std::to_string(game->levelIndex) +
           ",\"imagePosition\":" + std::to_string(game->imagePosition) +
           ",\"coins\":" + std::to_string(game->coins) +
           ",\"isHelpStarted\":" + jsonBool(game->isHelpStarted) + ",\"clues\":[";
    for (std::size_t c = 0; c < game->t.size(); ++c) {
      out += (c ? "," : "") + jsonString(platform::textOf(*game->t[c]));
    }
    out += "],\"slots\":[";
    for (std::size_t j = 0; j < game->newBtns.size(); ++j) {
      platform::SceneObject& label = game_widgets::labelOf(*game->newBtns[j]);
      out += (j ? "," : "") + widgetJson(*game->newBtns[j], label.text->tag);
    }
    out += "],\"letters\":[";
    for (std::size_t k = 0; k < game->btn.size(); ++k) {
      out += (k ? "," : "") + widgetJson(*game->btn[k], game->btn[k]->tag);
    }
    const std::pair<const char*, platform::SceneObject*> panels[] = {
        {"winCanvas", game->winCanvas},       {"nextButton", game->nextButton},
        {"finishCanvas", game->finishCanvas}, {"helpCanvas", game->helpCanvas},
        {"rewardedCanvas", game->rewardedCanvas}, {"askImage", game->askImage},
        {"rateCanvas", game->rateCanvas},     {"pauseCanvas", game->pauseCanvas},
        {"InstaCanvas", game->InstaCanvas},
    };
    out += "],\"panels\":{";
    bool first = true;
    for (const auto& [name, panel] : panels) {
      out += std::string(first ? "" : ",") + "\"" + name + "\":" + jsonBool(panel->activeInHierarchy());
      first = false;
    }
    out += "}";
  }

  const auto& log = h.system().logLines;
  out += ",\"log\":[";
  for (std::size_t i = logSeen_; i < log.size(); ++i) {
    out += (i > logSeen_ ? "," : "") + jsonString(log[i]);
  }
  logSeen_ = log.size();
  const auto& played = h.audio().played;
  out += "],\"audio\":[";
  for (std::size_t i = audioSeen_; i < played.size(); ++i) {
    char volume[32];
    std::snprintf(volume, sizeof volume, "%g", static_cast<double>(played[i].volume));
    out += std::string(i > audioSeen_ ? "," : "") + "{\"source\":" + jsonString(played[i].source) +
           ",\"clip\":" + jsonString(played[i].clip) + ",\"volume\":" + volume + "}";
  }
  audioSeen_ = played.size();
  out += "],\"prefs\":{";
  const char* keys[] = {"coins", "ratedDays", "isRated", "yesClicked"};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string key = keys[i];
    out += std::string(i ? "," : "") + "\"" + key + "\":" +
           (h.prefs().hasKey(key) ? std::to_string(h.prefs().getInt(key, 0)) : "null");
  }
  return out + "}}";
}
