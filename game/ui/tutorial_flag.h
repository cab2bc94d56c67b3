#pragma once
// A trigger area that opens the tutorial pop-up with its picture the first time the player is in it
// while in play: a flag the player starts inside opens as soon as the level runs.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class TutorialFlag final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TutorialFlag";

  // The picture this area shows.
  engine::SpriteRef tutorialSprite;
  // The words under the picture, a line each: what to press on the keyboard, a controller and the
  // on-screen pad ("Jump: Space or Up", "Controller: A", "Touch: the jump button").
  std::vector<std::string> tutorialLines;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  void OpenFor(engine::Collider& other);
};

}  // namespace game
