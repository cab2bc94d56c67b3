#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefetch.h"

namespace engine {

namespace {
// How far ahead a component is fetched, and how far ahead it is asked to warm what it reads (in
// its two stages).
constexpr std::size_t kFetchAhead = 12;
constexpr std::size_t kWarmAhead = 6;
constexpr std::size_t kWarmLaterAhead = 3;
// The part of a component fetched ahead: the base and the first fields of its type.
constexpr std::size_t kComponentHead = 256;
}  // namespace

Scene::Scene(std::string name, std::uint64_t seed) : name_(std::move(name)), random_(seed) {}

Scene::~Scene() {
  tearingDown_ = true;
  for (auto& o : objects_) {
    if (o->transform().Parent() == nullptr) MarkDestroying(*o);
  }
  FlushDestroyed();
  objects_.clear();  // anything an OnDestroyed created
  // Modules go after the objects, because component destructors still leave physics and rendering.
  // Left to member order, modules_ would be destroyed before objects_.
  modules_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent != nullptr) object.transform().SetParent(parent, false);
  return object;
}

void Scene::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Index loop: creation steps may create more objects, which run at once (the batch is closed).
  std::vector<Component*> waiting;
  // Emptied before any creation runs, so a batch opened by an OnCreate collects and drains its own
  // list.
  waiting.swap(waitingCreation_);
  for (Component* c : waiting) {
    // A component destroyed while waiting gets no OnCreate and, never having been created, no
    // OnDestroyed either.
    if (!c->gameObject().IsDestroying()) RunCreation(*c);
  }
}

GameObject* Scene::Instantiate(const TemplateRef& templ, Vec3 position, float rotation, GameObject* parent) {
  // Objects made by the OnDestroyed of a dying scene would never be seen.
  if (tearingDown_) return nullptr;
  if (!templateFactory_) {
    LogError("cannot create '" + templ.name + "': no template loader is installed");
    return nullptr;
  }
  // The batch holds back creation steps until the root is placed, so OnCreate sees the position
  // and rotation given here. Inside an outer batch they wait for that one to close.
  BeginBatch();
  GameObject* root = templateFactory_(*this, templ, parent);
  if (root != nullptr) {
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  }
  EndBatch();
  return root;
}

void Scene::Destroy(GameObject& object, float delay) {
  if (delay > 0.0f) {
    delayedDestroys_.push_back({object.Ref(), time_.time + delay});
    return;
  }
  MarkDestroying(object);
}

void Scene::MarkDestroying(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  anyDestroying_ = true;
  for (GameObject* child : object.transform().Children()) MarkDestroying(*child);
}

void Scene::OnComponentAdded(Component& c) {
  c.wantsSteps_ = c.WantsFrameSteps();
  components_.push_back(&c);
  if (c.wantsSteps_) {
    frameSteps_.push_back(&c);
    lateSteps_.push_back(&c);
  }
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnComponentAdded(*this, c);
  if (batchDepth_ > 0) {
    waitingCreation_.push_back(&c);
  } else {
    RunCreation(c);
  }
}

void Scene::RunCreation(Component& c) {
  if (c.created_) {
    ReportActivation(c);
    return;
  }
  // Objects that start inactive are created when first activated.
  if (!c.gameObject().activeInHierarchy()) return;
  // Set before the call, so an activity change made inside OnCreate goes to ReportActivation
  // instead of creating the component twice.
  c.created_ = true;
  c.OnCreate();
  ReportActivation(c);
}

// Calls back only when the effective state differs from the last one reported. The new state is
// stored before the callback, so a callback that toggles the component again is compared with the
// right value.
void Scene::ReportActivation(Component& c) {
  if (!c.created_) return;
  const bool now = c.IsActiveAndEnabled() && !c.gameObject().IsDestroying();
  if (now == c.activeState_) return;
  c.activeState_ = now;
  if (now) {
    // A component switched off and on before its start is queued twice; RunPendingStarts skips the
    // second entry by started_.
    if (!c.started_) startQueue_.push_back(&c);
    c.OnActivated();
  } else {
    c.OnDeactivated();
  }
}

void Scene::OnEnabledChanged(Component& c) { ReportActivation(c); }

void Scene::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
  const bool now = object.activeInHierarchy();
  // Switching a child under an inactive parent leaves it inactive in the hierarchy either way, so
  // nothing is reported.
  if (now == wasActiveInHierarchy) return;
  ReportSubtree(object, now);
}

void Scene::ReportSubtree(GameObject& object, bool active) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!active) routines_.StopAll(c);
    if (batchDepth_ > 0 && !c.created_) continue;  // the batch will create it
    RunCreation(c);
  }
  // Children that are off themselves do not change. Index loop: a call point may add children.
  const auto& children = object.transform().Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i]->activeSelf()) ReportSubtree(*children[i], active);
  }
}

