#pragma once
// A trigger area that opens the tutorial pop-up with its picture the first time the player enters.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class TutorialFlag final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TutorialFlag";

  // The picture this area shows.
  engine::SpriteRef tutorialSprite;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
