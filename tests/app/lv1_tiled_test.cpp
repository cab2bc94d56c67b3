// Level 1 drawn in Tiled (assets/scenes/Lv1Tiled.tmx) plays like its JSON form: the same replay
// moves the player along the same path, frame for frame, to the same finish with the same points
// and coins. After changing Lv1.json, draw the map again: python3 tools/tiled/draw_lv1.py

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/state_dump.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"

namespace {

struct Frame {
  float x = 0, y = 0;
  bool operator==(const Frame&) const = default;
};

struct PlayedRun {
  std::vector<Frame> path;
  bool finished = false;   // the level-complete screen is up at the end
  nlohmann::json counters;  // the game manager's fields at the end (points, coins, state ...)
};

// Plays a replay in this process and records where the player stands after every frame.
PlayedRun Play(const std::string& scene, const std::string& replay, int frames) {
  engine::ProjectSettings settings;
  EXPECT_EQ(engine::ProjectSettings::Load(settings), "");
  auto store = engine::KeyValueStore::OpenTemporary();
  engine::SetActiveStore(store.get());
  std::vector<std::string> errors;
  const engine::ScriptedInput input =
      engine::ScriptedInput::Load(std::string(GAME_SOURCE_DIR) + "/tests/replays/" + replay, errors);
  EXPECT_TRUE(errors.empty());
  PlayedRun run;
  std::vector<Frame>& path = run.path;
  // Keys still held at the end of an earlier run would walk this one.
  engine::Input::Current().ReleaseAll();
  engine::Input::Current().BeginFrame();
  {
    engine::SceneManager manager(settings, 1);
    const engine::LoadResult loaded = manager.LoadNow(scene);
    EXPECT_TRUE(loaded.ok()) << loaded.Message();
    if (!loaded.ok()) return run;
    for (int frame = 1; frame <= frames; ++frame) {
      engine::Input::Current().BeginFrame();
      input.Apply(static_cast<std::uint64_t>(frame), engine::Input::Current());
      manager.Step(1.0f / 60.0f);
      const engine::GameObject* player = manager.Active()->FindByPath("Player");
      if (player == nullptr) break;
      path.push_back({player->transform().Position().x, player->transform().Position().y});
    }
    const engine::GameObject* finish = manager.Active()->FindByPath("Canvas/GameFinish");
    run.finished = finish != nullptr && finish->activeSelf();
    const nlohmann::json dump = engine::DumpScene(*manager.Active());
    for (const nlohmann::json& o : dump["objects"]) {
      if (o["path"] == "GameManager") run.counters = o["components"]["GameManager"];
    }
  }
  engine::SetActiveStore(nullptr);
  return run;
}

TEST(Lv1TiledTest, TheTiledMapPlaysBothReplaysOnTheSamePathAsTheJsonScene) {
  for (const auto& [replay, frames, finishes] :
       {std::tuple<const char*, int, bool>{"lv1_finish", 3400, true}, {"lv1_pit", 2355, false}}) {
    SCOPED_TRACE(replay);
    const PlayedRun jsonRun = Play("Lv1", replay, frames);
    const PlayedRun tiledRun = Play("Lv1Tiled", replay, frames);
    EXPECT_EQ(jsonRun.finished, finishes);
    EXPECT_EQ(tiledRun.finished, finishes);
    ASSERT_TRUE(jsonRun.counters.is_object());
    EXPECT_EQ(tiledRun.counters, jsonRun.counters);
    const std::vector<Frame>& json = jsonRun.path;
    const std::vector<Frame>& tiled = tiledRun.path;
    ASSERT_EQ(json.size(), static_cast<std::size_t>(frames));
    ASSERT_EQ(tiled.size(), json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      ASSERT_EQ(tiled[i], json[i]) << "frame " << i + 1 << ": tiled " << tiled[i].x << "," << tiled[i].y << " json "
                                   << json[i].x << "," << json[i].y;
    }
  }
}

}  // namespace
