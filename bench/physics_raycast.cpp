// Ray casts through the physics layer against b2World::RayCast on a copy of the same world with
// every shape in its broad phase, and the cost of
// Controller2D.Move, on a platformer-like world: about 2,000 tiles with slopes and one-way
// platforms, 300 characters and 100 trigger areas. Prints
//   raycast layer/box2d ratio: R
//   Controller2D.Move: N ns/call, A allocations/call

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "tests/support/allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/tile_map.h"
#include "game/motion/controller_2d.h"


namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 270;
constexpr int kHeight = 30;
constexpr int kCharacters = 300;
constexpr int kTriggers = 100;
constexpr int kRays = 4096;
// Rows of solid floor; its top is at this height.
constexpr int kFloor = 7;

struct Ray {
  Vec2 origin;
  Vec2 dir;
  float length;
};

class World {
 public:
  World() : scene_("Bench") {
    BuildTiles();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(2.0f, kWidth - 2.0f);
    const LayerIds l = Layers();
    for (int i = 0; i < kCharacters; ++i) {
      engine::GameObject& o = scene_.CreateObject("Character " + std::to_string(i));
      o.SetLayer(i == 0 ? l.player : l.enemy);
      // On the floor (top at y 7), 0.8 x 1 boxes.
      o.transform().SetPosition({along(rng), kFloor + 0.5f, 0});
      auto& box = o.AddComponent<engine::BoxCollider2D>();
      box.size = {0.8f, 1.0f};
      box.Refresh();
      auto& controller = o.AddComponent<game::Controller2D>();
      controller.collisionMask = engine::Layers::Mask({"Ground", "Platform"});
      characters_.push_back(&controller);
    }
    std::uniform_real_distribution<float> height(kFloor + 0.5f, kFloor + 7.0f);
    for (int i = 0; i < kTriggers; ++i) {
      engine::GameObject& o = scene_.CreateObject("Trigger " + std::to_string(i));
      o.SetLayer(l.trigger);
      o.transform().SetPosition({along(rng), height(rng), 0});
      auto& box = o.AddComponent<engine::BoxCollider2D>();
      box.isTrigger = true;
      box.Refresh();
    }
    scene_.Step(1.0f / 60.0f);
    // The short rays a character controller casts: sideways from its box, and down or up.
    std::uniform_int_distribution<int> who(0, kCharacters - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < kRays; ++i) {
      const engine::Bounds b = characters_[who(rng)]->boxcollider->bounds().Inset(game::RaycastController::skinWidth);
      const float kind = unit(rng);
      Ray r;
      if (kind < 0.4f) {
        const float side = unit(rng) < 0.5f ? -1.0f : 1.0f;
        r.origin = {side < 0 ? b.min.x : b.max.x, b.min.y + unit(rng) * (b.max.y - b.min.y)};
        r.dir = {side, 0};
        r.length = 0.075f + unit(rng) * 0.2f;
      } else if (kind < 0.9f) {
        r.origin = {b.min.x + unit(rng) * (b.max.x - b.min.x), b.min.y};
        r.dir = {0, -1};
        r.length = 0.05f + unit(rng) * 0.5f;
      } else {
        r.origin = {b.min.x + unit(rng) * (b.max.x - b.min.x), b.max.y};
        r.dir = {0, 1};
        r.length = 0.05f + unit(rng) * 0.3f;
      }
      rays_.push_back(r);
    }
  }

  // Box2D's own world as a direct user would build it: every shape of the scene, all in the broad
  // phase (the physics layer keeps followers and trigger areas out of its own).
  b2World& Reference() {
    if (reference_ == nullptr) {
      reference_ = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
      for (b2Body* b = physics().Box2D().GetBodyList(); b != nullptr; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        b2Body* copy = reference_->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
          b2FixtureDef fd;
          fd.shape = f->GetShape();
          fd.isSensor = f->IsSensor();
          fd.userData = f->GetUserData();
          copy->CreateFixture(&fd);
        }
      }
    }
    return *reference_;
  }
  engine::Scene& scene() { return scene_; }
  engine::PhysicsWorld& physics() { return scene_.Module<engine::PhysicsWorld>(); }
  const std::vector<Ray>& rays() const { return rays_; }
  const std::vector<game::Controller2D*>& characters() const { return characters_; }
  int tiles() const { return tiles_; }

 private:
  struct LayerIds {
    int player, enemy, trigger;
  };
  static LayerIds Layers() {
    return {engine::Layers::NameToLayer("Player"), engine::Layers::NameToLayer("Enemy"),
            engine::Layers::NameToLayer("Trigger")};
  }

  void BuildTiles() {
    std::vector<std::string> rows(kHeight, std::string(kWidth, ' '));
    auto put = [&](int x, int y, char c) {
      if (rows[kHeight - 1 - y][x] == ' ') ++tiles_;
      rows[kHeight - 1 - y][x] = c;
    };
    for (int x = 0; x < kWidth; ++x) {
      const bool gap = x % 31 == 29 || x % 31 == 30;
      for (int y = 0; y < kFloor && !gap; ++y) put(x, y, '#');
      if (x % 17 < 5) put(x, kFloor + 3 + (x / 17) % 4, '=');
      if (x % 29 == 12) {
        for (int y = kFloor; y < kFloor + 3; ++y) put(x, y, 'B');
      }
      if (x % 23 == 5 && x + 4 < kWidth) {
        put(x, kFloor, '/');
        put(x + 1, kFloor, '#');
        put(x + 2, kFloor, '#');
        put(x + 3, kFloor, '\\');
        put(x + 1, kFloor + 1, '/');
        put(x + 2, kFloor + 1, '\\');
      }
      if (x % 41 == 20) {
        for (int y = kFloor; y < kFloor + 7; ++y) put(x, y, 'H');
      }
    }
    scene_.BeginBatch();
    auto& map = scene_.CreateObject("Level").AddComponent<engine::TileMap>();
    map.rows = std::move(rows);
    scene_.EndBatch();
  }

  engine::Scene scene_;
  std::unique_ptr<b2World> reference_;
  std::vector<game::Controller2D*> characters_;
  std::vector<Ray> rays_;
  int tiles_ = 0;
};

