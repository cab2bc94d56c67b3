// Object layers of Tiled maps become scene objects: templates and component types from the class,
// properties as fields and references, rectangles as areas, polylines as waypoints, tile objects
// as sprites; a default camera when the map has none.

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/motion/platform_controller.h"
#include "tests/tiled/tiled_fixture.h"

namespace {

using nlohmann::json;
using tiled_testing::TiledTest;
using tiled_testing::Tmx;

// A 10 x 4 map (320 x 128 px): world y = (128 - py) / 32.
const char* kObjects = R"(<objectgroup id="1" name="Things">
  <object id="1" name="Crate" type="items/Box" x="64" y="96">
   <properties><property name="BoxCollider2D.isTrigger" type="bool" value="false"/></properties>
   <point/>
  </object>
  <object id="2" name="Area" x="32" y="0" width="64" height="32"/>
  <object id="3" name="Lift" type="PlatformController" x="160" y="64">
   <properties><property name="speed" type="float" value="2.5"/></properties>
   <polyline points="0,0 64,0 64,-32"/>
  </object>
  <object id="4" name="Follow" type="CameraFollow" x="0" y="0">
   <properties><property name="Bounds" type="object" value="2"/></properties>
   <point/>
  </object>
  <object id="5" name="Flower" gid="4" x="0" y="128" width="64" height="32"/>
  <object id="6" type="Dragon" x="0" y="0"><point/></object>
  <object id="7" name="Flower" gid="2147483652" x="96" y="128" width="32" height="32"/>
  <object id="8" name="Pool" x="0" y="128"><polygon points="0,0 64,0 32,-32"/></object>
  <object id="9" name="Ledge" type="EdgeCollider2D" x="0" y="128"><polyline points="0,0 32,-32"/></object>
  <object id="11" name="Saw" type="devices/Saw" x="32" y="32"><polyline points="0,0 0,64"/></object>
  <object id="10" name="Sign" x="0" y="0" width="64" height="32">
   <text pixelsize="16" color="#ff00ff00" halign="center">Jump!</text></object>
 </objectgroup>)";

