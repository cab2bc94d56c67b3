// Tile layers of Tiled maps: every data form Tiled writes, the collision kinds and the flip bits.

#include <zlib.h>
#include <zstd.h>

#include "tests/tiled/tiled_fixture.h"

namespace {

using nlohmann::json;
using tiled_testing::TiledTest;
using tiled_testing::Tmx;

// The 3 x 2 layer every form below holds: ground, nothing, plank / slope, ground, ground.
const std::vector<std::uint32_t> kGids = {1, 0, 3, 2, 1, 1};

// Writes each gid as four bytes, lowest byte first, the layout of Tiled's binary layer data: 3
// becomes 03 00 00 00. kGids gives 24 bytes, which go to Base64 as they are or through Deflate or
// Zstd first.
std::string Bytes(const std::vector<std::uint32_t>& gids) {
  std::string out;
  for (std::uint32_t g : gids) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((g >> (8 * i)) & 0xff);
  }
  return out;
}

// Encodes whole groups of three bytes, then a tail of one or two with = padding. The 24 plain
// bytes become 32 characters without padding, but a compressed stream can have a length that needs
// either tail.
std::string Base64(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // The bound is written as a sum because size() is unsigned: size() - 2 would wrap around for
  // input shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                            static_cast<unsigned char>(bytes[i + 2]);
    // Highest six bits first. For the bytes 01 00 00, v is 0x010000 and the indexes are 0, 16, 0,
    // 0, which gives AQAA.
    for (int k = 3; k >= 0; --k) out += abc[(v >> (6 * k)) & 63];
  }
  // Here i stands on the first byte not yet encoded. A lone byte fills one character and two bits
  // of the next: 01 gives the indexes 0 and 16, so AQ==. With nothing left over, neither branch
  // runs.
  if (i + 1 == bytes.size()) {
    const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    out += std::string{abc[v >> 18], abc[(v >> 12) & 63]} + "==";
  } else if (i + 2 == bytes.size()) {
    const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += std::string{abc[v >> 18], abc[(v >> 12) & 63], abc[(v >> 6) & 63]} + "=";
  }
  return out;
}

// windowBits 15 writes a zlib stream, 31 a gzip one.
std::string Deflate(const std::string& bytes, int windowBits) {
  // Zeroed allocator fields make zlib use its default allocation functions.
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound depends on the settings of the stream, so it comes after deflateInit2. The buffer
  // has to hold the whole result, because deflate is called just once, with Z_FINISH.
  std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Cuts the buffer to the bytes really written; the zeros behind them would otherwise be encoded
  // as part of the stream.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Zstd(const std::string& bytes) {
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  // The arguments are evaluated and the data compressed while out still has its full bound; only
  // then does resize shrink it to the returned length.
  out.resize(ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3));
  return out;
}

// The layer's id, name and size stay fixed, so cases differ only in their data. The caller passes
// the complete data element, since its attributes name the encoding and compression.
std::string Layer(const std::string& data) { return R"(<layer id="1" name="Level" width="3" height="2">)" + data + "</layer>"; }

// JSON counterpart of Tmx for a 3 x 2 map. Both arguments are complete JSON objects. The default
// tileset is the XML one, so a JSON map also gets tested with a .tsx file.
std::string Tmj(const std::string& layer, const std::string& tileset = R"({ "firstgid": 1, "source": "../tilesets/tiles.tsx" })") {
  return R"({ "type": "map", "orientation": "orthogonal", "width": 3, "height": 2, "tilewidth": 32, "tileheight": 32,
    "infinite": false, "tilesets": [ )" + tileset + R"( ], "layers": [ )" + layer + " ] }";
}

