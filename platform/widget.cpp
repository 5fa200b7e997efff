// The widget tree: ownership, lookups, layout of row panels, and hit-testing.
#include "platform/widget.h"

#include <algorithm>
#include <limits>

#include "platform/animation_names.h"

namespace platform {

void Animator::setBool(const std::string& name, bool value) {
  // A parameter never set reads false and has held that value forever.
  auto [it, added] = params_.try_emplace(name, false, std::numeric_limits<double>::max());
  auto& param = it->second;
  // Only a change restarts the age. Setting the same value again on every frame leaves a running
  // animation alone, and a first set to false keeps the endless age.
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

// The largest double absorbs any ordinary dt, so a parameter with the endless age stays there.
void Animator::advance(double dt) {
  for (auto& [name, param] : params_) param.second += dt;
}

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}
SceneObject::~SceneObject() = default;

SceneObject& SceneObject::addChild(std::string childName) {
  return adopt(std::make_unique<SceneObject>(std::move(childName)));
}

// Takes ownership and appends, which makes the newcomer the first child that hitTest and topModal
// look at. The returned reference survives later growth of the vector, because the objects live
// behind pointers.
SceneObject& SceneObject::adopt(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

// A deep copy with no parent, for adopt() to attach. Fields are copied one by one, so a new one
// must be added here or clones keep its default. The animator's ages come along too.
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

// Detaches the object at once but frees it only in collectGarbage() on the root, so code still
// holding a pointer can finish with it. A root, or an object already destroyed, is left alone.
void SceneObject::destroy() {
  if (destroyed_ || parent_ == nullptr) return;
  // Found before parent_ is cleared: afterwards root() would return this object, which would then
  // own itself through its own graveyard.
  SceneObject& top = root();
  auto& siblings = parent_->children_;
  auto self = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& child) { return child.get() == this; });
  // Ownership is taken out first, since erasing a filled pointer would delete this object in the
  // middle of its own method.
  std::unique_ptr<SceneObject> owned = std::move(*self);
  siblings.erase(self);
  parent_ = nullptr;
  destroyed_ = true;
  top.graveyard_.push_back(std::move(owned));
}

void SceneObject::collectGarbage() { graveyard_.clear(); }

// Depth first, the object itself before its children, inactive ones included. The first match wins
// when several fit.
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

void SceneObject::placeInRow(Rect& r) const {
  // Active children sit side by side, centred in the parent, each keeping its own size; when
  // they are wider together than the parent, they wrap into rows of equal length.
  const float gap = parent_->spacing;
  std::vector<const SceneObject*> shown;
  float tallest = 0;
  // Stays 0 for a hidden child, which is then placed from the first shown child's slot.
  std::size_t index = 0;
  for (const auto& child : parent_->children_) {
    if (!child->active) continue;
    if (child.get() == this) index = shown.size();
    shown.push_back(child.get());
    tallest = std::max(tallest, child->rect.h);
  }
  // Going on with nothing shown would divide by a perRow of 0 below.
  if (shown.empty()) {  // a hidden child of a row whose children are all hidden
    r.x = (parent_->rect.w - rect.w) / 2;
    r.y = (parent_->rect.h - rect.h) / 2;
    return;
  }
  auto widest = [&](std::size_t perRow) {
    float widestRow = 0;
    for (std::size_t begin = 0; begin < shown.size(); begin += perRow) {
      float w = 0;
      for (std::size_t i = begin; i < std::min(begin + perRow, shown.size()); ++i) {
        w += shown[i]->rect.w + (i > begin ? gap : 0);
      }
      widestRow = std::max(widestRow, w);
    }
    return widestRow;
  };
  std::size_t rows = 1;
  std::size_t perRow = shown.size();
  // Five children 100 wide with a gap of 10 need 540. In a parent 330 wide, two rows give perRow =
  // (5 + 1) / 2 = 3, and 320 fits. At one per row the loop stops, even if a child is still too
  // wide.
  while (perRow > 1 && widest(perRow) > parent_->rect.w) {
    ++rows;
    perRow = (shown.size() + rows - 1) / rows;
  }
  // In that example the last child has index 4: row 1, from 3 to 5. That row is centred by its own
  // width, 210, so it starts at 60 and the child lands at 170.
  const std::size_t row = index / perRow;
  const std::size_t begin = row * perRow;
  const std::size_t end = std::min(begin + perRow, shown.size());
  float rowWidth = gap * static_cast<float>(end - begin - 1);
  for (std::size_t i = begin; i < end; ++i) rowWidth += shown[i]->rect.w;
  float x = (parent_->rect.w - rowWidth) / 2;
  for (std::size_t i = begin; i < index; ++i) x += shown[i]->rect.w + gap;
  // Every row is as high as the tallest shown child of all rows, and a lower child is centred
  // within its row.
  const float height = static_cast<float>(rows) * tallest + gap * static_cast<float>(rows - 1);
  const float top = (parent_->rect.h - height) / 2 + static_cast<float>(row) * (tallest + gap);
  r.x = x;
  r.y = top + (tallest - rect.h) / 2;
}

// Rects are relative to the parent, so the offsets add up to the root. Nothing is cached; in a row
// the object's own x and y are ignored.
Rect SceneObject::worldRect() const {
  Rect r = rect;
  if (parent_ == nullptr) return r;
  if (parent_->layout == Layout::Row) placeInRow(r);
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

bool closing(const SceneObject& object) {
  return object.animator && object.animator->getBool(animation::kClose);
}

namespace {

// Swallowed means a modal stopped the search without a button being hit.
enum class Hit { None, Swallowed, Found };

// Later siblings go first and children before their parent. A closing subtree is skipped whole, so
// taps reach what lies beneath it.
Hit hitTestIn(SceneObject& node, float x, float y, SceneObject*& found) {
  if (!node.active || closing(node)) return Hit::None;
  const auto& children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const Hit hit = hitTestIn(**it, x, y, found);
    if (hit != Hit::None) return hit;
  }
  if (node.button && node.button->interactable && node.worldRect().contains(x, y)) {
    found = &node;
    return Hit::Found;
  }
  // A modal blocks wherever the point is, even outside its own rect, so nothing behind it can be
  // tapped.
  return node.modal ? Hit::Swallowed : Hit::None;
}

}  // namespace

SceneObject* hitTest(SceneObject& root, float x, float y) {
  if (!root.rect.contains(x, y)) return nullptr;
  SceneObject* found = nullptr;
  hitTestIn(root, x, y, found);
  return found;
}

namespace {
// Lists outer modals before nested ones and earlier siblings before later. A closing modal hides
// those inside it as well.
void collectModals(const SceneObject& node, std::vector<const SceneObject*>& out) {
  if (!node.active) return;
  if (node.modal) {
    if (closing(node)) return;
    out.push_back(&node);
  }
  for (const auto& child : node.children()) collectModals(*child, out);
}
}  // namespace

void shownModals(const SceneObject& root, std::vector<const SceneObject*>& out) {
  out.clear();
  collectModals(root, out);
}

// Searches in the order of hitTestIn, so a modal nested in another wins over the outer one.
SceneObject* topModal(SceneObject& node) {
  if (!node.active || closing(node)) return nullptr;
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

// The shared empty string lets a label without text return a reference that stays valid.
const std::u16string& textOf(const SceneObject& label) {
  static const std::u16string empty;
  return label.text ? label.text->text : empty;
}

}  // namespace platform
