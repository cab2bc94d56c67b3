/*
 * Keeps an object's active state, components and slot in step with its scene. Flag changes update
 * the cached hierarchy state down the tree before the scene hears of them, and an attached
 * component is handed to the scene, which may run its creation step at once. Handles resolve
 * through the object's slot until the destructor releases it.
 */
#include "engine/core/game_object.h"

#include <cassert>

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), slot_(ObjectSlots::Acquire(this)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first: their destructors may still ask for the object.
  while (!components_.empty()) components_.pop_back();
  // Released last, so handles to this object still resolve while its components are destroyed.
  ObjectSlots::Release(slot_);
}

std::string GameObject::Path() const {
  const GameObject* parent = transform_.Parent();
  return parent != nullptr ? parent->Path() + "/" + name_ : name_;
}

void GameObject::UpdateActiveInHierarchy() {
  const GameObject* parent = transform_.Parent();
  const bool now = activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
  // Unchanged here means unchanged in the whole subtree.
  if (now == activeInHierarchy_) return;
  // Stored before the recursion, because each child reads this cached flag instead of walking up.
  activeInHierarchy_ = now;
  for (GameObject* child : transform_.Children()) child->UpdateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Taken before the update so the scene can compare. Under an inactive parent it is false before
  // and after, so the scene reports nothing, though the change is still counted.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  ++activeFlagChanges_;
  UpdateActiveInHierarchy();
  scene_.OnActiveChanged(*this, was);
}

void GameObject::OnParentChanged() {
  // A new parent may switch the object on or off in the hierarchy.
  const bool now = activeInHierarchy();
  // Passing the opposite of the current state gets past the scene's no-change test; each
  // component's own activeState_ then filters out repeats.
  scene_.OnActiveChanged(*this, !now);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, std::string_view typeName) {
  Component& ref = *component;
  Attach(std::move(component), typeName);
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::string_view typeName) {
  assert(component != nullptr);
  component->owner_ = this;
  component->typeName_ = typeName;
  for (int kind = 0; kind < 3; ++kind) {
    // Stops at 255, since wrapping to 0 would read as no takers.
    if (!component->IgnoresTriggerReport(kind) && triggerTakers_[kind] != kManyTakers) ++triggerTakers_[kind];
  }
  components_.push_back(std::move(component));
  ++componentsAttached_;
  // Comes last because OnCreate may run inside this call and needs the owner and the list entry in
  // place.
  scene_.OnComponentAdded(*components_.back());
}

bool GameObject::SendMessage(std::string_view name) {
  // The |= does not short-circuit, so later components get the message even after one has handled
  // it.
  bool handled = false;
  // Index loop: an operation may add components to its own object.
  for (std::size_t i = 0; i < components_.size(); ++i) handled |= components_[i]->HandleMessage(name);
  return handled;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : transform_.Children()) {
    if (child->name() == name) return child;
  }
  return nullptr;
}

}  // namespace engine

namespace engine {
ObjectRef::ObjectRef(GameObject* object) {
  // Null leaves generation 0, which Lookup always answers with nullptr.
  if (object != nullptr) {
    index_ = object->slot_.index;
    generation_ = object->slot_.generation;
  }
}
}  // namespace engine
