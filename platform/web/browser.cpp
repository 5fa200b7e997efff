// The browser main loop, its page events and the services it hands the engine.
#include "platform/web/browser.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "platform/draw/ad_overlay.h"
#include "platform/text.h"

namespace platform::web {
namespace {

Browser* instance = nullptr;  // the page's one game, for the exported entry points below

// One timer at a time: a newer sleep replaces the older one's wake-up.
EM_JS(void, soz_set_timer, (double ms), {
  clearTimeout(window.sozTimer);
  window.sozTimer = setTimeout(() => Module._soz_wake(), ms);
});

// Whether the loop is paused, for the page and its tests.
EM_JS(void, soz_loop_paused, (int paused), {
  (window.sozStats || (window.sozStats = { frames: 0, totalMs: 0, maxMs: 0 })).paused = !!paused;
});

// The first frame's time, and the cost of every frame, for the page and its tests.
EM_JS(void, soz_frame_drawn, (double ms, int first), {
  const stats = window.sozStats || (window.sozStats = { frames: 0, totalMs: 0, maxMs: 0 });
  stats.frames += 1;
  stats.totalMs += ms;
  stats.maxMs = Math.max(stats.maxMs, ms);
  if (first) {
    stats.firstFrameAt = performance.now();
    performance.mark("soz-first-frame");
  }
});

void appendJsonString(std::ostringstream& out, const std::string& text) {
  out << '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out << '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out << c;
  }
  out << '"';
}

// Active objects in drawing order; each names its parent by its index in the list.
void describeTree(const SceneObject& node, int parent, std::ostringstream& out, int& count) {
  if (!node.active) return;
  const int id = count++;
  const Rect r = node.worldRect();
  out << (id == 0 ? "" : ",") << "{\"parent\":" << parent << ",\"name\":";
  appendJsonString(out, node.name);
  out << ",\"text\":";
  appendJsonString(out, node.text ? toUtf8(node.text->text) : std::string());
  out << ",\"x\":" << r.x << ",\"y\":" << r.y << ",\"w\":" << r.w << ",\"h\":" << r.h
      << ",\"button\":" << (node.button ? "true" : "false")
      << ",\"interactable\":" << (node.button && node.button->interactable ? "true" : "false")
      << '}';
  for (const auto& child : node.children()) describeTree(*child, id, out, count);
}

}  // namespace

Browser::Browser(SceneBuilder builder, Options options) : options_(options) {
  instance = this;
  stack_.files = std::make_unique<StorageFiles>();
  stack_.system = std::make_unique<PageSystem>();
  stack_.audio = std::make_unique<WebAudio>();
  // The browser's random_device draws from crypto.getRandomValues. With a seed the deal is
  // the headless backend's for the same seed.
  std::random_device entropy;
  stack_.random = std::make_unique<headless::SeededRandom>(
      options_.seed.value_or((static_cast<std::uint64_t>(entropy()) << 32) | entropy()));
  stack_.ads = std::make_unique<HouseAds>(options_.ads);
  stack_.shareTarget = std::make_unique<PageShare>(*stack_.system);
  stack_.android =
      std::make_unique<SimulatedAndroid>(options_.androidPlayerClass, *stack_.shareTarget);
  stack_.start(
      std::move(builder), [this] { return stack_.ads->overlay() != HouseAds::Overlay::None; },
      options_.firstScene);
}

Browser::~Browser() {
  stack_.engine.reset();
  if (instance == this) instance = nullptr;
}

void Browser::run() {
  lastTime_ = emscripten_get_now() / 1000;
  running_ = true;
  // fps 0: requestAnimationFrame; no simulated infinite loop, main() returns.
  emscripten_set_main_loop_arg(&Browser::loopCallback, this, 0, 0);
}

void Browser::loopCallback(void* self) { static_cast<Browser*>(self)->iterate(); }

void Browser::iterate() {
  const double started = emscripten_get_now();
  const double now = started / 1000;
  const double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
  woken_ = false;
  auto events = std::move(events_);
  events_.clear();
  for (const Event& event : events) handle(event);
  stack_.engine->frame(dt);
  stack_.ads->update(stack_.engine->now());
  draw();
  soz_frame_drawn(emscripten_get_now() - started, firstFrame_ ? 1 : 0);
  firstFrame_ = false;
  if (!busy()) sleep();
}

bool Browser::busy() const {
  if (woken_ || !events_.empty() || stack_.engine->animating() || stack_.ads->animating() ||
      painter_.animating()) {
    return true;
  }
  auto wake = nextWake();
  return wake && *wake <= stack_.engine->now();
}

std::optional<double> Browser::nextWake() const {
  std::optional<double> wake =
      stack_.engine->hasScene() ? stack_.engine->scene().scheduler().nextWake() : std::nullopt;
  if (auto ad = stack_.ads->nextWake()) wake = wake ? std::min(*wake, *ad) : *ad;
  return wake;
}

void Browser::sleep() {
  emscripten_pause_main_loop();
  running_ = false;
  soz_loop_paused(1);
  if (auto wake = nextWake()) {
    // A millisecond late rather than early: the step must be due when the frame runs.
    soz_set_timer(std::max(0.0, (*wake - stack_.engine->now()) * 1000) + 1);
  }
}

void Browser::wake() {
  woken_ = true;
  if (running_) return;
  running_ = true;
  soz_loop_paused(0);
  emscripten_resume_main_loop();
}

