#pragma once
// An animation controller as loaded from assets/animations/<name>.json (format: docs/animation.md):
// named parameters, states that play sprite frames, transitions between them with conditions,
// and events that call an operation by name at a frame. Shared, read-only data: each Animator
// keeps its own parameter values and playback state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct SpriteFrame;

enum class AnimParamType { Float, Bool, Trigger };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

enum class AnimConditionOp { Greater, Less, IsTrue, IsFalse, Triggered };

struct AnimCondition {
  int param = 0;
  AnimConditionOp op = AnimConditionOp::IsTrue;
  float threshold = 0.0f;
};

struct AnimTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimCondition> conditions;
  // Normalized time of the source state that must be reached first (1 = played to the end);
  // negative = none.
  float exitTime = -1.0f;
  // Whether an any-state transition may restart the state it would leave.
  bool toSelf = false;
  // States an any-state transition does not leave ("except" in the file).
  std::vector<int> except;
};

struct AnimEvent {
  int frame = 0;
  std::string message;
};

struct AnimState {
  std::string name;
  std::vector<const SpriteFrame*> frames;
  std::vector<std::string> frameNames;
  float fps = 10.0f;  // frames per second; 0 holds the first frame
  bool loop = true;
  // Entering the state forgets every pending trigger (a death, so nothing fired before it replays).
  bool clearTriggers = false;
  std::vector<AnimEvent> events;

  // Seconds of one pass through the frames; 0 when it never advances.
  float Duration() const { return fps > 0.0f ? static_cast<float>(frames.size()) / fps : 0.0f; }
};

class AnimationController final {
 public:
  // Builds a controller from its JSON; errors name the JSON path ("<file>/states/2/fps: ...").
  static std::unique_ptr<AnimationController> FromJson(const nlohmann::json& doc, const std::string& file,
                                                       std::vector<std::string>& errors);
  // The controller assets/animations/<name>.json, loaded once per run; nullptr (with *error set)
  // when it cannot be used.
  static const AnimationController* Load(std::string_view name, std::string* error = nullptr);
  // Makes a controller built in code loadable under name, replacing any loaded before (tools,
  // tests). Animators that already hold the old one keep using it.
  static const AnimationController* Install(std::string name, std::unique_ptr<AnimationController> controller);

  const std::string& name() const { return name_; }
  const std::vector<AnimParam>& params() const { return params_; }
  const std::vector<AnimState>& states() const { return states_; }
  // Any-state transitions first, then the others, each group in file order.
  const std::vector<AnimTransition>& transitions() const { return transitions_; }
  // Indices of the transitions that may leave a state, in the order of transitions(): those from
  // any state (but for one that would restart the state without toSelf, or that excepts it), and
  // the state's own.
  const std::vector<int>& TransitionsFrom(int state) const {
    return transitionsFrom_[static_cast<std::size_t>(state)];
  }
  int defaultState() const { return defaultState_; }
  // Index of the parameter or state called name, or -1.
  int FindParam(std::string_view name) const;
  int FindState(std::string_view name) const;

 private:
  std::string name_;
  std::vector<AnimParam> params_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> transitions_;
  std::vector<std::vector<int>> transitionsFrom_;  // by state
  int defaultState_ = 0;
};

}  // namespace engine
