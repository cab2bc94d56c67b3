// --watch: a saved map is loaded again within a second, with the player where it stood.

#include <sys/stat.h>

#include "engine/core/game_object.h"
#include "engine/scene/level_watch.h"
#include "engine/scene/project_settings.h"
#include "tests/tiled/tiled_fixture.h"

namespace {

using tiled_testing::TiledTest;
using tiled_testing::Tmx;

std::string Level(const std::string& extra) {
  return Tmx(8, 4, R"(<objectgroup id="1" name="Things">
    <object id="1" name="Player" x="32" y="96"><properties><property name="tag" value="Player"/></properties><point/></object>)" +
                       extra + "</objectgroup>");
}

TEST_F(TiledTest, ASavedMapIsLoadedAgainWithThePlayerWhereItStood) {
  const std::string path = WriteMap("Watched.tmx", Level(""));
  engine::SceneManager manager(engine::ProjectSettings{}, 1);
  ASSERT_TRUE(manager.LoadNow("Watched").ok());
  engine::LevelWatch watch(manager);
  engine::GameObject* player = manager.Active()->FindByPath("Player");
  player->transform().SetPosition({5.5f, 2.25f, 0.0f});
  player->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});

  // Nothing changed: the level runs on.
  for (int i = 0; i < 60; ++i) EXPECT_FALSE(watch.Step());
  EXPECT_EQ(manager.Active()->FindByPath("Sign"), nullptr);

  WriteMap("Watched.tmx", Level(R"(<object id="2" name="Sign" x="96" y="96"><point/></object>)"));
  int frames = 0;
  while (!watch.Step() && frames < 60) ++frames;
  EXPECT_LT(frames, engine::LevelWatch::kFramesBetweenLooks);  // well within a second
  ASSERT_NE(manager.Active()->FindByPath("Sign"), nullptr);
  const engine::GameObject* again = manager.Active()->FindByPath("Player");
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->transform().Position().x, 5.5f);
  EXPECT_FLOAT_EQ(again->transform().Position().y, 2.25f);
  EXPECT_FLOAT_EQ(again->transform().LocalScale().x, -1.0f);

  // A save that breaks the map keeps the level running and says why.
  WriteMap("Watched.tmx", "<map orientation=\"hexagonal\"/>");
  frames = 0;
  while (!watch.Step() && frames < 60) ++frames;
  EXPECT_NE(manager.Active()->FindByPath("Sign"), nullptr);
  EXPECT_NE(manager.LastError().find("hexagonal"), std::string::npos) << manager.LastError();
}

}  // namespace
