#pragma once
// The finish flag: the player entering its trigger finishes the level (again on every entry), and
// the flag's animation starts playing.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class GameFinishFlag final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GameFinishFlag";

  // The object whose Animator plays the flag; it stays frozen until the level is finished.
  engine::ObjectRef anim;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void EnableAnim(bool enabled);
};

}  // namespace game