// Checks the converted document object by object, then loads a scene from the same file to show
// that the components accept those values.
TEST_F(TiledTest, ObjectsBecomeSceneObjectsOfTheirClass) {
  // The template has to exist before the conversion: a class that matches neither a template nor a
  // component leaves its object plain, as Dragon shows below.
  Write("assets/templates/devices/Saw.json", R"({ "object": { "name": "Saw",
      "components": [ { "type": "SimplePathedMoving", "speed": 3 } ] } })");
  engine::LogCapture log;
  std::vector<std::string> errors;
  const auto doc = Build(WriteMap("Things.tmx", Tmx(10, 4, kObjects)), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();

  const json crate = ObjectNamed(doc, "Crate");
  EXPECT_EQ(crate["template"], "items/Box");
  // Pixel (64, 96) gives x = 64 / 32 = 2 and y = (128 - 96) / 32 = 1; the z of 2 stands in
  // Box.json.
  EXPECT_EQ(crate["transform"]["position"], json({2.0, 1.0, 2.0}));  // the template's depth stays
  // Box.json says true, and the map's property wins; its name gives the component before the dot
  // and the field after it.
  EXPECT_EQ(ComponentOf(crate, "BoxCollider2D")["isTrigger"], false);

  const json area = ObjectNamed(doc, "Area");  // a plain rectangle is a trigger area of its size
  // A rectangle's x and y are its top-left corner, while a scene object stands at its centre:
  // pixel (32 + 32, 0 + 16) = (64, 16) gives (2, 3.5).
  EXPECT_EQ(area["transform"]["position"], json({2.0, 3.5}));
  EXPECT_EQ(area["layer"], "Trigger");
  EXPECT_EQ(ComponentOf(area, "BoxCollider2D"), json({{"type", "BoxCollider2D"}, {"size", {2.0, 1.0}}, {"isTrigger", true}}));

  const json lift = ObjectNamed(doc, "Lift");
  const json platform = ComponentOf(lift, "PlatformController");
  // The property name has no component prefix, so it goes to the component that the class names.
  EXPECT_EQ(platform["speed"], 2.5);
  // Waypoints are relative to the object, so they are scaled but not moved, and y changes sign:
  // (64, -32) px becomes (2, 1).
  EXPECT_EQ(platform["localWaypoints"], json({{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {2.0, 1.0, 0.0}}));

  // A template's path mover takes a polyline of its class too.
  EXPECT_EQ(ComponentOf(ObjectNamed(doc, "Saw"), "SimplePathedMoving")["localWaypoints"], json({{0.0, 0.0, 0.0}, {0.0, -2.0, 0.0}}));

  // The map refers to object id 2; the document refers to it by name.
  EXPECT_EQ(ComponentOf(ObjectNamed(doc, "Follow"), "CameraFollow")["Bounds"], "Area");

  // A tile object stands at its picture's pivot (the flower's foot), scaled to the drawn size.
  const json flower = ObjectNamed(doc, "Flower");
  // Without a stated alignment x and y are the picture's bottom-left corner. The flower is drawn
  // 64 px wide, so the middle of its bottom edge is pixel (32, 128), which gives (1, 0).
  EXPECT_EQ(flower["transform"]["position"], json({1.0, 0.0}));
  // Drawn size over tile size: 64 / 32 = 2 and 32 / 32 = 1.
  EXPECT_EQ(flower["transform"]["scale"], json({2.0, 1.0}));
  // Gid 4 less the first gid 1 is tile 3, the fourth column of the sheet, whose frame is named
  // flower.
  EXPECT_EQ(ComponentOf(flower, "SpriteRenderer")["sprite"], "flower");
  // Gid 2147483652 is 2^31 + 4: the top bit is Tiled's horizontal flip flag and the rest is the
  // flower's gid. As the name is already taken, the object's id is added to it.
  const json mirrored = ObjectNamed(doc, "Flower_7");  // names stay unique for references
  EXPECT_EQ(ComponentOf(mirrored, "SpriteRenderer")["flipX"], true);

  // A plain polygon is an area of its shape; a polyline of an edge class is its chain.
  const json pool = ObjectNamed(doc, "Pool");
  // Pixel y grows downwards, so the tip at (32, -32) lies above the base and becomes (1, 1).
  EXPECT_EQ(ComponentOf(pool, "PolygonCollider2D"),
            json({{"type", "PolygonCollider2D"}, {"points", {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {1.0, 1.0, 0.0}}}, {"isTrigger", true}}));
  EXPECT_EQ(pool["layer"], "Trigger");
  // The class already says what the line is for, so its points fill the collider and not
  // localWaypoints.
  EXPECT_EQ(ComponentOf(ObjectNamed(doc, "Ledge"), "EdgeCollider2D")["points"], json({{0.0, 0.0, 0.0}, {1.0, 1.0, 0.0}}));

  // A text object writes its text in the world, in its box.
  const json sign = ObjectNamed(doc, "Sign");
  // The centre of the 64 x 32 px box at the map's top-left corner: pixel (32, 16) gives (1, 3.5).
  EXPECT_EQ(sign["transform"]["position"], json({1.0, 3.5}));
  // The text size is 16 / 32 = 0.5 units. Tiled writes colours with alpha first, so #ff00ff00 is
  // opaque green, while the document puts alpha last.
  EXPECT_EQ(ComponentOf(sign, "TextRenderer"), json({{"type", "TextRenderer"}, {"text", "Jump!"}, {"size", 0.5}, {"box", {2.0, 1.0}},
                                                     {"alignment", "Center"}, {"color", {0.0, 1.0, 0.0, 1.0}}}));

  // An object without a name is called by its class and id. An unknown class is a warning, not an
  // error, so the object is still there.
  EXPECT_TRUE(ObjectNamed(doc, "Dragon6").is_object());
  // Fatal, because the next check reads the first warning; the exact count also shows that the
  // other objects convert without one.
  ASSERT_EQ(doc.warnings.size(), 1u);
  EXPECT_EQ(doc.warnings[0], "assets/scenes/Things.tmx: layer 'Things', object 6: class 'Dragon' is neither a template "
                             "nor a component type; the object is left plain");

  // And the scene builds from it.
  engine::Scene scene("Things");
  // The scene is found by name, so this reads the map file again instead of using doc.
  const engine::LoadResult loaded = engine::SceneLoader::LoadScene(scene, "Things");
  ASSERT_TRUE(loaded.ok()) << loaded.Message();
  const auto* lifted = scene.FindByPath("Lift")->GetComponent<game::PlatformController>();
  ASSERT_NE(lifted, nullptr);
  EXPECT_EQ(lifted->localWaypoints.size(), 3u);
  EXPECT_FLOAT_EQ(scene.FindByPath("Area")->GetComponent<engine::BoxCollider2D>()->size.x, 2.0f);
  EXPECT_TRUE(scene.FindByPath("Flower")->GetComponent<engine::SpriteRenderer>() != nullptr);
}

TEST_F(TiledTest, TileObjectsStandWhereTheirTilesetAlignsThem) {
  // The object's point is pixel (64, 64) of a 128 px high map, which is (2, 2), and the alignment
  // says which part of the 32 px picture lies there. With bottomleft the foot is half a tile to
  // the right, at (2.5, 2). With center it is half a tile below, at (2, 1.5). With topright the
  // picture hangs down to the left, so the foot is at (1.5, 1). An empty alignment counts as
  // bottomleft on an orthogonal map.
  const struct {
    const char* alignment;
    double x, y;  // where the flower's foot lands
  } cases[] = {{"", 2.5, 2.0}, {"bottomleft", 2.5, 2.0}, {"center", 2.0, 1.5}, {"topright", 1.5, 1.0}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    // The flower's pivot is its foot: the middle of its bottom edge.
    const std::string tileset = R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4" columns="4"
        objectalignment=")" + std::string(c.alignment) + R"("><image source="../sprites/tiles.png" width="128" height="32"/></tileset>)";
    const std::string body = R"(<objectgroup id="1" name="Things"><object id="1" name="Flower" gid="4" x="64" y="64" width="32" height="32"/>
        </objectgroup>)";
    std::vector<std::string> errors;
    const auto doc = Build(WriteMap("Align" + std::to_string(n++) + ".tmx", Tmx(4, 4, body, tileset)), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(ObjectNamed(doc, "Flower")["transform"]["position"], json({c.x, c.y}));
  }
}

