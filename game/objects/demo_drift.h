#pragma once
// Scrolls a sprite's texture sideways at a steady speed: the demo scene's moving sky and hills.

#include "engine/core/component.h"

namespace game {

class DemoDrift final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DemoDrift";
  // Texture widths per second.
  float speed = 0.02f;
  void Fields(engine::FieldVisitor& v) override { v("speed", speed); }
  void OnFrame(float dt) override;
};

}  // namespace game
