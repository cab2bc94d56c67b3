/*
 * Keeps the two ends of a line on linePoint and on the monster each frame. A hit and the "Dead"
 * message both lead to Dead, which awards the points, switches off colliders, joint and line, and
 * hands the body over to a dynamic fall. The object itself stays active, and a checkpoint respawn
 * reverses those steps one by one. Anything new that Dead switches off must therefore be restored
 * there too.
 */
#include "game/enemies/monster_iv.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/render/line_renderer.h"
#include "game/enemies/enemy_support.h"
#include "game/flow/game_manager.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(MonsterIV);

namespace {
// Newtons, once: the cut-off monster hops up before it falls.
constexpr engine::Vec2 kCutLoose{0.0f, 300.0f};
}  // namespace

void MonsterIV::Fields(engine::FieldVisitor& v) {
  v("soundDead", soundDead);
  v("deadFx", deadFx);
  v("scoreRewarded", scoreRewarded);
  v("linePoint", linePoint);
}

std::string MonsterIV::ValidateReferences() {
  if (!linePoint) return "linePoint: the object the rope hangs from is required";
  if (gameObject().GetComponent<engine::Rigidbody2D>() == nullptr) return "needs a Rigidbody2D on its object";
  if (gameObject().GetComponent<engine::SpringJoint2D>() == nullptr) return "needs a SpringJoint2D on its object";
  if (gameObject().GetComponent<engine::LineRenderer>() == nullptr) return "needs a LineRenderer for its rope";
  return "";
}

void MonsterIV::OnStart() {
  line_ = gameObject().GetComponent<engine::LineRenderer>();
  joint_ = gameObject().GetComponent<engine::SpringJoint2D>();
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  oldPosition_ = transform().Position();
}

void MonsterIV::OnFrame(float) {
  engine::GameObject* top = linePoint.Get();
  if (line_ == nullptr || top == nullptr) return;
  // Points 0 and 1 must exist before they are set; a line that already has more points keeps its
  // count.
  if (line_->positionCount() < 2) line_->SetPositionCount(2);
  line_->SetPosition(0, top->transform().Position());
  // The rope's other end is the monster itself.
  line_->SetPosition(1, transform().Position());
}

bool MonsterIV::HandleMessage(std::string_view name) {
  if (name != "Dead") return false;
  Dead();
  return true;
}

void MonsterIV::TakeDamage(float, engine::Vec2, engine::GameObject*) { Dead(); }

void MonsterIV::Dead() {
  SoundManager::PlaySfx(soundDead);
  if (GameManager::Instance != nullptr) GameManager::Instance->AddPoint(scoreRewarded, &gameObject());
  MakeEffect(scene(), deadFx, transform().Position());
  // With its box and circle colliders off, the ground does not catch the falling body.
  DisableAllColliders(gameObject());
  // Left enabled, the spring would go on pulling the body towards its anchor instead of letting it
  // drop.
  if (joint_ != nullptr) joint_->SetEnabled(false);
  if (line_ != nullptr) line_->SetEnabled(false);
  if (body_ != nullptr) {
    // A monster killed while still hanging is kinematic: it must become dynamic to fall at all.
    body_->bodyType = engine::RigidbodyType2D::Dynamic;
    // Clears any swing or fall first, so the hop starts from rest.
    body_->velocity = {};
    body_->AddForce(kCutLoose);
  }
}

void MonsterIV::OnPlayerRespawnInThisCheckPoint(CheckPoint*, Player&) {
  PutBack(gameObject(), oldPosition_);
  // PutBack does not touch the body, which Dead left dynamic; without this the monster would not
  // hang kinematic again.
  HoldStill(body_);
  if (joint_ != nullptr) joint_->SetEnabled(true);
  if (line_ != nullptr) line_->SetEnabled(true);
}

}  // namespace game
