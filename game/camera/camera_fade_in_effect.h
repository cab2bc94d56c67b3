#pragma once
// Fades the screen in from a colour when a level opens: a full-screen overlay whose colour blends
// to fully transparent over `time` seconds of game time, after which the object removes itself.
// Put it on an object of its own (the camera template uses a child): the whole object goes.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace engine {
class ScreenOverlay;
}

namespace game {

class CameraFadeInEffect final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CameraFadeInEffect";

  // Picture stretched over the screen and tinted; none draws the plain colour.
  engine::SpriteRef whiteTexture;
  // Start colour of the overlay.
  engine::Color color = engine::Color::Clear();
  // Length of the fade, in seconds.
  float time = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float dt) override;

  float currentTime() const { return currentTime_; }
  engine::Color colorLerp() const { return colorLerp_; }

 private:
  void ShowColour();

  // Seconds since the level started.
  float currentTime_ = 0.0f;
  // The overlay colour of this frame.
  engine::Color colorLerp_ = engine::Color::Clear();
  // Draws the tint; found on the object or added to it at creation.
  engine::ScreenOverlay* overlay_ = nullptr;
};

}  // namespace game
