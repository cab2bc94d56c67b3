#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/animation_controller.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"

namespace engine {

REGISTER_COMPONENT(Animator);

namespace {
// Enough for any real frame step; keeps a huge dt from spinning through events.
constexpr int kMaxEventFramesPerStep = 256;
}  // namespace

void Animator::SetController(std::string_view name) {
  controllerRef_.name.assign(name.data(), name.size());
  controllerNamed_ = true;
}

void Animator::Fields(FieldVisitor& v) {
  // A visit may set the name.
  controllerNamed_ = true;
  v("controller", controllerRef_);
  v("state", stateName_, FieldUse::State);
  v("stateTime", stateTime_, FieldUse::State);
}

std::string Animator::Validate() {
  if (controllerRef_.Empty()) return "";
  std::string error;
  if (AnimationController::Load(controllerRef_.name, &error) == nullptr) return error;
  return "";
}

const AnimationController* Animator::Controller() {
  EnsureReady();
  return controller_;
}

bool Animator::Prepare() {
  controllerNamed_ = false;
  ready_ = LoadNamed();
  return ready_;
}

bool Animator::LoadNamed() {
  const std::string& name = controllerRef_.name;
  if (controller_ != nullptr && loadedName_ == name) return true;
  if (name.empty() || (loadFailed_ && loadedName_ == name)) return false;
  loadedName_ = name;
  std::string error;
  controller_ = AnimationController::Load(name, &error);
  loadFailed_ = controller_ == nullptr;
  if (loadFailed_) {
    LogError("Animator on '" + gameObject().Path() + "': " + error);
    return false;
  }
  Rewind();
  return true;
}

void Animator::Rewind() {
  // The values must be in place before Enter, whose messages may already read or set them.
  values_.clear();
  for (const auto& p : controller_->params()) values_.push_back(p.defaultValue);
  state_ = -1;
  Enter(controller_->defaultState());
}

void Animator::OnActivated() {
  if (rewindOnActivate_ && controller_ != nullptr) Rewind();
  rewindOnActivate_ = false;
  EnsureReady();
  // After a freeze Enter does not run, so the frame where play stopped is put back here.
  ShowFrame();
  scene().Module<RenderModule>().AddAnimator(*this);
}

void Animator::OnDeactivated() {
  // Switched off on an active object: freeze. The object itself going away: start over later.
  rewindOnActivate_ = !gameObject().activeInHierarchy();
  scene().Module<RenderModule>().RemoveAnimator(*this);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (!EnsureReady()) return;
  const int i = controller_->FindParam(name);
  // An unknown name or a parameter of another type is ignored without a message. The other setters
  // do the same.
  if (i >= 0 && controller_->params()[static_cast<std::size_t>(i)].type == AnimParamType::Float) {
    values_[static_cast<std::size_t>(i)] = value;
  }
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!EnsureReady()) return;
  const int i = controller_->FindParam(name);
  if (i >= 0 && controller_->params()[static_cast<std::size_t>(i)].type == AnimParamType::Bool) {
    values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
  }
}

int Animator::IndexOf(Param& param, AnimParamType type) {
  if (param.controller_ != controller_) {
    param.controller_ = controller_;
    param.index_ = controller_->FindParam(param.name_);
  }
  const int i = param.index_;
  return i >= 0 && controller_->params()[static_cast<std::size_t>(i)].type == type ? i : -1;
}

