#pragma once
// Spins its object about its own position (saws, fans, decorations).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class AutoRotate final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AutoRotate";

  // Degrees per second, counter-clockwise for positive values.
  float speed = 100.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnFrame(float dt) override;
};

}  // namespace game