// The first case is checked field by field and then becomes the reference; each later one must
// give an equal Level object. A new data form therefore needs only a new row, placed after the csv
// one.
TEST_F(TiledTest, EveryTileDataFormBuildsTheSameGrid) {
  const std::string bytes = Bytes(kGids);
  // The same tileset as JSON, in a file and embedded.
  const std::string tilesetJson = R"("name": "tiles", "tilewidth": 32, "tileheight": 32, "tilecount": 4, "columns": 4,
      "image": "../sprites/tiles.png", "imagewidth": 128, "imageheight": 32,
      "tiles": [ { "id": 0, "type": "solid" }, { "id": 1, "type": "slope_up" }, { "id": 2, "class": "through" } ])";
  // tilesetJson is a bare member list without braces, so the same text can follow "type" in this
  // file and "firstgid" in the embedded case.
  Write("assets/tilesets/tiles.tsj", "{ \"type\": \"tileset\", " + tilesetJson + " }");
  const std::string listLayer = R"({ "type": "tilelayer", "id": 1, "name": "Level", "width": 3, "height": 2, "data": [1, 0, 3, 2, 1, 1] })";
  // Each case writes a file of its own. The line break inside the csv numbers and the white space
  // around the plain base64 text are part of the test: neither may change the grid.
  const struct {
    const char* form;
    std::string file;
    std::string text;
  } cases[] = {
      {"csv", "A.tmx", Tmx(3, 2, Layer(R"(<data encoding="csv">1,0,3,
2,1,1</data>)"))},
      {"base64", "B.tmx", Tmx(3, 2, Layer(R"(<data encoding="base64">
   )" + Base64(bytes) + "\n  </data>"))},
      {"zlib", "C.tmx", Tmx(3, 2, Layer(R"(<data encoding="base64" compression="zlib">)" + Base64(Deflate(bytes, 15)) + "</data>"))},
      {"gzip", "D.tmx", Tmx(3, 2, Layer(R"(<data encoding="base64" compression="gzip">)" + Base64(Deflate(bytes, 31)) + "</data>"))},
      {"zstd", "E.tmx", Tmx(3, 2, Layer(R"(<data encoding="base64" compression="zstd">)" + Base64(Zstd(bytes)) + "</data>"))},
      {"xml tiles", "F.tmx",
       Tmx(3, 2, Layer(R"(<data><tile gid="1"/><tile/><tile gid="3"/><tile gid="2"/><tile gid="1"/><tile gid="1"/></data>)"))},
      {"infinite chunks", "G.tmx",
       Tmx(3, 2, R"(<layer id="1" name="Level" width="3" height="2"><data encoding="csv">
          <chunk x="0" y="0" width="3" height="1">1,0,3</chunk><chunk x="0" y="1" width="3" height="1">2,1,1</chunk>
          </data></layer>)", R"(<tileset firstgid="1" source="../tilesets/tiles.tsx"/>)", R"(infinite="1")")},
      {"tmj list", "H.tmj", Tmj(listLayer)},
      {"tsj tileset", "H2.tmj", Tmj(listLayer, R"({ "firstgid": 1, "source": "../tilesets/tiles.tsj" })")},
      {"embedded tileset", "H3.tmj", Tmj(listLayer, "{ \"firstgid\": 1, " + tilesetJson + " }")},
      {"tmj zstd", "I.tmj",
       Tmj(R"({ "type": "tilelayer", "id": 1, "name": "Level", "width": 3, "height": 2, "encoding": "base64",
                "compression": "zstd", "data": ")" + Base64(Zstd(bytes)) + R"(" })")},
      {"tmj gzip chunks", "J.tmj",
       Tmj(R"({ "type": "tilelayer", "id": 1, "name": "Level", "encoding": "base64", "compression": "gzip", "chunks": [
                { "x": 0, "y": 0, "width": 3, "height": 2, "data": ")" + Base64(Deflate(bytes, 31)) + R"(" } ] })")},
  };
  // A default json value is null, which marks that no reference has been stored yet.
  json expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    std::vector<std::string> errors;
    const auto doc = Build(WriteMap(c.file, c.text), errors);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const json level = ObjectNamed(doc, "Level");
    ASSERT_TRUE(level.is_object());
    if (expected.is_null()) {
      expected = level;
      const json grid = ComponentOf(level, "TileMap");
      // Legend characters are handed out from ! upwards in order of first use, reading the top row
      // first, not by gid. Gid 1 gets !, then 3 gets the quote mark, then 2 gets #; gid 0 is a
      // space.
      EXPECT_EQ(grid["rows"], json({"! \"", "#!!"}));
      EXPECT_EQ(grid["legend"], json({"! solid layer=Ground sprite=ground", "\" through tag=Through layer=Platform sprite=plank",
                                      "# slope_up layer=Ground sprite=slope"}));
      // Tiles of 32 pixels are one unit wide, the scale behind the positions in the tests below.
      EXPECT_EQ(grid["tileSize"], 1.0);
      EXPECT_FALSE(level.contains("transform"));  // the map's bottom-left corner is the origin
    }
    EXPECT_EQ(level, expected);
  }
}

// Each map has one cell showing tile 0. The kind can come from the tile's type, class or kind
// property. Without these the layer's class decides, and without that the tile is solid. The tile
// wins over the layer, as Through on a decoration layer shows, and case does not matter. A
// template replaces the whole entry, and the unknown kind lava ends as decoration without raising
// an error.
TEST_F(TiledTest, TileClassesAndPropertiesGiveTheCollisionKinds) {
  const struct {
    const char* tile;      // the <tile> element of tile 0
    const char* layerClass;
    const char* legend;    // the grid's legend entry for it
  } cases[] = {
      {R"(<tile id="0" type="solid"/>)", "", "! solid layer=Ground sprite=ground"},
      {R"(<tile id="0" class="ladder"/>)", "", "! ladder tag=Ladder layer=Trigger sprite=ground"},
      {R"(<tile id="0"><properties><property name="kind" value="water"/></properties></tile>)", "",
       "! water tag=Water layer=Water sprite=ground"},
      {R"(<tile id="0"/>)", "hazard", "! hazard tag=Hazard layer=Trigger sprite=ground"},
      {R"(<tile id="0"/>)", "", "! solid layer=Ground sprite=ground"},
      {R"(<tile id="0" type="Through"/>)", "decoration", "! through tag=Through layer=Platform sprite=ground"},
      {R"(<tile id="0" type="solid"><properties><property name="tag" value="ClimbOnTop"/>
          <property name="sprite" value="block_brick"/></properties></tile>)", "",
       "! solid tag=ClimbOnTop layer=Ground sprite=block_brick"},
      {R"(<tile id="0"><properties><property name="template" value="items/Box"/></properties></tile>)", "",
       "! template template=items/Box"},
      {R"(<tile id="0" type="lava"/>)", "", "! decoration sprite=ground"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tile);
    const std::string tileset = R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4" columns="4">
      <image source="../sprites/tiles.png" width="128" height="32"/>)" + std::string(c.tile) + "</tileset>";
    // A case without a layer class still writes class="", which has to count as no class: the bare
    // tile then comes out solid.
    const std::string layer = R"(<layer id="1" name="Level" width="1" height="1" class=")" + std::string(c.layerClass) +
                              R"("><data encoding="csv">1</data></layer>)";
    std::vector<std::string> errors;
    const auto doc = Build(WriteMap("K" + std::to_string(n++) + ".tmx", Tmx(1, 1, layer, tileset)), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(ComponentOf(ObjectNamed(doc, "Level"), "TileMap")["legend"], json({c.legend}));
  }
}

