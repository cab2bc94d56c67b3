#include "game/combat/block_destroy_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"

namespace game {

REGISTER_COMPONENT(BlockDestroyEffect);

namespace {
// Spin given at creation, drawn from 100 to 999 inclusive.
constexpr int kTorqueMin = 100;
constexpr int kTorqueMax = 999;
// Share of the opacity lost per frame while fading, and the opacity at which the piece goes.
constexpr float kFadePerFrame = 0.05f;
constexpr float kGoneBelow = 0.05f;
}  // namespace

void BlockDestroyEffect::Fields(engine::FieldVisitor& v) {
  v("forceMin", forceMin);
  v("forceMax", forceMax);
  v("timeToLive", timeToLive);
  v("alpha", alpha, engine::FieldUse::State);
}

std::string BlockDestroyEffect::ValidateReferences() {
  if (gameObject().GetComponent<engine::Rigidbody2D>() == nullptr) return "a debris piece needs its own Rigidbody2D";
  if (gameObject().GetComponent<engine::SpriteRenderer>() == nullptr) return "a debris piece needs its own SpriteRenderer";
  return {};
}

void BlockDestroyEffect::OnCreate() {
  rig = gameObject().GetComponent<engine::Rigidbody2D>();
  rend = gameObject().GetComponent<engine::SpriteRenderer>();
  if (rend != nullptr) color = rend->color;
  engine::Random& random = scene().random();
  const float vx = random.Range(forceMin.x, forceMax.x);
  const float vy = random.Range(forceMin.y, forceMax.y);
  const int torque = random.Range(kTorqueMin, kTorqueMax + 1);
  if (rig != nullptr) {
    rig->velocity = {vx, vy};
    rig->AddTorque(static_cast<float>(torque));
  }
}

void BlockDestroyEffect::OnFrame(float dt) {
  // A paused game (time scale 0) holds the debris as it is.
  if (dt <= 0.0f) return;
  timeToLive -= dt;
  if (timeToLive > 0.0f) return;
  alpha += (0.0f - alpha) * kFadePerFrame;
  if (rend != nullptr) rend->color = {color.r, color.g, color.b, alpha};
  if (alpha < kGoneBelow) scene().Destroy(gameObject());
}

}  // namespace game
