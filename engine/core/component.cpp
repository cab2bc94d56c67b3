/*
 * Connects a component to its object and scene: transform, time and routines are all reached
 * through owner_, so those calls need an attached component. The default frame steps and trigger
 * reports set bits marking themselves as doing nothing, which lets callers pass over them.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
const GameTime& Component::Time() const { return owner_->scene().time(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the scene is told, so IsActiveAndEnabled already gives the new answer during
  // OnEnabledChanged.
  enabled_ = enabled;
  if (owner_ != nullptr) owner_->scene().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::SkipTriggerReports(int kind) {
  const auto bit = static_cast<unsigned char>(1u << kind);
  // Each kind is counted off once per component; a second decrement would hide other takers on the
  // same object. Kind 2, for example, uses bit value 4.
  if ((noTriggerReports_ & bit) != 0) return;
  noTriggerReports_ |= bit;
  if (owner_ != nullptr && owner_->triggerTakers_[kind] != GameObject::kManyTakers) --owner_->triggerTakers_[kind];
}
void Component::OnTriggerEnter(Collider& /*other*/) { SkipTriggerReports(0); }
void Component::OnTriggerStay(Collider& /*other*/) { SkipTriggerReports(1); }
void Component::OnTriggerExit(Collider& /*other*/) { SkipTriggerReports(2); }
void Component::OnFrame(float /*dt*/) { noFrameSteps_ |= 1u; }
void Component::OnLateFrame(float /*dt*/) { noFrameSteps_ |= 2u; }

int Component::StartRoutine(Routine routine) {
  return scene().routines().Start(*this, std::move(routine), scene().time().time);
}
void Component::StopRoutine(int id) { scene().routines().Stop(id); }
void Component::StopAllRoutines() { scene().routines().StopAll(*this); }
bool Component::IsRoutineRunning(int id) const { return scene().routines().IsRunning(id); }

void Component::CallLater(std::string_view name, float seconds) {
  scene().routines().CallLater(*this, std::string(name), seconds, scene().time().time);
}

}  // namespace engine