// The top bits of a gid carry the flips and the low bits the tile: 0xa0000002 is 0x80000000 (h)
// plus 0x20000000 (d) plus tile 2, the slope. A diagonal flip swaps the bottom-left and top-right
// corners, the two ends of a rising slope, so d alone stays slope_up; adding h turns it into
// slope_down.
TEST_F(TiledTest, FlipBitsMirrorTilesAndTurnSlopesTheOtherWay) {
  const struct {
    std::uint32_t gid;
    const char* legend;
  } cases[] = {
      {0x80000002u, "! slope_down layer=Ground sprite=slope flip=h"},
      {0x20000002u, "! slope_up layer=Ground sprite=slope flip=d"},
      {0xa0000002u, "! slope_down layer=Ground sprite=slope flip=hd"},
      {0x40000002u, "! solid layer=Ground sprite=slope flip=v"},  // hangs from above: a block
      {0xa0000001u, "! solid layer=Ground sprite=ground flip=hd"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.legend);
    std::vector<std::string> errors;
    // The gid is written in decimal, as csv data has it. 0x80000002 becomes 2147483650, too large
    // for a signed 32-bit integer, so the reader must keep all 32 bits.
    const std::string layer = R"(<layer id="1" name="Level" width="1" height="1"><data encoding="csv">)" +
                              std::to_string(c.gid) + "</data></layer>";
    const auto doc = Build(WriteMap("F" + std::to_string(n++) + ".tmx", Tmx(1, 1, layer)), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(ComponentOf(ObjectNamed(doc, "Level"), "TileMap")["legend"], json({c.legend}));
  }
}

TEST_F(TiledTest, LayersInGroupsKeepTheirOffsetsAndHiddenLayersStillCollide) {
  // Offsets add up through the group: 64 + 32 = 96 pixels to the right. Tiled's y points down, so
  // -32 means one unit up.
  const std::string body = R"(<group id="1" name="World" offsetx="64" offsety="-32">
      <layer id="2" name="Ground" width="2" height="2" offsetx="32" visible="0"><data encoding="csv">0,0,1,1</data></layer>
    </group>)";
  std::vector<std::string> errors;
  const auto doc = Build(WriteMap("Group.tmx", Tmx(2, 2, body)), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const json ground = ObjectNamed(doc, "Ground");
  EXPECT_EQ(ground["transform"]["position"], json({3.0, 1.0}));  // 96 px right, 32 px up
  EXPECT_EQ(ComponentOf(ground, "TileMap")["legend"], json({"! solid layer=Ground"}));  // not drawn
  // The empty top row is dropped. As the grid is placed by its bottom-left corner, the remaining
  // row does not move.
  EXPECT_EQ(ComponentOf(ground, "TileMap")["rows"], json({"!!"}));
}

TEST_F(TiledTest, AnImageLayerIsASpriteOfItsWholePicture) {
  Write("assets/sprites/sky.json", R"({ "image": "sky.png", "pixelsPerUnit": 32,
      "frames": { "sky": { "x": 0, "y": 0, "w": 64, "h": 32, "pivotX": 0.5, "pivotY": 0.5 } } })");
  Write("assets/sprites/sky.png", "-");
  const std::string body = R"(<imagelayer id="3" name="Sky" offsetx="32" opacity="0.5">
      <properties><property name="SpriteRenderer.sortingOrder" type="int" value="-50"/></properties>
      <image source="../sprites/sky.png" width="64" height="32"/></imagelayer>)";
  std::vector<std::string> errors;
  const auto doc = Build(WriteMap("Sky.tmx", Tmx(4, 2, body, "")), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const json sky = ObjectNamed(doc, "Sky");
  // In x, the offset of 32 pixels plus half the width of 64 gives 64 pixels, or 2.0. In y, the map
  // is 2.0 high and the picture hangs from its top, so the middle of its 1.0 height is at 1.5.
  EXPECT_EQ(sky["transform"]["position"], json({2.0, 1.5}));  // the picture's middle
  // The layer's opacity becomes the colour's alpha, and the property named Component.field sets
  // that field.
  EXPECT_EQ(ComponentOf(sky, "SpriteRenderer"),
            json({{"type", "SpriteRenderer"}, {"sprite", "sky"}, {"color", {1.0, 1.0, 1.0, 0.5}}, {"sortingOrder", -50}}));
}

