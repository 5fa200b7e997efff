// The engine loop shared by every backend.
#include "platform/engine.h"

namespace platform {
namespace {
// How long after a parameter changed its animator counts as moving: the pop-ins, the shake and
// the panels' opening and closing fit in it. The renderer reports longer ones (the reveal
// prompt's breathing) itself.
constexpr double kAnimationSeconds = 1.0;
}  // namespace

Scene::Scene(int buildIndex, double now)
    : buildIndex_(buildIndex), root_(std::make_unique<SceneObject>("Scene")) {
  root_->rect = {0, 0, kPortrait.w, kPortrait.h};
  scheduler_.frame(now);
}

Scene::~Scene() = default;

SceneObject& Scene::addPrefab(std::string name) {
  prefabs_.push_back(std::make_unique<SceneObject>(std::move(name)));
  return *prefabs_.back();
}

void Scene::start() {
  for (auto& hook : startHooks_) hook();
}

void Scene::layout(ScreenSize screen) {
  if (screen == this->screen()) return;
  root_->rect = {0, 0, screen.w, screen.h};
  for (auto& hook : layoutHooks_) hook(screen);
}

void Scene::runFrameHooks() {
  for (auto& hook : frameHooks_) hook();
}

void Scene::focus(bool hasFocus) {
  for (auto& hook : focusHooks_) hook(hasFocus);
}

SceneObject* Scene::keyTarget(const KeyPress& key) {
  for (auto& hook : keyHooks_) {
    if (SceneObject* target = hook(key)) return target;
  }
  return nullptr;
}

namespace {
// Advances the animators of an active subtree. An object that is hidden forgets its
// animator's parameters, so a panel shown again starts from its opening state rather than
// from the closing animation it ended with.
void forgetIn(SceneObject& node) {
  if (node.animator) node.animator->reset();
  for (auto& child : node.children()) forgetIn(*child);
}

bool advanceIn(SceneObject& node, double dt) {
  if (!node.active) {
    forgetIn(node);
    return false;
  }
  bool moving = false;
  if (node.animator) {
    node.animator->advance(dt);
    for (const auto& [name, param] : node.animator->parameters()) {
      if (param.second < kAnimationSeconds) moving = true;
    }
  }
  for (auto& child : node.children()) moving = advanceIn(*child, dt) || moving;
  return moving;
}
}  // namespace

bool Scene::advanceAnimations(double dt) { return advanceIn(*root_, dt); }

Engine::Engine(SceneFactory factory) : factory_(std::move(factory)) {}
Engine::~Engine() = default;

void Engine::start(int buildIndex) { replaceScene(buildIndex); }

void Engine::loadScene(int buildIndex) { pendingScene_ = buildIndex; }

void Engine::replaceScene(int buildIndex) {
  // The new scene's objects may take the addresses of the old one's, so the change is
  // counted here rather than found by comparing panels.
  ++screenGeneration_;
  shownModals_.clear();
  scene_.reset();  // the old scene's steps, controllers and widgets end first
  clearFocus();
  scene_ = factory_(buildIndex, now_);
  scene_->layout(screen_);
  animating_ = true;
  scene_->start();
  if (focus_) scene_->focus(*focus_);
}

SceneObject* Engine::hitAt(float x, float y) {
  if (!scene_ || (inputBlocked_ && inputBlocked_())) return nullptr;
  return hitTest(scene_->root(), x, y);
}

bool Engine::reaches(SceneObject& target) {
  if (!scene_ || !target.activeInHierarchy()) return false;
  const Rect r = target.worldRect();
  return hitAt(r.x + r.w / 2, r.y + r.h / 2) == &target;
}

void Engine::tap(SceneObject& target) {
  // Copy the handler: it may destroy the widget that holds it.
  auto handler = target.button->onTap;
  if (handler) handler(target);
}

namespace {
std::optional<FocusMove> focusMoveOf(KeyPress::Kind kind) {
  switch (kind) {
    case KeyPress::Kind::Tab: return FocusMove::Next;
    case KeyPress::Kind::BackTab: return FocusMove::Previous;
    case KeyPress::Kind::Left: return FocusMove::Left;
    case KeyPress::Kind::Right: return FocusMove::Right;
    case KeyPress::Kind::Up: return FocusMove::Up;
    case KeyPress::Kind::Down: return FocusMove::Down;
    default: return std::nullopt;
  }
}

const FocusCandidate* findCandidate(const std::vector<FocusCandidate>& candidates,
                                    const SceneObject* control) {
  for (const FocusCandidate& candidate : candidates) {
    if (candidate.control == control) return &candidate;
  }
  return nullptr;
}
}  // namespace

void Engine::returnFromDialog(const std::vector<FocusCandidate>& candidates) {
  if (findCandidate(candidates, focused_) != nullptr) return;
  const FocusCandidate* back = findCandidate(candidates, returnTo_);
  if (back == nullptr || back->covered) return;
  focused_ = back->control;
  returnTo_ = nullptr;
}

SceneObject* Engine::focused() {
  if (!scene_ || focused_ == nullptr || (inputBlocked_ && inputBlocked_())) return nullptr;
  const auto candidates = focusCandidates(scene_->root());
  returnFromDialog(candidates);
  const FocusCandidate* found = findCandidate(candidates, focused_);
  if (found == nullptr) return nullptr;
  if (found->covered || found->retired) {
    // A dialog opened over the control: the focus goes to the dialog's first control and
    // comes back when it closes. A control used up for good hands it on to the next one.
    SceneObject* next = moveFocus(candidates, found->retired ? focused_ : nullptr, FocusMove::Next);
    if (next == nullptr) return nullptr;
    if (found->covered) returnTo_ = focused_;
    focused_ = next;
    return next;
  }
  return found->control;
}

bool Engine::setFocus(SceneObject& control) {
  if (!reaches(control)) return false;
  focused_ = &control;
  return true;
}

bool Engine::key(const KeyPress& key) {
  if (!scene_) return false;
  if (const auto move = focusMoveOf(key.kind)) {
    if (inputBlocked_ && inputBlocked_()) return false;
    const auto candidates = focusCandidates(scene_->root());
    returnFromDialog(candidates);
    SceneObject* next = moveFocus(candidates, focused_, *move);
    if (next == nullptr) return false;
    const FocusCandidate* from = findCandidate(candidates, focused_);
    if (from != nullptr && from->covered) returnTo_ = focused_;
    focused_ = next;
    return true;
  }
  if (key.kind == KeyPress::Kind::Enter || key.kind == KeyPress::Kind::Space) {
    if (SceneObject* control = focused()) {
      if (!reaches(*control)) return false;  // it takes no taps now
      tap(*control);
      return true;
    }
  }
  SceneObject* target = scene_->keyTarget(key);
  if (target == nullptr || !reaches(*target)) return false;
  tap(*target);
  return true;
}

bool Engine::answers(const KeyPress& key) { return scene_ && scene_->keyTarget(key) != nullptr; }

std::uint64_t Engine::screenGeneration() {
  // Called every pass: the lists swap storage, so no call allocates once they have grown.
  modalsNow_.clear();
  if (scene_) shownModals(scene_->root(), modalsNow_);
  const bool blocked = inputBlocked_ && inputBlocked_();
  if (modalsNow_ != shownModals_ || blocked != blocked_) {
    ++screenGeneration_;
    shownModals_.swap(modalsNow_);
    blocked_ = blocked;
  }
  return screenGeneration_;
}

void Engine::setScreen(ScreenSize screen) {
  screen_ = screen;
  if (scene_) scene_->layout(screen);
}

void Engine::focus(bool hasFocus) {
  focus_ = hasFocus;
  if (scene_) scene_->focus(hasFocus);
}

void Engine::frame(double dt) {
  if (!scene_) return;
  now_ += dt;
  scene_->scheduler().frame(now_);
  scene_->runFrameHooks();
  animating_ = scene_->advanceAnimations(dt);
  scene_->root().collectGarbage();
  if (pendingScene_ >= 0) {
    const int next = pendingScene_;
    pendingScene_ = -1;
    replaceScene(next);
  }
}

}  // namespace platform