TEST_F(TiledTest, ATileObjectOfATemplateTileBuildsThatTemplate) {
  // The template is named by a property of tile 3, which gid 4 selects; the object itself has no
  // class.
  const std::string tileset = R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4" columns="4">
      <image source="../sprites/tiles.png" width="128" height="32"/>
      <tile id="3"><properties><property name="template" value="items/Box"/></properties></tile></tileset>)";
  const std::string body = R"(<objectgroup id="1" name="Things"><object id="1" name="Box" gid="4" x="0" y="64" width="32" height="32"/>
      </objectgroup>)";
  std::vector<std::string> errors;
  const auto doc = Build(WriteMap("Boxes.tmx", Tmx(4, 2, body, tileset)), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const json box = ObjectNamed(doc, "Box");
  EXPECT_EQ(box["template"], "items/Box");
  // The picture covers pixels 0 to 32 across and its foot is on the bottom edge of the 64 px high
  // map: pixel (16, 64) gives (0.5, 0).
  EXPECT_EQ(box["transform"]["position"], json({0.5, 0.0, 2.0}));  // at the picture's pivot, the template's depth
  // ComponentOf returns a JSON null when the object lacks the component.
  EXPECT_TRUE(ComponentOf(box, "SpriteRenderer").is_null());       // the template shows itself
}

