#pragma once
// Makes a screen label drift up and fade out, then removes its object: the motion of the floating
// score texts. An optional shadow text under the label repeats its text in its own colour, so the
// label stays readable over a bright sky.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class RiseAndFade final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RiseAndFade";

  // The text (UiText) that fades, and the one that follows it as its shadow (may be unset).
  engine::ObjectRef label;
  engine::ObjectRef shadow;
  // How far the label rises, in world units as the main camera shows them.
  float riseUnits = 1.0f;
  // Seconds of game time from appearing to gone.
  float duration = 1.0f;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  engine::Vec3 start_;
  float risePixels_ = 0.0f;
  float labelAlpha_ = 1.0f;
  float shadowAlpha_ = 1.0f;
  float elapsed_ = 0.0f;
};

}  // namespace game
