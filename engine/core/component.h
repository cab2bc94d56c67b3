#pragma once
// Components live on objects; behaviours are components with call points run by the scene.

#include <string>
#include <string_view>

#include "engine/core/field_visitor.h"

namespace engine {

class Collider;
class Rigidbody2D;
class UiElement;
class GameObject;
class Scene;
class Transform;
class Routine;
struct GameTime;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  // The type name used in scene files and the state dump.
  std::string_view TypeName() const { return typeName_; }

  // Declares the fields loaded from scene data and written to the state dump.
  virtual void Fields(FieldVisitor&) {}
  // Checks the loaded fields; returns "" or what is wrong (reported as a load error).
  virtual std::string Validate() { return {}; }
  // Checks the references to other objects once the file that built this component has resolved
  // them (a required reference left empty is a load error); returns "" or what is wrong.
  virtual std::string ValidateReferences() { return {}; }
  // Runs the operation called name if this type has one; returns whether it did.
  virtual bool HandleMessage(std::string_view /*name*/) { return false; }
  // Whether HandleMessage knows the operation called name. Types that take named messages from
  // level data say so here, so that a trigger naming no operation of its targets can be reported.
  virtual bool HasOperation(std::string_view /*name*/) const { return false; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Call points. The scene guarantees their order: see docs/runtime.md.
  virtual void OnCreate() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnStart() {}
  // The versions here do nothing but note that this component has no such step, so that the scene
  // passes over it from then on. Overrides do not call them.
  virtual void OnFrame(float dt);
  virtual void OnLateFrame(float dt);
  // The versions here do nothing but note that this component takes no such report, so that the
  // physics world passes over it (and over an object with no taker) from then on. Overrides do not
  // call them.
  virtual void OnTriggerEnter(Collider& other);
  virtual void OnTriggerStay(Collider& other);
  virtual void OnTriggerExit(Collider& other);
  // Whether this component's report of kind (0 enter, 1 stay, 2 exit) is known to do nothing.
  bool IgnoresTriggerReport(int kind) const { return (noTriggerReports_ & (1u << kind)) != 0; }
  virtual void OnLeftScreen() {}
  virtual void OnDestroyed() {}
  // Asks the caches for what this component's frame steps read beyond its first cache lines, a
  // little before they run: in a long list the scene calls it some places ahead, so that the
  // memory arrives while the steps before run. In stage 0 the component's first four cache lines
  // have arrived (ask for what they point to); in stage 1, a little later, what stage 0 asked for
  // has (ask for what that points to). It must change nothing. The version here asks for nothing.
  virtual void WarmFrameSteps(int /*stage*/) const {}

  // Starts a timed routine owned by this component; its first step runs inside this call.
  // Returns an id for StopRoutine.
  int StartRoutine(Routine routine);
  // Ends one routine of this component; does nothing when it already ended.
  void StopRoutine(int id);
  // Ends every routine of this component.
  void StopAllRoutines();
  // Runs HandleMessage(name) on this component after seconds of scaled game time.
  void CallLater(std::string_view name, float seconds);
  bool IsRoutineRunning(int id) const;

  // True for components that want per-frame and late steps (all behaviours); plain data
  // components such as colliders say false so the scene does not visit them.
  virtual bool WantsFrameSteps() const { return true; }
  // Quick type tests for the physics layer, which looks at every component of each object it
  // brings up to date after a move (a dynamic_cast there costs more than the rest of the update).
  virtual Collider* AsCollider() { return nullptr; }
  virtual Rigidbody2D* AsRigidbody2D() { return nullptr; }
  // The same for the screen widgets, which the UI module sorts out of every object it collects.
  virtual UiElement* AsUiElement() { return nullptr; }

 protected:
  const GameTime& Time() const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  std::string_view typeName_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activeState_ = false;  // what OnActivated/OnDeactivated last reported
  bool destroyed_ = false;
  bool wantsSteps_ = true;
  // Bit k set: this component's report of kind k (enter, stay, exit) is known to do nothing.
  unsigned char noTriggerReports_ = 0;
  // Bit 0 set: OnFrame is known to do nothing; bit 1: OnLateFrame.
  unsigned char noFrameSteps_ = 0;
  void SkipTriggerReports(int kind);
};

}  // namespace engine
