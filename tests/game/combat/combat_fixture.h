#pragma once
// The small level of the flow tests (managers, player, recording audio) plus the things combat
// needs: targets on a layer that count the damage they take, and shots built as their templates
// build them.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/box_collider_2d.h"
#include "game/combat/i_can_take_damage.h"
#include "game/combat/simple_projectile.h"
#include "tests/game/flow/level_fixture.h"

namespace game::testing {

// Something that can be hurt, keeping every hit it takes.
class RecordingReceiver final : public engine::Component, public ICanTakeDamage {
 public:
  static constexpr std::string_view kTypeName = "RecordingReceiver";
  struct Hit {
    float damage;
    engine::Vec2 force;
    engine::GameObject* instigator;
  };
  std::vector<Hit> hits;
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override {
    hits.push_back({damage, force, instigator});
  }
};

class CombatFixture : public LevelFixture {
 protected:
  static engine::LayerMask Mask(std::initializer_list<std::string_view> names) { return engine::Layers::Mask(names); }

  // A box on a layer at a position; with a RecordingReceiver when damageable.
  engine::GameObject& Thing(const std::string& name, std::string_view layer, engine::Vec2 at,
                            engine::Vec2 size = {1, 1}, bool damageable = true, bool trigger = false) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.SetLayer(engine::Layers::NameToLayer(layer));
    o.transform().SetPosition({at.x, at.y, 0});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    if (damageable) o.AddComponent<RecordingReceiver>();
    return o;
  }
  static RecordingReceiver& Hits(engine::GameObject& o) { return *o.GetComponent<RecordingReceiver>(); }

  // A shot as the bullet template makes it: a 0.3 x 0.15 trigger box on layer Projectile.
  SimpleProjectile& Shot(const std::string& name, engine::Vec2 at, float speed, engine::LayerMask mask) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.SetLayer(engine::Layers::NameToLayer("Projectile"));
    o.transform().SetPosition({at.x, at.y, 0});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.size = {0.3f, 0.15f};
    box.isTrigger = true;
    auto& shot = o.AddComponent<SimpleProjectile>();
    shot.Speed = speed;
    shot.LayerCollision = mask;
    shot.Damage = 30;
    shot.timeToLive = 5.0f;
    shot.soundHitEnemy = Clip("hit_enemy");
    shot.soundHitNothing = Clip("hit_nothing");
    shot.DestroyEffect = engine::TemplateRef{{"effects/HitSpark"}};
    return shot;
  }

  // How many objects of this name are in the scene and not being destroyed.
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& o : scene_->Objects()) n += o->name() == name && !o->IsDestroying();
    return n;
  }
  bool Gone(const engine::Component& c) const { return c.gameObject().IsDestroying(); }
};

}  // namespace game::testing