void Scene::AddModule(std::unique_ptr<SceneModule> module) {
  // A module made while the modules' phases run joins when the phase is over, so no hook runs twice.
  if (runningModules_) {
    newModules_.push_back(std::move(module));
    return;
  }
  modules_.push_back(std::move(module));
  std::stable_sort(modules_.begin(), modules_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Scene::MergeNewModules() {
  // Cleared first, or AddModule would push back into newModules_ while it is being walked.
  runningModules_ = false;
  for (auto& m : newModules_) AddModule(std::move(m));
  newModules_.clear();
}

void Scene::RunPendingStarts() {
  // Index loop: OnStart may create objects whose starts join the queue.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // A component switched off since it was queued is dropped here; its next activation queues it
    // again.
    if (c->started_ || !c->activeState_) continue;
    c->started_ = true;
    c->OnStart();
  }
  startQueue_.clear();
}

void Scene::Step(float unscaledDt) {
  time_.Advance(unscaledDt);
  const float dt = time_.dt;
  RunPendingStarts();
  runningModules_ = true;
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->BeforeFrame(*this, dt);
  MergeNewModules();
  RunPendingStarts();
  RunFrameSteps(frameSteps_, false, dt);
  routines_.Step(time_.time);
  RunFrameSteps(lateSteps_, true, dt);
  runningModules_ = true;
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->AfterLateFrame(*this);
  MergeNewModules();
  DestroyDue();
  FlushDestroyed();
}

void Scene::RunFrameSteps(std::vector<Component*>& list, bool late, float dt) {
  const unsigned char none = late ? 2u : 1u;
  bool anyNone = false;
  // Components added during the phase wait for the next frame. Nothing frees a component before
  // FlushDestroyed, so every entry stays valid.
  const std::size_t n = list.size();
  // In a long list each step would begin by waiting for its component's memory (the list outgrows
  // the caches): the component some places ahead is asked for, and nearer ones are asked to ask
  // for what they read in turn. A short list stays in the caches from one frame to the next.
  const std::size_t warmUntil = PrefetchLimit(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kFetchAhead < warmUntil) PrefetchObject(list[i + kFetchAhead], kComponentHead);
    if (i + kWarmAhead < warmUntil) list[i + kWarmAhead]->WarmFrameSteps(0);
    if (i + kWarmLaterAhead < warmUntil) list[i + kWarmLaterAhead]->WarmFrameSteps(1);
    Component* c = list[i];
    if (!c->started_ || !c->activeState_) continue;
    if (late) c->OnLateFrame(dt);
    else c->OnFrame(dt);
    anyNone |= (c->noFrameSteps_ & none) != 0;
  }
  if (anyNone) std::erase_if(list, [none](const Component* c) { return (c->noFrameSteps_ & none) != 0; });
}

void Scene::DestroyDue() {
  if (delayedDestroys_.empty()) return;
  for (auto& d : delayedDestroys_) {
    // The margin absorbs rounding in the summed clock. An object due at 2.5 goes in the step where
    // time reads 2.4999995, as 2.5 is not above 2.5000005, instead of one frame later.
    if (d.time > time_.time + 1e-6) continue;
    if (GameObject* o = d.object.Get()) MarkDestroying(*o);
    d.object = ObjectRef();
  }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.object; }),
                         delayedDestroys_.end());
}

void Scene::FlushDestroyed() {
  // OnDestroyed may destroy more objects: repeat until nothing new is marked.
  while (anyDestroying_) {
    anyDestroying_ = false;
    std::vector<GameObject*>& dying = dying_;
    dying.clear();
    for (auto& o : objects_) {
      if (o->destroying_) dying.push_back(o.get());
    }
    for (GameObject* o : dying) {
      for (auto& c : o->components_) {
        routines_.StopAll(*c);
        if (c->activeState_) {
          c->activeState_ = false;
          c->OnDeactivated();
        }
      }
    }
    for (GameObject* o : dying) {
      for (auto& c : o->components_) {
        if (c->created_ && !c->destroyed_) {
          c->destroyed_ = true;
          c->OnDestroyed();
        }
      }
    }
    if (anyDestroying_) continue;  // an OnDestroyed marked more: give them their calls first
    auto isDying = [](const Component* c) { return c->gameObject().destroying_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), isDying), components_.end());
    std::erase_if(frameSteps_, isDying);
    std::erase_if(lateSteps_, isDying);
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), isDying), startQueue_.end());
    waitingCreation_.erase(std::remove_if(waitingCreation_.begin(), waitingCreation_.end(), isDying),
                           waitingCreation_.end());
    for (GameObject* o : dying) {
      GameObject* parent = o->transform().Parent();
      if (parent != nullptr && !parent->destroying_) parent->transform().RemoveChild(*o);
    }
    // Free the objects; their components leave physics and rendering in their destructors. The
    // dying go to the back in their order (what std::stable_partition does, without the buffer it
    // allocates each time) and are freed from there.
    std::vector<std::unique_ptr<GameObject>>& tail = dyingOwned_;
    tail.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      if (objects_[i]->destroying_) tail.push_back(std::move(objects_[i]));
      else if (i != kept) objects_[kept++] = std::move(objects_[i]);
      else ++kept;
    }
    objects_.resize(kept);
    for (auto& o : tail) objects_.push_back(std::move(o));
    tail.clear();
    while (!objects_.empty() && objects_.back()->destroying_) objects_.pop_back();
  }
}

GameObject* Scene::FindByName(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name() == name && !o->IsDestroying()) return o.get();
  }
  return nullptr;
}

// Takes one name per turn: "Arena/Door" looks for "Arena" among the roots, then "Door" below it.
// The first matching root is final, so another root of the same name is not tried if the child is
// missing. An empty path gives nullptr.
GameObject* Scene::FindByPath(std::string_view path) const {
  const GameObject* at = nullptr;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    if (at == nullptr) {
      for (const auto& o : objects_) {
        if (o->transform().Parent() == nullptr && o->name() == part && !o->IsDestroying()) {
          next = o.get();
          break;
        }
      }
    } else {
      next = at->FindChild(part);
    }
    if (next == nullptr) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

}  // namespace engine
