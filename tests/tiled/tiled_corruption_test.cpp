// Damaged maps never crash or hang the loader: a fixed sweep of cut and scrambled copies of a map
// that uses most of what the reader knows. (Long random runs belong to the fuzz target.)

#include <random>

#include "tests/tiled/tiled_fixture.h"

namespace {

using tiled_testing::TiledTest;
using tiled_testing::Tmx;

const char* kRich = R"(<group id="9" name="World" offsetx="4">
  <layer id="1" name="Level" width="3" height="2"><data encoding="base64" compression="zlib">eJxjZIAAZiBmAmJGKAYAAIQACQ==</data></layer>
  <layer id="2" name="Deco" width="3" height="2" class="decoration"><data encoding="csv">4,0,0,0,2147483652,0</data></layer>
 </group>
 <objectgroup id="3" name="Things" tintcolor="#80ff0000" opacity="0.5">
  <object id="1" name="Crate" type="items/Box" x="32" y="32"><properties>
   <property name="BoxCollider2D.size" type="class" propertytype="Vec2"><properties>
    <property name="x" type="float" value="2"/></properties></property></properties><point/></object>
  <object id="2" name="Lift" type="PlatformController" x="0" y="0" rotation="30"><polyline points="0,0 32,0"/></object>
  <object id="3" name="Follow" type="CameraFollow" x="0" y="0"><properties>
   <property name="Bounds" type="object" value="4"/></properties><point/></object>
  <object id="4" name="Area" x="0" y="0" width="96" height="64"/>
  <object id="5" gid="4" x="0" y="64" width="32" height="32"/>
  <object id="6" name="Hello" x="0" y="0" width="64" height="16"><text color="#ff00ff00">hi</text></object>
 </objectgroup>)";

TEST_F(TiledTest, CutAndScrambledMapsGiveErrorsOrLoad) {
  const std::string map = Tmx(3, 2, kRich);
  {
    std::vector<std::string> errors;
    Build(WriteMap("Rich.tmx", map), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();  // the sweep starts from a good map
  }
  std::mt19937 random(18);
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = map;
    if (round % 3 == 0) {
      damaged.resize(random() % damaged.size());
    } else {
      for (int k = 0; k < 1 + round % 5; ++k) damaged[random() % damaged.size()] = static_cast<char>(random() % 128);
    }
    WriteMap("Damaged.tmx", damaged);
    engine::Scene scene("Damaged");
    const engine::LoadResult r = engine::SceneLoader::LoadScene(scene, "Damaged");
    if (r.ok()) ++loaded;
    for (const std::string& e : r.errors) EXPECT_FALSE(e.empty());
  }
  EXPECT_GT(loaded, 0);  // some scrambles hit only names or spaces
}

}  // namespace
