#pragma once
// Plays an animation controller on its object: game code sets parameters, the controller's
// transitions pick the state, and the state's frames are shown through the SpriteRenderer of the
// same object. The render module advances every active, enabled Animator once per frame in scaled
// time, after the late steps. SetEnabled(false) freezes it where it is; deactivating the object
// rewinds it to the default state and the parameters' defaults when it comes back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AnimationController;
class SpriteRenderer;
enum class AnimParamType;

class Animator final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Animator";

  // The controller, assets/animations/<name>.json.
  const std::string& ControllerName() const { return controllerRef_.name; }
  void SetController(std::string_view name);

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  bool WantsFrameSteps() const override { return false; }
  void OnActivated() override;
  void OnDeactivated() override;

  // Parameters by name. Names the controller does not have are ignored, and read as 0 / false.
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  // A parameter's name with the place the last controller it met keeps it at, for code that sets
  // the same parameters every frame: the name is looked up again only in another controller. The
  // name must outlive it (a literal).
  class Param {
   public:
    explicit Param(std::string_view name) : name_(name) {}

   private:
    friend class Animator;
    std::string_view name_;
    const AnimationController* controller_ = nullptr;  // loaded controllers live until the end
    int index_ = -1;
  };
  void SetFloat(Param& param, float value);
  void SetBool(Param& param, bool value);
  // A trigger stays set until a transition that tests it is taken (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool GetTrigger(std::string_view name) const;

  // Switches to a state at once, from its first frame; an unknown state is logged and ignored.
  void Play(std::string_view state);
  // The current state's name ("" without a usable controller).
  std::string_view CurrentState() const;
  bool IsInState(std::string_view state) const { return CurrentState() == state; }
  // Seconds spent in the current state over its duration (1 = one pass through its frames).
  float NormalizedTime() const;
  // Index of the frame shown within the current state.
  int CurrentFrame() const { return frame_; }

  // One step of playback: transitions, then time; called by the render module.
  void Advance(float dt);
  // The loaded controller, or nullptr when it is missing or broken.
  const AnimationController* Controller();

 private:
  // Loads the controller named; the answer stands until the name is set again.
  bool EnsureReady() { return controllerNamed_ ? Prepare() : ready_; }
  bool Prepare();
  bool LoadNamed();
  // The index of param in the loaded controller, if it is of that type, else -1.
  int IndexOf(Param& param, AnimParamType type);
  void Rewind();
  void Enter(int state);
  bool ConditionsHold(int transition) const;
  void ShowFrame();
  void FireEvents(int fromAbsFrame, int toAbsFrame);
  int FrameAt(int absFrame) const;

  AnimationRef controllerRef_;
  bool controllerNamed_ = true;  // set since the last Prepare
  bool ready_ = false;           // Prepare's answer
  const AnimationController* controller_ = nullptr;
  std::string loadedName_;
  bool loadFailed_ = false;
  std::vector<float> values_;  // one per parameter; bools and triggers as 0 / 1
  int state_ = -1;
  float stateTime_ = 0.0f;  // seconds since the state was entered
  int absFrame_ = 0;        // frames played since entering, not wrapped
  int frame_ = 0;
  std::uint32_t entries_ = 0;  // grows at every state entry, so events can tell a switch happened
  bool rewindOnActivate_ = false;
  SpriteRenderer* renderer_ = nullptr;
  std::string stateName_;  // for the state dump
};

}  // namespace engine
