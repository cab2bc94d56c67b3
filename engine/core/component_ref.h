#pragma once
// A typed handle to another object's component, for references kept past a frame (a manager's
// player, the player's managers). It reads as null once the object is gone; components live and
// die with their object, so the object's handle says it all. It converts to T*, so it reads like
// the pointer it replaces: `if (player != nullptr) player->Kill();`.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {

template <class T>
class ComponentRef final {
 public:
  ComponentRef() = default;
  ComponentRef(T* component)  // NOLINT: a pointer converts to a handle to it
      : object_(component != nullptr ? &component->gameObject() : nullptr), component_(component) {}
  ComponentRef& operator=(T* component) { return *this = ComponentRef(component); }

  // The component, or nullptr when none was set or its object has been destroyed.
  T* Get() const { return object_.Get() != nullptr ? component_ : nullptr; }
  T* operator->() const { return Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads like the pointer it replaces

 private:
  ObjectRef object_;
  T* component_ = nullptr;
};

}  // namespace engine