World& TheWorld() {
  static World world;
  return world;
}

// The nearest hit on the mask's layers, as a direct b2World::RayCast user writes it.
class ClosestOnLayers final : public b2RayCastCallback {
 public:
  explicit ClosestOnLayers(engine::LayerMask mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    const auto* c = reinterpret_cast<const engine::Collider*>(fixture->GetUserData().pointer);
    if (c == nullptr || (mask_ & engine::LayerBit(c->layer())) == 0) return -1.0f;
    hit_ = c;
    point_ = point;
    normal_ = normal;
    return fraction;
  }
  const engine::Collider* hit_ = nullptr;
  b2Vec2 point_;
  b2Vec2 normal_;

 private:
  engine::LayerMask mask_;
};

const engine::LayerMask kSolid = engine::Layers::Mask({"Ground", "Platform"});

void BM_RaycastLayer(benchmark::State& state) {
  World& w = TheWorld();
  engine::PhysicsWorld& physics = w.physics();
  std::size_t i = 0;
  for (auto _ : state) {
    const Ray& r = w.rays()[i++ % w.rays().size()];
    benchmark::DoNotOptimize(physics.Raycast(r.origin, r.dir, r.length, kSolid));
  }
}
BENCHMARK(BM_RaycastLayer);

void BM_RaycastBox2D(benchmark::State& state) {
  World& w = TheWorld();
  b2World& box2d = w.Reference();
  std::size_t i = 0;
  for (auto _ : state) {
    const Ray& r = w.rays()[i++ % w.rays().size()];
    ClosestOnLayers callback(kSolid);
    const b2Vec2 p1(r.origin.x, r.origin.y);
    box2d.RayCast(&callback, p1, p1 + r.length * b2Vec2(r.dir.x, r.dir.y));
    benchmark::DoNotOptimize(callback.hit_);
  }
}
BENCHMARK(BM_RaycastBox2D);

// Every character walks back and forth with a little gravity; a frame (physics step, triggers)
// runs after each round of all characters, outside the timing.
void BM_ControllerMove(benchmark::State& state) {
  World& w = TheWorld();
  const auto& characters = w.characters();
  std::size_t i = 0;
  long calls = 0;
  long allocations = 0;
  for (auto _ : state) {
    const std::size_t n = i % characters.size();
    const float dir = (i / (characters.size() * 90)) % 2 == 0 ? 1.0f : -1.0f;
    testing_support::StartCountingAllocations();
    characters[n]->Move(Vec3{0.1f * dir, -0.05f, 0}, Vec2{dir, 0});
    allocations += testing_support::StopCountingAllocations();
    ++calls;
    if (++i % characters.size() == 0) {
      state.PauseTiming();
      w.scene().Step(1.0f / 60.0f);
      state.ResumeTiming();
    }
  }
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(calls));
}
BENCHMARK(BM_ControllerMove);

// One frame of the whole world at rest: a physics step with its trigger search over 300
// characters and 100 trigger areas.
void BM_SceneStep(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.scene().Step(1.0f / 60.0f);
}
BENCHMARK(BM_SceneStep);

// Keeps each benchmark's time per iteration for the summary lines.
class Summary final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
      auto a = run.counters.find("allocations");
      if (a != run.counters.end()) allocations[run.benchmark_name()] = a->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
  std::map<std::string, double> allocations;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("world: %d tiles as %d static shapes, %d characters, %d trigger areas\n", TheWorld().tiles(),
              TheWorld().physics().StaticShapeCount(), kCharacters, kTriggers);
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  const auto& ns = summary.nanoseconds;
  if (ns.count("BM_RaycastLayer") && ns.count("BM_RaycastBox2D")) {
    std::printf("raycast layer/box2d ratio: %.2f\n", ns.at("BM_RaycastLayer") / ns.at("BM_RaycastBox2D"));
  }
  if (ns.count("BM_ControllerMove")) {
    std::printf("Controller2D.Move: %.0f ns/call, %.2f allocations/call\n", ns.at("BM_ControllerMove"),
                summary.allocations.count("BM_ControllerMove") ? summary.allocations.at("BM_ControllerMove") : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