TEST_F(TiledTest, ParallaxFactorsOfGroupsAndLayersMultiply) {
  const std::string body = R"(<group id="1" name="Sky" parallaxx="0.5" parallaxy="0.8">
      <layer id="2" name="Clouds" width="2" height="2" parallaxx="0.5" class="decoration"><data encoding="csv">0,0,4,4</data></layer>
    </group>)";
  engine::LogCapture log;
  std::vector<std::string> errors;
  const auto doc = Build(WriteMap("Far.tmx", Tmx(2, 2, body, R"(<tileset firstgid="1" source="../tilesets/tiles.tsx"/>)",
                                                 R"(parallaxoriginx="32" parallaxoriginy="64")")), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const json grid = ComponentOf(ObjectNamed(doc, "Clouds"), "TileMap");
  // In x 0.5 * 0.5 = 0.25. The layer gives no vertical factor, which counts as 1, so the group's
  // 0.8 stays.
  EXPECT_EQ(grid["parallaxFactor"], json({0.25, 0.8}));
  // The origin is turned to units with y up: 32 pixels is 1.0, and 64 pixels down a map 64 pixels
  // high is its bottom edge, 0.0.
  EXPECT_EQ(grid["parallaxOrigin"], json({1.0, 0.0}));
  EXPECT_TRUE(doc.warnings.empty()) << doc.warnings.front();  // scenery only: nothing to warn of
}

TEST_F(TiledTest, ImageCollectionTilesShowTheFrameOfTheirPicture) {
  // The frame's name differs from the picture's, so the legend below can get deco_sign only from
  // this file.
  Write("assets/sprites/sign.json", R"({ "image": "sign.png", "pixelsPerUnit": 32,
      "frames": { "deco_sign": { "x": 0, "y": 0, "w": 32, "h": 32 } } })");
  Write("assets/sprites/sign.png", "-");
  // With columns="0" every tile has a picture of its own. The second tile names its sprite by
  // property, and that name is used for the legend.
  const std::string tileset = R"(<tileset firstgid="1" name="pictures" tilewidth="32" tileheight="32" tilecount="2" columns="0">
      <tile id="0" type="decoration"><image width="32" height="32" source="../sprites/sign.png"/></tile>
      <tile id="1" type="decoration"><properties><property name="sprite" value="deco_rock"/></properties>
       <image width="128" height="32" source="../sprites/tiles.png"/></tile></tileset>)";
  const std::string layer = R"(<layer id="1" name="Deco" width="2" height="1"><data encoding="csv">1,2</data></layer>)";
  std::vector<std::string> errors;
  const auto doc = Build(WriteMap("Pictures.tmx", Tmx(2, 1, layer, tileset)), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(ComponentOf(ObjectNamed(doc, "Deco"), "TileMap")["legend"],
            json({"! decoration sprite=deco_sign", "\" decoration sprite=deco_rock"}));
}

}  // namespace
