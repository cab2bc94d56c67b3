#pragma once
// A subsystem attached to a scene (physics, rendering, audio...). The scene calls its phase hooks
// in the order of Order(), lowest first.

namespace engine {

class Component;
class Scene;

class SceneModule {
 public:
  virtual ~SceneModule() = default;
  // Where this module's hooks run among the others.
  virtual int Order() const { return 0; }
  // Before the per-frame steps: physics runs its fixed steps and trigger reports here.
  virtual void BeforeFrame(Scene& /*scene*/, float /*dt*/) {}
  // After the late steps: leaving-screen checks run here.
  virtual void AfterLateFrame(Scene& /*scene*/) {}
  // A component was just attached to an object (before its creation steps); physics picks up tile
  // maps here.
  virtual void OnComponentAdded(Scene& /*scene*/, Component& /*component*/) {}
};

// Small dense ids for module types, so a scene finds its modules without a search.
int NextModuleTypeId();
template <class M>
int ModuleTypeId() {
  static const int id = NextModuleTypeId();
  return id;
}

}  // namespace engine
