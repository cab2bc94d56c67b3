#pragma once
// The level-complete count-up: the points run up to the run's score over about timeCounter
// seconds, lighting a star at each threshold passed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class MainMenu_GameSuccess final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MainMenu_GameSuccess";

  // Star objects, shown as they light.
  engine::ObjectRef Star1;
  engine::ObjectRef Star2;
  engine::ObjectRef Star3;
  // Text (UiText) that shows the number counted.
  engine::ObjectRef score;
  // Seconds the count-up is meant to last at 60 frames per second.
  float timeCounter = 2.0f;
  // The next-level button, shown only when the level names a next level.
  engine::ObjectRef NextBut;
  // The card's heading (UiText), and what it reads after the last level, which names no next one.
  engine::ObjectRef title;
  std::string lastLevelTitle = "All Levels Complete!";
  // Widgets (ScreenRect) moved by shiftWithoutNext when Next is hidden, so the buttons left stay
  // centred on the card.
  std::vector<engine::ObjectRef> shiftedWithoutNext;
  engine::Vec2 shiftWithoutNext{0.0f, 0.0f};
  engine::SoundRef soundCounting;
  engine::SoundRef soundStar1;
  engine::SoundRef soundStar2;
  engine::SoundRef soundStar3;

  // The number shown, the stars lit so far (0-3), and the points added per frame.
  int counter = 0;
  int star = 0;
  int scoreRunning = 0;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  // The panel's first showing.
  void OnStart() override;
  void OnFrame(float dt) override;
};

}  // namespace game
