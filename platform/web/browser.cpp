// The browser main loop, its page events and the services it hands the engine.
#include "platform/web/browser.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/draw/ad_overlay.h"
#include "platform/text.h"

namespace platform::web {
namespace {

Browser* instance = nullptr;  // the page's one game, for the exported entry points below

// One timer at a time: a newer sleep replaces the older one's wake-up.
// clang-format off
EM_JS(void, soz_set_timer, (double ms), {
  clearTimeout(window.soz.timer);
  window.soz.timer = setTimeout(() => Module._soz_wake(), ms);
});
// clang-format on

// Whether the loop is paused, for the page and its tests.
// clang-format off
EM_JS(void, soz_loop_paused, (int paused), {
  (window.sozStats || (window.sozStats = { frames: 0, totalMs: 0, maxMs: 0 })).paused = !!paused;
});
// clang-format on

// The first frame's time, and the cost of every frame, for the page and its tests.
// clang-format off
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
// clang-format on

// Whether the screen on show answers the back gesture, for the page's history entry.
// clang-format off
EM_JS(void, soz_back_wanted, (int wanted), {
  if (window.soz.backWanted) window.soz.backWanted(!!wanted);
});
// clang-format on

// The accessible layer of the page takes the tree as JSON (page/a11y.js).
// clang-format off
EM_JS(void, soz_a11y_update, (const char* json), {
  if (window.soz.a11y) window.soz.a11y.update(JSON.parse(UTF8ToString(json)));
});
// clang-format on

// An object's id for the page: its address, which stays the same while it lives.
double idOf(const SceneObject* object) {
  return static_cast<double>(reinterpret_cast<std::uintptr_t>(object));
}

const char* roleName(AccessibleNode::Role role) {
  switch (role) {
    case AccessibleNode::Role::Dialog: return "dialog";
    case AccessibleNode::Role::Button: return "button";
    case AccessibleNode::Role::Text: return "text";
  }
  return "text";
}

// Active objects in drawing order; each names its parent by its index in the list.
void describeTree(const SceneObject& node, int parent, nlohmann::ordered_json& widgets) {
  if (!node.active) return;
  const int id = static_cast<int>(widgets.size());
  const Rect r = node.worldRect();
  widgets.push_back({{"parent", parent},
                     {"name", node.name},
                     {"text", node.text ? toUtf8(node.text->text) : std::string()},
                     {"x", r.x},
                     {"y", r.y},
                     {"w", r.w},
                     {"h", r.h},
                     {"button", node.button.has_value()},
                     {"interactable", node.button && node.button->interactable}});
  for (const auto& child : node.children()) describeTree(*child, id, widgets);
}

}  // namespace

Browser::Browser(SceneBuilder builder, Options options)
    : builder_(std::move(builder)), options_(options), notices_(options_.notices) {
  instance = this;
  stack_.files = std::make_unique<StorageFiles>(
      options_.storageName,
      StorageFiles::Events{[this](bool stored) { notices_.written(stored); },
                           [this] { notices_.storageUnavailable(); },
                           [this] { notices_.superseded(); }});
  stack_.system = std::make_unique<PageSystem>();
  stack_.audio = std::make_unique<WebAudio>();
  stack_.random = std::make_unique<SeededRandom>(options_.seed);
}

Browser::~Browser() {
  endGame();
  if (instance == this) instance = nullptr;
}

void Browser::run() { notices_.claimTab(options_.storageName); }

// The game reads its files as it starts: they are read from the browser's storage first.
void Browser::start() {
  stop();
  endGame();
  stack_.files->claim([this] { begin(); });
}

void Browser::begin() {
  // The ads and the phone hold handlers of the game that ended: new ones for the new game.
  stack_.ads = std::make_unique<HouseAds>(options_.ads);
  stack_.shareTarget = std::make_unique<PageShare>(*stack_.system);
  stack_.android =
      std::make_unique<SimulatedAndroid>(options_.androidPlayerClass, *stack_.shareTarget);
  stack_.start(builder_, options_.firstScene);
  stack_.engine->setScreen(canvas_.letterbox().screen);
  loop_ = std::make_unique<FrameLoop>(*stack_.engine, *stack_.ads, draw::adCloseControl);
  drawnScene_ = nullptr;
  inputs_.clear();
  if (focus_) inputs_.push_back(Input::focusChange(*focus_));
  playing_ = true;
  lastTime_ = emscripten_get_now() / 1000;
  if (looping_) {
    wake();
    return;
  }
  looping_ = true;
  running_ = true;
  soz_loop_paused(0);
  // fps 0: requestAnimationFrame; no simulated infinite loop, the caller returns.
  emscripten_set_main_loop_arg(&Browser::loopCallback, this, 0, 0);
}

void Browser::stop() {
  stack_.files->abandonClaim();
  playing_ = false;
  inputs_.clear();
  sleep();
}

// The loop and the engine first: the scene uses every service.
void Browser::endGame() {
  loop_.reset();
  stack_.engine.reset();
  stack_.services.reset();
  stack_.android.reset();
  stack_.shareTarget.reset();
  stack_.ads.reset();
  stack_.prefs.reset();
}

void Browser::loopCallback(void* self) { static_cast<Browser*>(self)->iterate(); }

void Browser::iterate() {
  const double started = emscripten_get_now();
  const double now = started / 1000;
  const double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
  woken_ = false;
  auto inputs = std::move(inputs_);
  inputs_.clear();
  loop_->pass(dt, inputs);
  // Told every pass: the page also drops its history entry by itself when the gesture uses it.
  soz_back_wanted(stack_.engine->answers({KeyPress::Kind::Back}) ? 1 : 0);
  draw();
  soz_frame_drawn(emscripten_get_now() - started, firstFrame_ ? 1 : 0);
  firstFrame_ = false;
  if (!playing_ || !busy()) sleep();
}

bool Browser::busy() const {
  return woken_ || !inputs_.empty() || loop_->busy() || painter_.animating();
}

void Browser::sleep() {
  if (running_) emscripten_pause_main_loop();
  running_ = false;
  soz_loop_paused(1);
  if (!playing_) return;
  if (auto wake = loop_->nextWake()) {
    // A millisecond late rather than early: the step must be due when the frame runs.
    soz_set_timer(std::max(0.0, (*wake - stack_.engine->now()) * 1000) + 1);
  }
}

void Browser::wake() {
  woken_ = true;
  if (running_ || !playing_) return;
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
  if (engine.hasScene()) {
    painter_.draw(engine.scene().root(), engine.now(), loop_->pressed(), engine.focused());
  }
  draw::drawAds(canvas_, *stack_.ads, canvas_.letterbox().screen);
  canvas_.end();
  publishAccessibleTree();
}

// While a full-screen ad covers the game, the layer holds nothing: the ad takes no reader.
void Browser::publishAccessibleTree() {
  Engine& engine = *stack_.engine;
  PublishedTree tree{{}, engine.focused(), canvas_.letterbox()};
  if (engine.hasScene() && !stack_.ads->covering()) {
    tree.nodes = accessibleTree(engine.scene().root());
  }
  if (published_ == tree) return;
  nlohmann::json nodes = nlohmann::json::array();
  for (const AccessibleNode& node : tree.nodes) {
    nodes.push_back({{"id", idOf(node.object)},
                     {"role", roleName(node.role)},
                     {"parent", node.parent},
                     {"name", toUtf8(node.name)},
                     {"x", node.rect.x},
                     {"y", node.rect.y},
                     {"w", node.rect.w},
                     {"h", node.rect.h},
                     {"enabled", node.enabled}});
  }
  const nlohmann::json json = {
      {"scale", tree.box.scale},
      {"offsetX", tree.box.offsetX},
      {"offsetY", tree.box.offsetY},
      {"focused", tree.focused ? nlohmann::json(idOf(tree.focused)) : nullptr},
      {"nodes", std::move(nodes)}};
  published_ = std::move(tree);
  soz_a11y_update(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

SceneObject* Browser::controlById(double id) {
  Engine& engine = *stack_.engine;
  if (!engine.hasScene()) return nullptr;
  for (const AccessibleNode& node : accessibleTree(engine.scene().root())) {
    if (node.role == AccessibleNode::Role::Button && idOf(node.object) == id) {
      return node.object;
    }
  }
  return nullptr;
}

// A press and a release at the control's centre, queued like the pointer's, so the tap takes
// the pointer's path (and is refused where a pointer's would be).
void Browser::activate(double id) {
  SceneObject* control = controlById(id);
  if (control == nullptr) return;
  const Rect r = control->worldRect();
  constexpr int kLayerPointer = -1;  // no pointer of the page's has this id
  queue(Input::down(kLayerPointer, r.x + r.w / 2, r.y + r.h / 2));
  queue(Input::up(kLayerPointer, r.x + r.w / 2, r.y + r.h / 2));
}

void Browser::focusControl(double id) {
  SceneObject* control = controlById(id);
  if (control != nullptr && stack_.engine->setFocus(*control)) wake();
}

void Browser::pointerDown(int pointerId, float px, float py) {
  queuePointer(Input::Kind::Down, pointerId, px, py);
}

void Browser::pointerUp(int pointerId, float px, float py) {
  queuePointer(Input::Kind::Up, pointerId, px, py);
}

void Browser::pointerCancel(int pointerId) { queue(Input::cancel(pointerId)); }

void Browser::key(const KeyPress& key) { queue(Input::keyPress(key)); }

void Browser::focus(bool hasFocus) { queue(Input::focusChange(hasFocus)); }

void Browser::resize(int pixelWidth, int pixelHeight) {
  canvas_.resize(pixelWidth, pixelHeight);
  // Before the tab holds the game there is no engine yet; start() lays it out then.
  if (stack_.engine) stack_.engine->setScreen(canvas_.letterbox().screen);
  wake();
}

void Browser::setReducedMotion(bool reduced) {
  painter_.setReducedMotion(reduced);
  wake();
}

void Browser::queuePointer(Input::Kind kind, int pointerId, float px, float py) {
  const draw::Letterbox& box = canvas_.letterbox();
  queue({kind, pointerId, box.logicalX(px), box.logicalY(py)});
}

void Browser::queue(const Input& input) {
  if (input.kind == Input::Kind::Focus) focus_ = input.focus;
  if (!playing_) return;
  inputs_.push_back(input);
  wake();
}

std::string Browser::describe() const {
  const draw::Letterbox& box = canvas_.letterbox();
  nlohmann::ordered_json out = {{"scale", box.scale},
                                {"offsetX", box.offsetX},
                                {"offsetY", box.offsetY},
                                {"adOnScreen", stack_.ads && stack_.ads->covering()},
                                {"widgets", nlohmann::ordered_json::array()}};
  if (stack_.engine && stack_.engine->hasScene()) {
    describeTree(stack_.engine->scene().root(), -1, out["widgets"]);
  }
  // Text that is not UTF-8 is replaced rather than thrown over.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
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

// kind: 0 a letter (its UTF-16 code unit), 1 Backspace, 2 Enter, 3 Escape, 4 the back gesture,
// 5 Tab, 6 Shift+Tab, 7 left, 8 right, 9 up, 10 down, 11 Space.
EMSCRIPTEN_KEEPALIVE void soz_key(int kind, int letter) {
  if (instance == nullptr || kind < 0 || kind > static_cast<int>(KeyPress::Kind::Space)) return;
  instance->key({static_cast<KeyPress::Kind>(kind), static_cast<char16_t>(letter)});
}

EMSCRIPTEN_KEEPALIVE void soz_focus(int hasFocus) {
  if (instance != nullptr) instance->focus(hasFocus != 0);
}

EMSCRIPTEN_KEEPALIVE void soz_resize(int pixelWidth, int pixelHeight) {
  if (instance != nullptr) instance->resize(pixelWidth, pixelHeight);
}

EMSCRIPTEN_KEEPALIVE void soz_reduced_motion(int reduced) {
  if (instance != nullptr) instance->setReducedMotion(reduced != 0);
}

// ids as the accessible layer was given them.
EMSCRIPTEN_KEEPALIVE void soz_activate(double id) {
  if (instance != nullptr) instance->activate(id);
}

EMSCRIPTEN_KEEPALIVE void soz_focus_control(double id) {
  if (instance != nullptr) instance->focusControl(id);
}

EMSCRIPTEN_KEEPALIVE void soz_wake() {
  if (instance != nullptr) instance->wake();
}

// From the page's tab claim (page/tabs.js): this tab plays, or another one does.
EMSCRIPTEN_KEEPALIVE void soz_start() {
  if (instance != nullptr) instance->start();
}

EMSCRIPTEN_KEEPALIVE void soz_stop() {
  if (instance != nullptr) instance->stop();
}

// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* soz_describe() {
  static std::string json;
  json = instance != nullptr ? instance->describe() : std::string("{}");
  return json.c_str();
}

}  // extern "C"
