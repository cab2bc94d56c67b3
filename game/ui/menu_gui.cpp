/*
 * Refreshes the in-game display each frame by polling the game's state; nothing has to notify it
 * of a change. OnFrame reads score, coins and player through GameManager, the time through
 * LevelManager and the lives from the store. ShowNumber and ShowFraction pass these on, skipping
 * formatting or scaling when the value is unchanged.
 */
#include "game/ui/menu_gui.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/global_value.h"
#include "game/flow/level_manager.h"
#include "game/player/player.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(Menu_GUI);

namespace {

// Shows prefix and value with at least digits digits, zeros in front; a minus sign comes before
// the zeros (the time left goes below 0 after the time is up: -001).
void ShowNumber(const engine::ObjectRef& text, const char* prefix, int value, int digits, Menu_GUI::Shown& shown) {
  // Formatted again only when the number changed.
  if (!shown.valid || shown.value != value) {
    // Widened before negating, since the lowest int has no positive counterpart in int.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    // The width covers the digits alone, so -1 with 3 digits gives -001 and 7 coins with 2 give
    // 07.
    std::snprintf(shown.text, sizeof shown.text, "%s%s%0*lld", prefix, value < 0 ? "-" : "", digits, magnitude);
    shown.value = value;
    shown.valid = true;
  }
  SetWidgetText(text.Get(), shown.text);
}

void ShowFraction(const engine::ObjectRef& bar, float fraction) {
  engine::GameObject* o = bar.Get();
  if (o == nullptr) return;
  const engine::Vec3 scale{fraction, 1.0f, 1.0f};
  if (o->transform().LocalScale() != scale) o->transform().SetLocalScale(scale);
}

}  // namespace

void Menu_GUI::Fields(engine::FieldVisitor& v) {
  v("scoreText", scoreText, "UiText");
  v("coinText", coinText, "UiText");
  v("timerText", timerText, "UiText");
  v("liveText", liveText, "UiText");
  v("healthBar", healthBar);
  v("runningBar", runningBar);
  v("jetpackBar", jetpackBar);
}

void Menu_GUI::OnFrame(float) {
  if (const GameManager* gm = GameManager::Instance) {
    ShowNumber(scoreText, "", gm->Point, 5, shownScore_);
    ShowNumber(coinText, "", gm->Coin, 2, shownCoins_);
    if (const game::Player* player = gm->Player) {
      // The casts keep this a float division: 50 of 200 gives 0.25, a quarter of the bar's full
      // scale.
      ShowFraction(healthBar, static_cast<float>(player->Health()) / static_cast<float>(player->maxHealth));
      ShowFraction(jetpackBar, player->jetpackEnegry / 100.0f);
      ShowFraction(runningBar, player->runningEnegry / 100.0f);
    }
  }
  if (const LevelManager* lm = LevelManager::Instance) ShowNumber(timerText, "", lm->currentTimer, 3, shownTimer_);
  const engine::KeyValueStore& store = engine::ActiveStore();
  const std::uint64_t revision = store.Revision();
  // Saved lives are read again only after the store changes. The store's address is compared as
  // well, because another store could happen to have the same revision number.
  if (livesStore_ != &store || livesRevision_ != revision) {
    lives_ = GlobalValue::SavedLives();
    livesStore_ = &store;
    livesRevision_ = revision;
  }
  ShowNumber(liveText, "x", lives_, 1, shownLives_);
}

}  // namespace game
