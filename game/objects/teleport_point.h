#pragma once
// One pad of a teleporter: the player stepping on it while in play is sent to the other end.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class TeleportPoint final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TeleportPoint";

  // The object carrying the Teleport this pad belongs to.
  engine::ObjectRef Teleport;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
