// Every level of the scene list played through by its own finish replay, frame by frame, the way a
// player sees it: the replay wins the level and leaves no boss placed in it standing (a flag or a
// boss that no replay reaches fails here), and while the player is alive and the level is played,
// the player stays in the camera's view and the view never leaps. A bound change, a lift or a
// spring that outruns the camera fails here, in whichever level it happens, new levels too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "game/enemies/boss.h"
#include "game/flow/game_manager.h"
#include "game/flow/global_value.h"
#include "game/player/player.h"
#include "game/ui/level.h"
#include "tests/game/flow/game_services.h"

namespace game {
namespace {

// How far the view may move in one frame on its own: well above any follow or pan speed.
constexpr float kLeap = 1.0f;
// Frames played after the replay's last input, for the level-complete screen to come.
constexpr int kSettleFrames = 900;

std::vector<std::string> Levels() {
  engine::ProjectSettings settings;
  EXPECT_EQ(engine::ProjectSettings::Load(settings), "");
  std::vector<std::string> levels;
  for (const std::string& scene : settings.scenes) {
    if (scene.rfind("Lv", 0) == 0) levels.push_back(scene);
  }
  return levels;
}

class PlayedLevels : public testing::GameServicesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayedLevels, AreWonWithEveryBossDeadAndThePlayerInAViewThatNeverLeaps) {
  const std::string& name = GetParam();
  std::string replay = name;
  std::transform(replay.begin(), replay.end(), replay.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<std::string> errors;
  const engine::ScriptedInput input =
      engine::ScriptedInput::Load(std::string(GAME_SOURCE_DIR) + "/tests/replays/" + replay + "_finish", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();

  engine::ProjectSettings settings;
  ASSERT_EQ(engine::ProjectSettings::Load(settings), "");
  if (const auto number = Level::ParseNumber(std::string_view(name).substr(2))) GlobalValue::levelChosen = *number;
  engine::SceneManager manager(settings, 1);
  ASSERT_TRUE(manager.LoadNow(name).ok());

  bool watched = false;
  engine::Vec2 lastView{};
  engine::Vec2 lastPlayer{};
  int problems = 0;
  const int frames = static_cast<int>(input.LastFrame()) + kSettleFrames;
  for (int frame = 1; frame <= frames && problems < 3; ++frame) {
    engine::Input& keys = engine::Input::Current();
    keys.BeginFrame();
    input.Apply(static_cast<std::uint64_t>(frame), keys);
    manager.Step(1.0f / 60.0f);
    engine::Scene& scene = *manager.Active();
    const engine::Camera* camera = engine::Camera::Main(scene);
    const Player* player = scene.FindFirst<Player>();
    const bool playing = GameManager::Instance != nullptr && GameManager::Instance->State == GameState::Playing &&
                         camera != nullptr && player != nullptr && player->Health() > 0;
    if (!playing) {
      watched = false;
      continue;
    }
    const engine::WorldRect view = camera->ViewRect();
    const engine::Vec3 at = player->gameObject().transform().Position();
    const engine::Vec2 feet{at.x, at.y};
    const engine::Vec2 centre = view.Center();
    const bool inView = feet.x >= view.min.x && feet.x <= view.max.x && feet.y >= view.min.y && feet.y <= view.max.y;
    if (!inView) {
      ADD_FAILURE() << name << " frame " << frame << ": the player at (" << feet.x << ", " << feet.y
                    << ") is out of the view (" << view.min.x << ".." << view.max.x << ", " << view.min.y << ".."
                    << view.max.y << ")";
      ++problems;
    }
    // A teleport or a respawn moves the player as far in one frame; the view may follow it there.
    const float viewStep = std::hypot(centre.x - lastView.x, centre.y - lastView.y);
    const float playerStep = std::hypot(feet.x - lastPlayer.x, feet.y - lastPlayer.y);
    if (watched && viewStep > kLeap && playerStep < viewStep) {
      ADD_FAILURE() << name << " frame " << frame << ": the view leapt " << viewStep << " units";
      ++problems;
    }
    watched = true;
    lastView = centre;
    lastPlayer = feet;
  }
  EXPECT_EQ(GameManager::Instance != nullptr ? GameManager::Instance->State : GameState::Menu, GameState::Success);
  std::vector<Boss*> bosses;
  manager.Active()->FindAll(bosses, true);
  for (const Boss* boss : bosses) EXPECT_TRUE(boss->isDead()) << boss->gameObject().Path() << " is left standing";
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayedLevels, ::testing::ValuesIn(Levels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace game