TEST_F(TiledTest, AMapWithoutACameraIsShownFromItsTopLeftCorner) {
  // The last case has no camera class: its Camera.orthographicSize property alone makes Eye a
  // camera, so no default one may be added.
  const struct {
    const char* body;
    bool defaultCamera;
  } cases[] = {
      {R"(<objectgroup id="1" name="Things"/>)", true},
      {R"(<objectgroup id="1" name="Things"><object id="1" name="Eye" type="Camera" x="0" y="0"><point/></object></objectgroup>)", false},
      {R"(<objectgroup id="1" name="Things"><object id="1" name="Eye" x="0" y="0">
           <properties><property name="Camera.orthographicSize" type="float" value="4"/></properties><point/></object></objectgroup>)", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    std::vector<std::string> errors;
    const auto doc = Build(WriteMap("Cam" + std::to_string(n++) + ".tmx", Tmx(40, 20, c.body, "", R"(backgroundcolor="#336699")")), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Null when the map brings its own camera, since that one is named Eye.
    const json camera = ObjectNamed(doc, "MainCamera");
    EXPECT_EQ(camera.is_object(), c.defaultCamera);
    if (camera.is_object()) {
      // Half height 8 and the screen's 16:9: the view's top-left corner is the map's (0, 20).
      const json p = camera["transform"]["position"];
      // The half width is 8 * 16 / 9, about 14.22, so a camera at that x has its left edge at 0.
      // The division is not exact, hence the tolerance.
      EXPECT_NEAR(p[0].get<double>(), 8 * 16.0 / 9.0, 1e-9);
      // The map is 20 units high, and 20 - 8 = 12 puts the top edge of the view on the top of the
      // map.
      EXPECT_NEAR(p[1].get<double>(), 12.0, 1e-9);
      EXPECT_EQ(camera["tag"], "MainCamera");
    }
    // The map's background colour goes to whichever camera shows it.
    const json eye = camera.is_object() ? camera : ObjectNamed(doc, "Eye");
    // A colour of six digits is opaque, so ff is added as its alpha at the end.
    EXPECT_EQ(ComponentOf(eye, "Camera")["backgroundColor"], "#336699ff");
  }
}

TEST_F(TiledTest, ObjectTemplatesOfTheEditorGiveDefaultsThatTheMapOverrides) {
  // Defaults come in layers here: Box.json, then this editor template, then the map's object, with
  // the later one winning.
  Write("assets/tiled/crate.tx", R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <object name="Crate" type="items/Box" width="64" height="32">
  <properties><property name="BoxCollider2D.isTrigger" type="bool" value="false"/>
   <property name="tag" value="Crate"/></properties>
 </object>
</template>)");
  // The same kind of template in Tiled's JSON form, so both readers must fill in missing values
  // alike.
  Write("assets/tiled/crate.tj", R"({ "type": "template", "object": { "name": "JsonCrate", "type": "items/Box",
      "width": 32, "height": 64, "properties": [ { "name": "tag", "type": "string", "value": "Crate" } ] } })");
  // The objects leave out class, name or size where the template should supply them; Big replaces
  // the name, the width and one property.
  const std::string body = R"(<objectgroup id="1" name="Things">
    <object id="3" template="../tiled/crate.tj" x="64" y="0"/>
    <object id="1" template="../tiled/crate.tx" x="0" y="0"/>
    <object id="2" template="../tiled/crate.tx" name="Big" x="0" y="32" width="128">
     <properties><property name="tag" value="BigCrate"/></properties>
    </object></objectgroup>)";
  std::vector<std::string> errors;
  const auto doc = Build(WriteMap("Tx.tmx", Tmx(8, 4, body)), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const json crate = ObjectNamed(doc, "Crate");
  EXPECT_EQ(crate["tag"], "Crate");
  // The template's 64 x 32 px become 2 x 1 units and replace the [1, 1] of Box.json.
  EXPECT_EQ(ComponentOf(crate, "BoxCollider2D")["size"], json({2.0, 1.0}));
  EXPECT_EQ(ComponentOf(crate, "BoxCollider2D")["isTrigger"], false);
  const json big = ObjectNamed(doc, "Big");
  EXPECT_EQ(big["tag"], "BigCrate");
  // The width is the map's, 128 / 32 = 4; the height was not given, so it stays the template's, 32
  // / 32 = 1.
  EXPECT_EQ(ComponentOf(big, "BoxCollider2D")["size"], json({4.0, 1.0}));
  const json fromJson = ObjectNamed(doc, "JsonCrate");
  EXPECT_EQ(fromJson["tag"], "Crate");
  // 32 x 64 px from the JSON template.
  EXPECT_EQ(ComponentOf(fromJson, "BoxCollider2D")["size"], json({1.0, 2.0}));
}

TEST_F(TiledTest, ALevelMayNameAMapAsItsNextLevel) {
  // Builds a map whose one object is a LevelManager with the given nextLevel.
  const auto level = [](const char* next) {
    return Tmx(2, 1, std::string(R"(<objectgroup id="1" name="Managers"><object id="1" type="LevelManager" x="0" y="0">
      <properties><property name="nextLevel" value=")") + next + R"("/></properties><point/></object></objectgroup>)", "");
  };
  WriteMap("Second.tmx", level(""));
  // Second exists only as a .tmx map, so loading First shows that the lookup of a next level
  // accepts maps.
  WriteMap("First.tmx", level("Second"));
  // The map is well formed; the next level it names is what cannot be found.
  WriteMap("Lost.tmx", level("Nowhere"));
  engine::Scene first("First");
  const engine::LoadResult ok = engine::SceneLoader::LoadScene(first, "First");
  EXPECT_TRUE(ok.ok()) << ok.Message();
  engine::Scene lost("Lost");
  const engine::LoadResult bad = engine::SceneLoader::LoadScene(lost, "Lost");
  ASSERT_FALSE(bad.ok());
  // The place and the reason are searched for separately, so the text between them may change.
  EXPECT_NE(bad.errors.front().find("layer 'Managers', object 1"), std::string::npos) << bad.errors.front();
  EXPECT_NE(bad.errors.front().find("there is no scene 'Nowhere'"), std::string::npos) << bad.errors.front();
}

}  // namespace