void Animator::SetFloat(Param& param, float value) {
  if (!EnsureReady()) return;
  const int i = IndexOf(param, AnimParamType::Float);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

void Animator::SetBool(Param& param, bool value) {
  if (!EnsureReady()) return;
  const int i = IndexOf(param, AnimParamType::Bool);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

// The trigger stays set until a transition uses it, ResetTrigger or a state with clearTriggers
// clears it, or the animator rewinds. Setting it twice counts once.
void Animator::SetTrigger(std::string_view name) {
  if (!EnsureReady()) return;
  const int i = controller_->FindParam(name);
  if (i >= 0 && controller_->params()[static_cast<std::size_t>(i)].type == AnimParamType::Trigger) {
    values_[static_cast<std::size_t>(i)] = 1.0f;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  if (!EnsureReady()) return;
  const int i = controller_->FindParam(name);
  if (i >= 0 && controller_->params()[static_cast<std::size_t>(i)].type == AnimParamType::Trigger) {
    values_[static_cast<std::size_t>(i)] = 0.0f;
  }
}

// Does not check the type, which lets GetBool and GetTrigger share it. It does not load either:
// before the first load it returns 0, not the parameter's default.
float Animator::GetFloat(std::string_view name) const {
  const int i = controller_ != nullptr ? controller_->FindParam(name) : -1;
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }
bool Animator::GetTrigger(std::string_view name) const { return GetFloat(name) != 0.0f; }

// Ignores conditions and exit times, leaves triggers set unless the state clears them, and
// restarts the state if it is already playing.
void Animator::Play(std::string_view state) {
  if (!EnsureReady()) return;
  const int s = controller_->FindState(state);
  if (s < 0) {
    LogWarning("Animator on '" + gameObject().Path() + "': no state '" + std::string(state) + "' in " +
               controller_->name());
    return;
  }
  Enter(s);
}

std::string_view Animator::CurrentState() const {
  return controller_ != nullptr && state_ >= 0 ? std::string_view(controller_->states()[static_cast<std::size_t>(state_)].name)
                                                : std::string_view();
}

// Goes past 1 in a looping state: 8 frames at 10 fps last 0.8 s, so 1.2 s gives 1.5 and an
// exitTime of 2 waits for two passes. At 0 fps it stays 0.
float Animator::NormalizedTime() const {
  if (controller_ == nullptr || state_ < 0) return 0.0f;
  const float d = controller_->states()[static_cast<std::size_t>(state_)].Duration();
  return d > 0.0f ? stateTime_ / d : 0.0f;
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  absFrame_ = 0;
  frame_ = 0;
  // Lets FireEvents notice a change even when the same state is entered again.
  ++entries_;
  const AnimState& s = controller_->states()[static_cast<std::size_t>(state)];
  stateName_ = s.name;
  if (s.clearTriggers) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (controller_->params()[i].type == AnimParamType::Trigger) values_[i] = 0.0f;
    }
  }
  ShowFrame();
  // Sends the events of frame 0 only. It comes last because a receiver may enter another state,
  // which nothing here may then overwrite.
  FireEvents(-1, 0);
}

// With 4 frames, absolute frame 5 is frame 1 in a looping state and frame 3 in one that does not
// loop.
int Animator::FrameAt(int absFrame) const {
  const AnimState& s = controller_->states()[static_cast<std::size_t>(state_)];
  const int n = static_cast<int>(s.frames.size());
  return s.loop ? absFrame % n : std::min(absFrame, n - 1);
}

void Animator::ShowFrame() {
  if (controller_ == nullptr || state_ < 0) return;
  if (renderer_ == nullptr) renderer_ = gameObject().GetComponent<SpriteRenderer>();
  if (renderer_ == nullptr) return;
  const AnimState& s = controller_->states()[static_cast<std::size_t>(state_)];
  // The controller keeps the frames its names resolve to.
  renderer_->ShowFrame(*s.frames[static_cast<std::size_t>(frame_)]);
}

// Covers the frames after fromAbsFrame up to and including toAbsFrame: 2 to 5 sends the events of
// 3, 4 and 5.
void Animator::FireEvents(int fromAbsFrame, int toAbsFrame) {
  const AnimState& s = controller_->states()[static_cast<std::size_t>(state_)];
  if (s.events.empty()) return;
  const std::uint32_t entry = entries_;
  const int n = static_cast<int>(s.frames.size());
  // A state that does not loop shows each frame once: nothing fires again past its last frame.
  const int last = s.loop ? toAbsFrame : std::min(toAbsFrame, n - 1);
  // After a huge step the oldest frames are dropped: going from 0 to 1000 starts at 744.
  const int first = std::max(fromAbsFrame + 1, last - kMaxEventFramesPerStep);
  for (int k = first; k <= last; ++k) {
    const int f = FrameAt(k);
    for (const AnimEvent& e : s.events) {
      if (e.frame != f) continue;
      gameObject().SendMessage(e.message);
      // The operation switched state, or turned this animator or its object off: stop here.
      if (entries_ != entry || !IsActiveAndEnabled()) return;
    }
  }
}

bool Animator::ConditionsHold(int transition) const {
  const AnimTransition& t = controller_->transitions()[static_cast<std::size_t>(transition)];
  if (t.exitTime >= 0.0f && NormalizedTime() < t.exitTime) return false;
  for (const AnimCondition& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.param)];
    switch (c.op) {
      // Written as a negated comparison so that a NaN value fails Greater and Less alike.
      case AnimConditionOp::Greater: if (!(v > c.threshold)) return false; break;
      case AnimConditionOp::Less: if (!(v < c.threshold)) return false; break;
      case AnimConditionOp::IsTrue:
      case AnimConditionOp::Triggered: if (v == 0.0f) return false; break;
      case AnimConditionOp::IsFalse: if (v != 0.0f) return false; break;
    }
  }
  return true;
}

void Animator::Advance(float dt) {
  if (!EnsureReady() || state_ < 0) return;
  // At most one transition per step: any-state ones first, then the current state's.
  const auto& transitions = controller_->transitions();
  for (const int i : controller_->TransitionsFrom(state_)) {
    const AnimTransition& t = transitions[static_cast<std::size_t>(i)];
    if (!ConditionsHold(i)) continue;
    for (const AnimCondition& c : t.conditions) {
      if (c.op == AnimConditionOp::Triggered) values_[static_cast<std::size_t>(c.param)] = 0.0f;
    }
    Enter(t.to);
    return;
  }
  const AnimState& s = controller_->states()[static_cast<std::size_t>(state_)];
  if (s.fps <= 0.0f || dt <= 0.0f) return;
  const float duration = s.Duration();
  stateTime_ += dt;
  // A state that does not loop rests on its last frame; its time stops at the end.
  if (!s.loop && stateTime_ > duration) stateTime_ = duration;
  const int before = absFrame_;
  // The small bias keeps frame boundaries that dt steps hit exactly from rounding down.
  absFrame_ = static_cast<int>(std::floor(stateTime_ * s.fps + 1e-4f));
  frame_ = FrameAt(absFrame_);
  if (absFrame_ == before) return;
  ShowFrame();
  FireEvents(before, absFrame_);
}

}  // namespace engine
