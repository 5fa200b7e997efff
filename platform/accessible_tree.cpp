// The widget tree as a screen reader sees it.
#include "platform/accessible_tree.h"

namespace platform {
namespace {

// Flattens the widget tree into a list, depth first, with a parent ahead of its children. Each
// visit carries the index of the enclosing dialog or group, which becomes the parent of the nodes
// added under it. When there is a modal panel, nothing is added until the walk reaches it. take()
// moves the list out, so a collector serves one walk.
class Collector {
 public:
  explicit Collector(const SceneObject* modal) : modal_(modal), shown_(modal == nullptr) {}

  void visit(SceneObject& node, int dialog) {
    if (!node.active) return;
    const bool opensModal = &node == modal_;
    // Never set back to false, so objects that come after the panel in the walk are listed too.
    if (opensModal) shown_ = true;
    if (!shown_) {
      // Beneath the modal panel: only the panel itself, further on, is described.
      for (auto& child : node.children()) visit(*child, dialog);
      return;
    }
    if (node.modal || node.accessibleGroup) {
      const auto role = node.modal ? AccessibleNode::Role::Dialog : AccessibleNode::Role::Group;
      const int index = add(role, node, dialog);
      for (auto& child : node.children()) visit(*child, index);
      return;
    }
    if (node.button) {
      // A retired button is dropped with its subtree, while one that is merely not interactable
      // stays listed as disabled.
      if (node.button->retired) return;
      AccessibleNode& added =
          nodes_[static_cast<std::size_t>(add(AccessibleNode::Role::Button, node, dialog))];
      // Written before any further add(), which could reallocate the vector and leave the
      // reference dangling.
      added.enabled = node.button->interactable;
      return;
    }
    if (!node.accessibleName.empty() || (node.text && !node.text->text.empty())) {
      add(AccessibleNode::Role::Text, node, dialog);
      // A name stands for the whole subtree; an unnamed text goes on to its children, whose texts
      // become entries of their own.
      if (!node.accessibleName.empty()) return;
    }
    for (auto& child : node.children()) visit(*child, dialog);
  }

  std::vector<AccessibleNode> take() { return std::move(nodes_); }

 private:
  int add(AccessibleNode::Role role, SceneObject& node, int dialog) {
    nodes_.push_back({role, &node, dialog, accessibleNameOf(node), node.worldRect(), true});
    return static_cast<int>(nodes_.size()) - 1;
  }

  const SceneObject* modal_;
  bool shown_;
  std::vector<AccessibleNode> nodes_;
};

}  // namespace

std::u16string accessibleNameOf(SceneObject& object) {
  if (!object.accessibleName.empty()) return object.accessibleName;
  if (object.text) return object.text->text;
  if (!object.button && !object.modal) return {};  // a group is named by the scene
  const SceneObject* label = object.findText();
  return label ? label->text->text : std::u16string();
}

std::vector<AccessibleNode> accessibleTree(SceneObject& root) {
  Collector collector(topModal(root));
  collector.visit(root, -1);
  return collector.take();
}

}  // namespace platform
