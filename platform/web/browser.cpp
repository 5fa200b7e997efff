// The browser main loop, its page events and the services it hands the engine.
#include "platform/web/browser.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/draw/ad_overlay.h"
#include "platform/text.h"
#include "platform/web/json_writer.h"

namespace platform::web {
namespace {

Browser* instance = nullptr;  // the page's one game, for the exported entry points below

// One timer at a time: a newer sleep replaces the older one's wake-up.
// clang-format off
EM_JS(void, soz_set_timer, (double ms), {
  clearTimeout(window.soz.timer);
  window.soz.timer = setTimeout(() => Module._soz_wake(), ms);
});
// The next animation frame runs one pass of the loop. The page's own requestAnimationFrame
// rather than the toolchain's main loop, whose runtime was a third of the JS glue.
EM_JS(void, soz_request_frame, (), {
  requestAnimationFrame(() => Module._soz_frame());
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

// The first id of the ad's nodes, counting down: no address is negative.
constexpr double kAdNodeIds = -1;

// An object's id for the page: its address, which stays the same while it lives.
double idOf(const SceneObject* object) {
  return static_cast<double>(reinterpret_cast<std::uintptr_t>(object));
}

const char* roleName(AccessibleNode::Role role) {
  switch (role) {
    case AccessibleNode::Role::Dialog: return "dialog";
    case AccessibleNode::Role::Group: return "group";
    case AccessibleNode::Role::Button: return "button";
    case AccessibleNode::Role::Text: return "text";
  }
  return "text";
}

// Active objects in drawing order; each names its parent by its index in the list.
void describeTree(const SceneObject& node, int parent, int& count, JsonWriter& widgets) {
  if (!node.active) return;
  const int id = count++;
  const Rect r = node.worldRect();
  widgets.beginObject()
      .member("parent", parent)
      .member("name", node.name)
      .member("text", node.text ? toUtf8(node.text->text) : std::string())
      .member("x", r.x)
      .member("y", r.y)
      .member("w", r.w)
      .member("h", r.h)
      .member("button", node.button.has_value())
      .member("interactable", node.button && node.button->interactable)
      .endObject();
  for (const auto& child : node.children()) describeTree(*child, id, count, widgets);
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
  wake();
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

void Browser::frame() {
  frameRequested_ = false;
  if (!running_) return;
  iterate();
  if (running_) requestFrame();
}

void Browser::requestFrame() {
  if (frameRequested_) return;
  frameRequested_ = true;
  soz_request_frame();
}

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
  requestFrame();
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
  draw::drawAds(canvas_, *stack_.ads, canvas_.letterbox(), loop_->adCloseFocused());
  canvas_.end();
  publishAccessibleTree();
}

// While a full-screen ad covers the game, the layer holds the ad's dialog alone, with the
// focus on its close control.
void Browser::publishAccessibleTree() {
  Engine& engine = *stack_.engine;
  PublishedTree tree{{}, engine.focused(), canvas_.letterbox()};
  if (stack_.ads->covering()) {
    tree.nodes = draw::adAccessibleNodes(*stack_.ads, canvas_.letterbox().screen);
    tree.focused = nullptr;
  } else if (engine.hasScene()) {
    tree.nodes = accessibleTree(engine.scene().root());
  }
  if (published_ == tree) return;
  // The ad's nodes name no widget: they take ids no widget's address can be, and its close
  // control has the focus.
  const auto idAt = [&tree](std::size_t n) {
    const AccessibleNode& node = tree.nodes[n];
    return node.object ? idOf(node.object) : kAdNodeIds - static_cast<double>(n);
  };
  std::optional<double> focused;
  if (tree.focused != nullptr) focused = idOf(tree.focused);
  for (std::size_t n = 0; n < tree.nodes.size(); ++n) {
    const AccessibleNode& node = tree.nodes[n];
    if (node.object == nullptr && node.role == AccessibleNode::Role::Button) focused = idAt(n);
  }
  JsonWriter json;
  json.beginObject()
      .member("scale", tree.box.scale)
      .member("offsetX", tree.box.offsetX)
      .member("offsetY", tree.box.offsetY)
      .key("focused");
  if (focused) {
    json.value(*focused);
  } else {
    json.null();
  }
  json.key("nodes").beginArray();
  for (std::size_t n = 0; n < tree.nodes.size(); ++n) {
    const AccessibleNode& node = tree.nodes[n];
    json.beginObject()
        .member("id", idAt(n))
        .member("role", roleName(node.role))
        .member("parent", node.parent)
        .member("name", toUtf8(node.name))
        .member("x", node.rect.x)
        .member("y", node.rect.y)
        .member("w", node.rect.w)
        .member("h", node.rect.h)
        .member("enabled", node.enabled)
        .endObject();
  }
  json.endArray().endObject();
  published_ = std::move(tree);
  soz_a11y_update(json.text().c_str());
}

SceneObject* Browser::controlById(double id) {
  if (stack_.ads->covering()) return nullptr;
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
  const bool adClose = id <= kAdNodeIds && stack_.ads->covering();
  if (control == nullptr && !adClose) return;
  const Rect r = adClose ? draw::adCloseControl(canvas_.letterbox().screen) : control->worldRect();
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
  painter_.fitTo(canvas_.letterbox());
  // Before the tab holds the game there is no engine yet; start() lays it out then.
  if (stack_.engine) stack_.engine->setScreen(canvas_.letterbox().screen);
  wake();
}

void Browser::setReducedMotion(bool reduced) {
  painter_.setReducedMotion(reduced);
  if (stack_.system) stack_.system->setReducedMotion(reduced);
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

const Browser* Browser::current() { return instance; }

std::string Browser::describe() const {
  const draw::Letterbox& box = canvas_.letterbox();
  JsonWriter out;
  out.beginObject()
      .member("scale", box.scale)
      .member("offsetX", box.offsetX)
      .member("offsetY", box.offsetY)
      .member("adOnScreen", stack_.ads && stack_.ads->covering())
      .key("widgets")
      .beginArray();
  int count = 0;
  if (stack_.engine && stack_.engine->hasScene()) {
    describeTree(stack_.engine->scene().root(), -1, count, out);
  }
  out.endArray().endObject();
  return out.text();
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

// The next animation frame (soz_request_frame).
EMSCRIPTEN_KEEPALIVE void soz_frame() {
  if (instance != nullptr) instance->frame();
}

}  // extern "C"
