#pragma once
// The running display of a level: points, coins, time left and lives, and the health, jetpack and
// running bars of the player.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace game {

class Menu_GUI final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Menu_GUI";

  // Texts (UiText).
  engine::ObjectRef scoreText;
  engine::ObjectRef coinText;
  engine::ObjectRef timerText;
  engine::ObjectRef liveText;
  // Objects whose horizontal scale shows a fraction.
  engine::ObjectRef healthBar;
  engine::ObjectRef runningBar;
  engine::ObjectRef jetpackBar;

  void Fields(engine::FieldVisitor& v) override;
  void OnFrame(float dt) override;

  // A number as last formatted for one of the texts.
  struct Shown {
    int value = 0;
    bool valid = false;
    char text[32] = {};
  };

 private:
  Shown shownScore_;
  Shown shownCoins_;
  Shown shownTimer_;
  Shown shownLives_;
  // The stored lives as last read, and the store revision they were read at: the store is read
  // again only when its revision moves (a write, or another copy of the game saving).
  int lives_ = 0;
  std::uint64_t livesRevision_ = 0;
  const engine::KeyValueStore* livesStore_ = nullptr;
};

}  // namespace game
