#pragma once
// A scene: its objects in creation order, their call points, routines, modules and clock.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_module.h"
#include "engine/core/time.h"

namespace engine {

class Scene final {
 public:
  // Makes template instances: builds the objects of the template under parent and returns the root,
  // or nullptr (after logging why). Installed by the scene loader.
  using TemplateFactory = std::function<GameObject*(Scene&, const TemplateRef&, GameObject* parent)>;

  explicit Scene(std::string name, std::uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }

  // Creates an empty active object. Its components' creation steps follow the batch rule below.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

  // While a batch is open, creation steps wait; closing the outermost batch runs, in creation
  // order, OnCreate then OnActivated for each waiting component, so that within a loaded scene or
  // template every OnCreate has run before any OnStart.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // Creates an instance of a template at a world position and rotation, optionally under parent.
  GameObject* Instantiate(const TemplateRef& templ, Vec3 position, float rotation = 0.0f,
                          GameObject* parent = nullptr);
  void SetTemplateFactory(TemplateFactory factory) { templateFactory_ = std::move(factory); }

  // Destroys the object and its children at the end of the current step, or after delay seconds
  // of scaled game time.
  void Destroy(GameObject& object, float delay = 0.0f);
  // True while the scene is being torn down (its objects get OnDestroyed): behaviours play no
  // sound and make no effect then, and Instantiate makes nothing.
  bool IsTearingDown() const { return tearingDown_; }

  // One frame: starts, physics, OnFrame, routines, OnLateFrame, leaving-screen, destruction.
  void Step(float unscaledDt);

  // The first component of type T in creation order, or nullptr.
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Every component of type T in creation order.
  template <class T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      o->GetComponents(out);
    }
  }
  // The object at a slash-separated path of names from a root, or nullptr.
  GameObject* FindByPath(std::string_view path) const;
  // The first object with this name, or nullptr.
  GameObject* FindByName(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

  // The module of type M, created on first use (M is constructed from Scene&).
  template <class M>
  M& Module() {
    const int id = ModuleTypeId<M>();
    if (id >= static_cast<int>(moduleSlots_.size())) moduleSlots_.resize(id + 1, nullptr);
    if (moduleSlots_[id] == nullptr) {
      auto module = std::make_unique<M>(*this);
      moduleSlots_[id] = module.get();
      AddModule(std::move(module));
    }
    return *static_cast<M*>(moduleSlots_[id]);
  }
  // The module of type M if it exists.
  template <class M>
  M* FindModule() const {
    const int id = ModuleTypeId<M>();
    return id < static_cast<int>(moduleSlots_.size()) ? static_cast<M*>(moduleSlots_[id]) : nullptr;
  }

  // Called by GameObject and Component; not for game code.
  void OnComponentAdded(Component& component);
  void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
  void OnEnabledChanged(Component& component);

 private:
  void AddModule(std::unique_ptr<SceneModule> module);
  void MergeNewModules();
  void RunCreation(Component& c);
  void ReportActivation(Component& c);
  // Runs the activation reports of an object and of its children that are on themselves.
  void ReportSubtree(GameObject& object, bool active);
  void RunPendingStarts();
  void DestroyDue();
  void FlushDestroyed();
  void MarkDestroying(GameObject& object);
  // Runs OnFrame (late false) or OnLateFrame of the started, active components of list that were
  // there when the phase began, then drops those found to have no such step.
  void RunFrameSteps(std::vector<Component*>& list, bool late, float dt);

  std::string name_;
  GameTime time_;
  Random random_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every component in creation order
  // Those of components_ that take frame steps, in the same order: the frame passes over the rest
  // (colliders, renderers, widgets) without reading them. A component whose OnFrame or OnLateFrame
  // turns out to be Component's own (which does nothing) leaves that list after its first call.
  std::vector<Component*> frameSteps_;
  std::vector<Component*> lateSteps_;
  std::vector<Component*> waitingCreation_;
  std::vector<Component*> startQueue_;
  std::vector<SceneModule*> moduleSlots_;
  std::vector<std::unique_ptr<SceneModule>> modules_;
  std::vector<std::unique_ptr<SceneModule>> newModules_;  // made while the modules' phases ran
  bool runningModules_ = false;
  struct DelayedDestroy {
    ObjectRef object;
    double time = 0.0;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<GameObject*> dying_;  // scratch of FlushDestroyed, kept for its capacity
  std::vector<std::unique_ptr<GameObject>> dyingOwned_;  // likewise
  bool anyDestroying_ = false;
  int batchDepth_ = 0;
  bool tearingDown_ = false;
  TemplateFactory templateFactory_;
};

}  // namespace engine
