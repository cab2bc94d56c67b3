#pragma once
// Makes a screen label drift up and fade out, then removes its object: the motion of the floating
// score texts.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace game {

class RiseAndFade final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RiseAndFade";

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
  float startAlpha_ = 1.0f;
  float elapsed_ = 0.0f;
};

}  // namespace game
