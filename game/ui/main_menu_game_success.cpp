/*
 * Runs the result card shown after a level. OnStart hides the stars, derives the points to add per
 * frame and arranges the card by whether a next level exists. OnFrame then advances counter
 * towards the score, lights stars in order through star, and switches the component off once the
 * score is reached. OnStart has to run first, because the step it computes drives the count.
 */
#include "game/ui/main_menu_game_success.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/screen_rect.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/ui/sound_manager.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(MainMenu_GameSuccess);

namespace {

void Show(const engine::ObjectRef& object, bool visible) {
  if (engine::GameObject* o = object.Get()) o->SetActive(visible);
}

int Points() { return GameManager::Instance != nullptr ? GameManager::Instance->Point : 0; }

}  // namespace

void MainMenu_GameSuccess::Fields(engine::FieldVisitor& v) {
  v("Star1", Star1);
  v("Star2", Star2);
  v("Star3", Star3);
  v("score", score, "UiText");
  v("timeCounter", timeCounter);
  v("NextBut", NextBut);
  v("title", title, "UiText");
  v("lastLevelTitle", lastLevelTitle);
  v("shiftedWithoutNext", shiftedWithoutNext);
  v("shiftWithoutNext", shiftWithoutNext);
  v("soundCounting", soundCounting);
  v("soundStar1", soundStar1);
  v("soundStar2", soundStar2);
  v("soundStar3", soundStar3);
  v("counter", counter, engine::FieldUse::State);
  v("star", star, engine::FieldUse::State);
  v("scoreRunning", scoreRunning, engine::FieldUse::State);
}

// timeCounter is a divisor in OnStart; written this way round, the test rejects NaN as well.
std::string MainMenu_GameSuccess::Validate() {
  return timeCounter > 0.0f ? "" : "timeCounter must be above 0 seconds";
}

void MainMenu_GameSuccess::OnStart() {
  Show(Star1, false);
  Show(Star2, false);
  Show(Star3, false);
  // The fraction is cut off: 1003 points over 2 seconds give 1003 / 120, so 8 per frame and 126
  // frames. Below 120 points the quotient would be 0 and the count would stand still, hence the
  // minimum of 1.
  scoreRunning = std::max(1, static_cast<int>(static_cast<float>(Points()) / (timeCounter * 60.0f)));
  // Without a LevelManager this is false too: Next is hidden, but the heading and the widgets stay
  // as laid out.
  const bool lastLevel = LevelManager::Instance != nullptr && LevelManager::Instance->nextLevel.empty();
  Show(NextBut, LevelManager::Instance != nullptr && !lastLevel);
  if (!lastLevel) return;
  SetWidgetText(title.Get(), lastLevelTitle);
  for (const engine::ObjectRef& ref : shiftedWithoutNext) {
    engine::GameObject* widget = ref.Get();
    auto* rect = widget != nullptr ? widget->GetComponent<engine::ScreenRect>() : nullptr;
    if (rect != nullptr) rect->SetAnchoredPosition(rect->AnchoredPosition() + shiftWithoutNext);
  }
}

void MainMenu_GameSuccess::OnFrame(float) {
  const int points = Points();
  // The last step is cut to land exactly on the score, which the equality test at the end relies
  // on. std::clamp needs its upper bound no lower than 0, hence the max.
  counter = std::clamp(counter + scoreRunning, 0, std::max(points, 0));
  SoundManager::PlaySfx(soundCounting);
  const int point2Stars = LevelManager::Instance != nullptr ? LevelManager::Instance->point2Stars : 0;
  const int point3Stars = LevelManager::Instance != nullptr ? LevelManager::Instance->point3Stars : 0;
  // At most one star per frame.
  if (counter >= 0 && star == 0) {
    Show(Star1, true);
    star = 1;
    SoundManager::PlaySfx(soundStar1, 0.5f);
  } else if (counter >= point2Stars && star == 1) {
    Show(Star2, true);
    star = 2;
    SoundManager::PlaySfx(soundStar2, 0.5f);
  } else if (counter >= point3Stars && star == 2) {
    Show(Star3, true);
    star = 3;
    SoundManager::PlaySfx(soundStar3, 0.5f);
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", counter);
  SetWidgetText(score.Get(), buffer);
  if (counter == std::max(points, 0)) SetEnabled(false);
}

}  // namespace game
