// The widget tree: ownership, lookups, layout of row panels, and hit-testing.
#include "platform/widget.h"

#include <algorithm>
#include <limits>

namespace platform {

void Animator::setBool(const std::string& name, bool value) {
  // A parameter never set reads false and has held that value forever.
  auto [it, added] = params_.try_emplace(name, false, std::numeric_limits<double>::max());
  auto& param = it->second;
  if (param.first != value) param.second = 0;
  param.first = value;
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second.first;
}

double Animator::age(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? std::numeric_limits<double>::max() : it->second.second;
}

void Animator::advance(double dt) {
  for (auto& [name, param] : params_) param.second += dt;
}

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}
SceneObject::~SceneObject() = default;

SceneObject& SceneObject::addChild(std::string childName) {
  return adopt(std::make_unique<SceneObject>(std::move(childName)));
}

SceneObject& SceneObject::adopt(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

std::unique_ptr<SceneObject> SceneObject::clone() const {
  auto copy = std::make_unique<SceneObject>(name);
  copy->tag = tag;
  copy->active = active;
  copy->modal = modal;
  copy->rect = rect;
  copy->layout = layout;
  copy->spacing = spacing;
  copy->accessibleName = accessibleName;
  copy->button = button;
  copy->text = text;
  copy->image = image;
  copy->animator = animator;
  for (const auto& child : children_) copy->adopt(child->clone());
  return copy;
}

void SceneObject::destroy() {
  if (destroyed_ || parent_ == nullptr) return;
  SceneObject& top = root();
  auto& siblings = parent_->children_;
  auto self = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& child) { return child.get() == this; });
  std::unique_ptr<SceneObject> owned = std::move(*self);
  siblings.erase(self);
  parent_ = nullptr;
  destroyed_ = true;
  top.graveyard_.push_back(std::move(owned));
}

void SceneObject::collectGarbage() { graveyard_.clear(); }

template <class Pred>
SceneObject* SceneObject::findIf(Pred pred) {
  if (pred(*this)) return this;
  for (auto& child : children_) {
    if (SceneObject* found = child->findIf(pred)) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::find(std::string_view objectName) {
  return findIf([&](const SceneObject& o) { return o.name == objectName; });
}
SceneObject* SceneObject::findText() {
  return findIf([](const SceneObject& o) { return o.text.has_value(); });
}
SceneObject* SceneObject::findImage() {
  return findIf([](const SceneObject& o) { return o.image.has_value(); });
}
Animator* SceneObject::findAnimator() {
  SceneObject* holder = findIf([](const SceneObject& o) { return o.animator.has_value(); });
  return holder ? &*holder->animator : nullptr;
}

bool SceneObject::activeInHierarchy() const {
  // A destroyed object keeps no parent, so its children see it at the top of their chain.
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active || o->destroyed_) return false;
  }
  return true;
}

Rect SceneObject::worldRect() const {
  Rect r = rect;
  if (parent_ == nullptr) return r;
  if (parent_->layout == Layout::Row) {
    // Active children sit side by side, centred in the parent, each keeping its own size.
    float total = 0;
    int count = 0;
    for (const auto& child : parent_->children_) {
      if (!child->active) continue;
      total += child->rect.w;
      ++count;
    }
    total += parent_->spacing * static_cast<float>(std::max(0, count - 1));
    float x = (parent_->rect.w - total) / 2;
    for (const auto& child : parent_->children_) {
      if (!child->active) continue;
      if (child.get() == this) break;
      x += child->rect.w + parent_->spacing;
    }
    r.x = x;
    r.y = (parent_->rect.h - rect.h) / 2;
  }
  const Rect base = parent_->worldRect();
  r.x += base.x;
  r.y += base.y;
  return r;
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return *o;
}

SceneObject& instantiate(const SceneObject& prefab, SceneObject& parent) {
  return parent.adopt(prefab.clone());
}

namespace {

enum class Hit { None, Swallowed, Found };

Hit hitTestIn(SceneObject& node, float x, float y, SceneObject*& found) {
  if (!node.active) return Hit::None;
  const auto& children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const Hit hit = hitTestIn(**it, x, y, found);
    if (hit != Hit::None) return hit;
  }
  if (node.button && node.button->interactable && node.worldRect().contains(x, y)) {
    found = &node;
    return Hit::Found;
  }
  return node.modal ? Hit::Swallowed : Hit::None;
}

}  // namespace

SceneObject* hitTest(SceneObject& root, float x, float y) {
  if (x < 0 || y < 0 || x >= kLogicalWidth || y >= kLogicalHeight) return nullptr;
  SceneObject* found = nullptr;
  hitTestIn(root, x, y, found);
  return found;
}

SceneObject* topModal(SceneObject& node) {
  if (!node.active) return nullptr;
  const auto& children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (SceneObject* found = topModal(**it)) return found;
  }
  return node.modal ? &node : nullptr;
}

void setText(SceneObject& label, std::u16string text) {
  if (!label.text) label.text.emplace();
  label.text->text = std::move(text);
}

const std::u16string& textOf(const SceneObject& label) {
  static const std::u16string empty;
  return label.text ? label.text->text : empty;
}

}  // namespace platform
