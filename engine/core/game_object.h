#pragma once
// An object of a scene: name, tag, layer, active flag, transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class PhysicsWorld;
class Scene;

class GameObject final {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Slash-separated names from the root ("Level/Platforms/P1").
  std::string Path() const;
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  ObjectRef Ref() { return ObjectRef(this); }

  // The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active. Kept up to date whenever an object's own flag or its
  // parent changes, so reading it walks nothing.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Grows whenever any object's own active flag changes.
  static std::uint64_t ActiveFlagChanges() { return activeFlagChanges_; }
  // Being destroyed at the end of this step (or already).
  bool IsDestroying() const { return destroying_; }

  // Adds a component; its creation steps run as the scene's rules say.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), T::kTypeName);
    return ref;
  }
  // Adds a component made elsewhere (by the type registry).
  Component& AddComponent(std::unique_ptr<Component> component, std::string_view typeName);

  // The first component of type T (a class or an interface), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = As<T>(c.get())) return t;
    }
    return nullptr;
  }
  // The first T on this object or, depth first, on its children.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // The first T on this object or one of its parents.
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = As<T>(c.get())) out.push_back(t);
    }
  }
  // c as a T, or nullptr. Nothing derives from a final type, so for one the exact type decides,
  // which costs far less than walking the class tree as dynamic_cast does.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return c != nullptr && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Whether any component may act on a trigger report of kind (0 enter, 1 stay, 2 exit).
  bool TakesTriggerReport(int kind) const { return triggerTakers_[kind] > 0; }
  // Grows whenever a component is added to any object (the only way an object that took no
  // trigger report of a kind can come to take one).
  static std::uint64_t ComponentsAttached() { return componentsAttached_; }

  // Runs the named operation on every component of this object that has it; true if any did.
  bool SendMessage(std::string_view name);

  // The direct child called name, or nullptr.
  GameObject* FindChild(std::string_view name) const;

  // How many of its colliders and rigid bodies are registered in a physics world now (the physics
  // world keeps the count, so that it can pass over objects without any).
  int PhysicsParts() const { return physicsParts_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class ObjectRef;
  friend class PhysicsWorld;
  friend class Component;
  void Attach(std::unique_ptr<Component> component, std::string_view typeName);
  void OnParentChanged();
  // Works out activeInHierarchy_ again from the own flag and the parent's, and passes a change down
  // to the children.
  void UpdateActiveInHierarchy();

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool activeInHierarchy_ = true;
  // Per trigger report kind (enter, stay, exit): components not yet known to ignore it. Small, to
  // sit in the padding here; a count that reaches kManyTakers stays there (it only means "some").
  static constexpr std::uint8_t kManyTakers = 255;
  std::uint8_t triggerTakers_[3] = {0, 0, 0};
  int physicsParts_ = 0;
  static inline std::uint64_t activeFlagChanges_ = 0;
  static inline std::uint64_t componentsAttached_ = 0;
  ObjectSlots::Id slot_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : transform_.Children()) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->transform().Parent()) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
