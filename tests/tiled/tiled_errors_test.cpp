// Malformed maps give clear errors naming the file and the place, never a crash.

#include <unistd.h>

#include "tests/tiled/tiled_fixture.h"

namespace {

using tiled_testing::TiledTest;
using tiled_testing::Tmx;

// A CSV tile layer whose stated size is independent of its data, so a case can make the two
// disagree: Csv("1") claims 2 x 1 tiles but holds one gid.
std::string Csv(const std::string& data, int w = 2, int h = 1) {
  return R"(<layer id="1" name="Level" width=")" + std::to_string(w) + R"(" height=")" + std::to_string(h) +
         R"("><data encoding="csv">)" + data + "</data></layer>";
}

// Only the first error of a map is compared, and only in part; errors after it are not looked at.
TEST_F(TiledTest, MalformedMapsGiveClearErrors) {
  // This tileset is well formed and lies beside the assets folder, so a refusal must come from
  // where it is, not from what it holds.
  Write("outside.tsx", tiled_testing::kTileset);
  // The two templates use each other, so a reader that followed them without keeping track would
  // never end.
  Write("assets/tiled/a.tx", R"(<template><object template="b.tx"/></template>)");
  Write("assets/tiled/b.tx", R"(<template><object template="a.tx"/></template>)");
  // The link itself sits inside the assets, so comparing path texts is not enough to refuse it;
  // the link has to be followed.
  ASSERT_EQ(::symlink((dir_.path() + "/outside.tsx").c_str(), (root_ + "/tilesets/link.tsx").c_str()), 0);
  // The same tileset line that Tmx puts in by default; cases that leave the argument out get it as
  // well.
  const std::string ts = R"(<tileset firstgid="1" source="../tilesets/tiles.tsx"/>)";
  // The order counts: a case's index becomes its file name, and some expected texts hold it. The
  // isometric map is the tenth case, hence M9.tmx, so a new case belongs at the end. In the first
  // case the tileset starts at gid 1 and has 4 tiles, so gids 1 to 4 exist and 9 belongs to
  // nothing.
  const struct {
    const char* what;
    std::string map;
    std::string error;  // a part of the first error
  } cases[] = {
      {"bad gid", Tmx(2, 1, Csv("1,9")), "assets/scenes/M0.tmx: layer 'Level', tile at 1,0: gid 9 belongs to no tileset"},
      {"missing tileset", Tmx(2, 1, Csv("1,1"), R"(<tileset firstgid="1" source="../tilesets/none.tsx"/>)"),
       "assets/scenes/M1.tmx: tileset at gid 1: tileset '../tilesets/none.tsx' cannot be found"},
      {"broken base64", Tmx(2, 1, R"(<layer id="1" name="Level" width="2" height="1"><data encoding="base64">AQAA*AAA</data></layer>)", ts),
       "layer 'Level': base64 data holds '*', which is not base64"},
      {"broken zlib",
       Tmx(2, 1, R"(<layer id="1" name="Level" width="2" height="1"><data encoding="base64" compression="zlib">AAAAAAAAAAA=</data></layer>)", ts),
       "layer 'Level': compressed data is broken"},
      {"short data", Tmx(2, 1, Csv("1")), "layer 'Level': CSV data has 1 gids, the layer needs 2"},
      {"unknown compression",
       Tmx(2, 1, R"(<layer id="1" name="Level" width="2" height="1"><data encoding="base64" compression="lzma">AAAA</data></layer>)", ts),
       "unknown compression 'lzma'"},
      {"template loop", Tmx(2, 1, R"(<objectgroup id="1" name="Things"><object id="3" template="../tiled/a.tx"/></objectgroup>)", ts),
       "template loop: assets/tiled/a.tx -> assets/tiled/b.tx -> assets/tiled/a.tx"},
      {"path out of assets", Tmx(2, 1, Csv("1,1"), R"(<tileset firstgid="1" source="../../outside.tsx"/>)"),
       "tileset '../../outside.tsx' leads outside the assets folder"},
      {"link out of assets", Tmx(2, 1, Csv("1,1"), R"(<tileset firstgid="1" source="../tilesets/link.tsx"/>)"),
       "tileset '../tilesets/link.tsx' leads outside the assets folder"},
      {"isometric", R"(<map orientation="isometric" width="2" height="1" tilewidth="32" tileheight="16"/>)",
       "assets/scenes/M9.tmx: the map is isometric; only orthogonal maps can be played"},
      {"not xml", "<map orientation=\"orthogonal\"", "assets/scenes/M10.tmx: byte"},
      {"not a number", Tmx(2, 1, R"(<objectgroup id="1" name="Things"><object id="1" x="left" y="0"/></objectgroup>)", ts),
       "layer 'Things', object 1: x is 'left', not a number"},
      {"dangling reference",
       Tmx(2, 1, R"(<objectgroup id="1" name="Things"><object id="1" type="CameraFollow" x="0" y="0">
         <properties><property name="Bounds" type="object" value="42"/></properties><point/></object></objectgroup>)", ts),
       "layer 'Things', object 1, property 'Bounds': points at object 42, which the map does not hold"},
      {"bad property", Tmx(2, 1, R"(<objectgroup id="1" name="Things"><object id="1" x="0" y="0">
         <properties><property name="count" type="int" value="many"/></properties><point/></object></objectgroup>)", ts),
       "layer 'Things', object 1, property 'count': 'many' is not a whole number"},
      {"twice the same id", Tmx(2, 1, R"(<objectgroup id="1" name="Things"><object id="5" x="0" y="0"/><object id="5" x="1" y="0"/>
         </objectgroup>)", ts),
       "layer 'Things', object 5: object id 5 is used twice in the map"},
      {"far away", Tmx(2, 1, R"(<objectgroup id="1" name="Things"><object id="1" x="1e300" y="0"/></objectgroup>)", ts),
       "layer 'Things', object 1: position or size out of range"},
      {"huge layer", Tmx(2, 1, R"(<layer id="1" name="Level" width="100000" height="100000"><data encoding="csv">1</data></layer>)", ts),
       "layer 'Level': size 100000 x 100000 is out of range"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteMap("M" + std::to_string(n++) + ".tmx", c.map);
    std::vector<std::string> errors;
    // Reading and conversion both report into errors, so a case may fail in either step; the
    // document is not needed.
    Build(path, errors);
    // Must be fatal, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
  }
}

TEST_F(TiledTest, WrongFieldValuesAreNamedByLayerObjectAndProperty) {
  // The property states no type, which in Tiled's format makes it a string, so the message shows
  // the value in quotes. The map has no tile layer and therefore passes no tileset.
  WriteMap("Bad.tmx", Tmx(2, 1, R"(<objectgroup id="4" name="Things">
    <object id="9" type="items/Box" x="0" y="0"><properties>
     <property name="BoxCollider2D.size" value="big"/></properties><point/></object></objectgroup>)", ""));
  engine::Scene scene("Bad");
  const engine::LoadResult r = engine::SceneLoader::LoadScene(scene, "Bad");
  ASSERT_FALSE(r.ok());
  // The whole message is compared here, so a change of its wording or of the allowed range has to
  // be made here too.
  EXPECT_EQ(r.errors.front(), "assets/scenes/Bad.tmx: layer 'Things', object 9, property 'BoxCollider2D.size': expected [x, y] (each number from -1000000 to 1000000), got \"big\"");
}

TEST_F(TiledTest, AMapFoundBySceneNameMustLieInsideTheAssets) {
  // A valid map, so that its place is the one reason to refuse it.
  Write("elsewhere.tmx", Tmx(1, 1, ""));
  // Writing this map also creates the scenes folder, which SetUp does not make; without it the
  // symlink call below would fail.
  WriteMap("Here.tmx", Tmx(1, 1, ""));
  ASSERT_EQ(::symlink((dir_.path() + "/elsewhere.tmx").c_str(), (root_ + "/scenes/Away.tmx").c_str()), 0);
  engine::Scene scene("Away");
  const engine::LoadResult r = engine::SceneLoader::LoadScene(scene, "Away");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.Message().find("the map leads outside the assets folder"), std::string::npos) << r.Message();
}

}  // namespace
