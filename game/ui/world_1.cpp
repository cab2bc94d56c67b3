/*
 * Slides a strip of pages sideways by easing its x towards a target. A message or a direct call to
 * Next or Pre asks for a target one step away, SlideTo clamps it and raises the sliding flag, and
 * OnFrame moves the strip until it is close enough to snap and drops the flag.
 */
#include "game/ui/world_1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "engine/ui/screen_rect.h"

namespace game {

REGISTER_COMPONENT(World_1);

void World_1::Fields(engine::FieldVisitor& v) {
  v("BlockLevel", BlockLevel, "ScreenRect");
  v("howManyBlocks", howManyBlocks);
  v("step", step);
  v("smooth", smooth);
  v("sliding", sliding, engine::FieldUse::State);
  v("newPosX", newPosX, engine::FieldUse::State);
}

bool World_1::HandleMessage(std::string_view name) {
  if (name == "Next") Next();
  else if (name == "Pre") Pre();
  else return false;
  return true;
}

void World_1::Next() { SlideTo(newPosX - step); }
void World_1::Pre() { SlideTo(newPosX + step); }

void World_1::SlideTo(float x) {
  if (sliding) return;
  // The strip's far end; with fewer than one page or a negative step the bounds are still ordered.
  const float far = -step * static_cast<float>(std::max(howManyBlocks - 1, 0));
  // With 3 pages and a step of 1280, far is -2560, so Next on the last page asks for -3840 and
  // stays at -2560.
  newPosX = std::clamp(x, std::min(far, 0.0f), std::max(far, 0.0f));
  sliding = true;
}

int World_1::TargetPage() const {
  if (step == 0.0f) return 1;
  return static_cast<int>(std::lround(-newPosX / step)) + 1;
}

void World_1::OnFrame(float dt) {
  if (!sliding) return;
  engine::GameObject* strip = BlockLevel.Get();
  auto* rect = strip != nullptr ? strip->GetComponent<engine::ScreenRect>() : nullptr;
  if (rect == nullptr) {
    sliding = false;
    return;
  }
  const engine::Vec2 at = rect->AnchoredPosition();
  // Capped at 1 so that a long frame lands on the target and does not overshoot it.
  const float t = engine::Clamp(smooth * dt, 0.0f, 1.0f);
  const float x = at.x + (newPosX - at.x) * t;
  rect->SetAnchoredPosition({x, at.y});
  if (std::fabs(x - newPosX) < 10.0f) {
    rect->SetAnchoredPosition({newPosX, at.y});
    sliding = false;
  }
}

}  // namespace game