void Browser::draw() {
  if (stack_.engine->hasScene() && &stack_.engine->scene() != drawnScene_) {
    drawnScene_ = &stack_.engine->scene();
    painter_.reset();
  }
  canvas_.begin();
  Engine& engine = *stack_.engine;
  if (engine.hasScene()) painter_.draw(engine.scene().root(), engine.now(), pressed_);
  draw::drawAds(canvas_, *stack_.ads);
  canvas_.end();
}

void Browser::pointerDown(int pointerId, float px, float py) {
  if (pointer_) return;  // one pointer at a time
  pointer_ = pointerId;
  events_.push_back({Event::Kind::Down, pointerId, px, py});
  wake();
}

void Browser::pointerUp(int pointerId, float px, float py) {
  if (pointer_ != pointerId) return;
  pointer_.reset();
  events_.push_back({Event::Kind::Up, pointerId, px, py});
  wake();
}

void Browser::pointerCancel(int pointerId) {
  if (pointer_ != pointerId) return;
  pointer_.reset();
  events_.push_back({Event::Kind::Cancel, pointerId});
  wake();
}

void Browser::key(const KeyPress& key) {
  Event event{Event::Kind::Key};
  event.key = key;
  events_.push_back(event);
  wake();
}

void Browser::focus(bool hasFocus) {
  Event event{Event::Kind::Focus};
  event.flag = hasFocus;
  events_.push_back(event);
  wake();
}

void Browser::resize(int pixelWidth, int pixelHeight) {
  canvas_.resize(pixelWidth, pixelHeight);
  wake();
}

void Browser::handle(const Event& event) {
  const draw::Letterbox& box = canvas_.letterbox();
  const float x = box.logicalX(event.x);
  const float y = box.logicalY(event.y);
  Engine& engine = *stack_.engine;
  const bool adUp = stack_.ads->overlay() != HouseAds::Overlay::None;
  switch (event.kind) {
    case Event::Kind::Down:
      if (adUp) {
        downOnAdClose_ = draw::kAdCloseControl.contains(x, y);
        pressed_ = nullptr;
      } else {
        pressed_ = engine.hasScene() ? hitTest(engine.scene().root(), x, y) : nullptr;
      }
      break;
    case Event::Kind::Up: {
      const SceneObject* pressed = pressed_;
      pressed_ = nullptr;
      if (adUp) {
        if (downOnAdClose_ && draw::kAdCloseControl.contains(x, y)) stack_.ads->closeOverlay();
        downOnAdClose_ = false;
        break;
      }
      // A tap is a press and a release on the same control, as on a phone.
      if (pressed != nullptr && engine.hasScene() &&
          hitTest(engine.scene().root(), x, y) == pressed) {
        engine.tapAt(x, y);
      }
      break;
    }
    case Event::Kind::Cancel:
      pressed_ = nullptr;
      downOnAdClose_ = false;
      break;
    case Event::Kind::Key:
      // The key may take away the control a held pointer is on: the press is dropped.
      pressed_ = nullptr;
      engine.key(event.key);
      break;
    case Event::Kind::Focus:
      engine.focus(event.flag);
      break;
  }
}

std::string Browser::describe() const {
  std::ostringstream out;
  const draw::Letterbox& box = canvas_.letterbox();
  out << "{\"scale\":" << box.scale << ",\"offsetX\":" << box.offsetX
      << ",\"offsetY\":" << box.offsetY << ",\"adOnScreen\":"
      << (stack_.ads->overlay() != HouseAds::Overlay::None ? "true" : "false")
      << ",\"widgets\":[";
  int count = 0;
  if (stack_.engine->hasScene()) describeTree(stack_.engine->scene().root(), -1, out, count);
  out << "]}";
  return out.str();
}

}  // namespace platform::web

// ---- Entry points the page calls (web/page.js) ------------------------------------------------
using platform::KeyPress;
using platform::web::instance;

extern "C" {

// phase: 0 down, 1 up, 2 cancel; coordinates in canvas pixels.
EMSCRIPTEN_KEEPALIVE void soz_pointer(int phase, int pointerId, float x, float y) {
  if (instance == nullptr) return;
  if (phase == 0) instance->pointerDown(pointerId, x, y);
  if (phase == 1) instance->pointerUp(pointerId, x, y);
  if (phase == 2) instance->pointerCancel(pointerId);
}

// kind: 0 a letter (its UTF-16 code unit), 1 Backspace, 2 Enter, 3 Escape.
EMSCRIPTEN_KEEPALIVE void soz_key(int kind, int letter) {
  if (instance == nullptr || kind < 0 || kind > 3) return;
  instance->key({static_cast<KeyPress::Kind>(kind), static_cast<char16_t>(letter)});
}

EMSCRIPTEN_KEEPALIVE void soz_focus(int hasFocus) {
  if (instance != nullptr) instance->focus(hasFocus != 0);
}

EMSCRIPTEN_KEEPALIVE void soz_resize(int pixelWidth, int pixelHeight) {
  if (instance != nullptr) instance->resize(pixelWidth, pixelHeight);
}

EMSCRIPTEN_KEEPALIVE void soz_wake() {
  if (instance != nullptr) instance->wake();
}

// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* soz_describe() {
  static std::string json;
  json = instance != nullptr ? instance->describe() : std::string("{}");
  return json.c_str();
}

}  // extern "C"
