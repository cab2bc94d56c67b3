#pragma once
// Scrolls up to three background layers by texture offset as a target (by default the main camera)
// moves sideways: each layer's offset is the target's travel times the layer's speed, wrapped into
// (-1, 1), so slower layers look further away.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class BackGroundController final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BackGroundController";

  // Each layer is an object with a SpriteRenderer; any of them may be left empty.
  engine::ObjectRef Background;
  // Texture widths scrolled per world unit the target travels.
  float speedBG = 0.0f;
  engine::ObjectRef Midground;
  float speedMG = 0.0f;
  engine::ObjectRef Forceground;
  float speedFG = 0.0f;
  // The object whose motion drives the scrolling; the main camera's object when none is set.
  engine::ObjectRef target;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;

  float startPosX() const { return startPosX_; }

 private:
  static void Scroll(const engine::ObjectRef& layer, float speed, float dx);

  // The target's x when the level started.
  float startPosX_ = 0.0f;
};

}  // namespace game
