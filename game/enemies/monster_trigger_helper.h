#pragma once
// A trigger area that keeps a group of monsters hidden (0.1 s after the level starts, and again
// after each respawn) and shows them every time the player walks in.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class MonsterTriggerHelper final : public engine::Component, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "MonsterTriggerHelper";
  // Seconds the group stays visible before it is hidden.
  static constexpr float kHideDelay = 0.1f;

  // The group; empty entries are skipped.
  std::vector<engine::ObjectRef> Monsters;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

 private:
  engine::Routine DisableAllEnemiesCo(float delay);
  void SetGroupActive(bool active);
};

}  // namespace game
