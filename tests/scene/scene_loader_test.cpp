/*
 * Loads scenes and templates from JSON and checks both what is built and how failures are
 * reported. A Sample component declares one field of each kind, and the fixture points the asset
 * root at a temporary folder with a few templates. Scene text goes through Load, which parses it
 * and hands it to SceneLoader, and the tests then inspect scene_. A large table covers bad input,
 * while other tests cover templates made at run time, links on disk and the state dump. The asset
 * root and the loader's cache are shared, so the fixture resets both around each test.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_file.h"
#include "engine/scene/state_dump.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

enum class Mood : std::int32_t { Calm, Angry };
// The names stand in the order of Mood's values, so "Angry" belongs to value 1. The two lists must
// change together.
constexpr std::string_view kMoods[] = {"Calm", "Angry"};

// The defaults, such as 3 for count, differ from what the tests load, so a field the loader
// skipped would show up.
class Sample final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Sample";
  int count = 3;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "x";
  Vec3 offset;
  Color tint;
  Mood mood = Mood::Calm;
  LayerMask mask = 0;
  ObjectRef target;
  std::vector<ObjectRef> others;
  TemplateRef spawn;
  int created = 0;
  // The same declaration serves loading and dumping: the visitor gets each field's name with a
  // reference to the member, and can write it or read it.
  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("speed", speed);
    v("flag", flag);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v.Enum("mood", mood, kMoods);
    v("mask", mask);
    v("target", target);
    v("others", others);
    v("spawn", spawn);
    // A State field appears in a dump but is refused as scene data, as the StateFieldIsNotData
    // case shows.
    v("created", created, FieldUse::State);
  }
  // Counting the calls lets tests prove that creation ran exactly once for each component.
  void OnCreate() override { ++created; }
};
// Makes the name in "type": "Sample" known to the loader. Without it each scene here would fail
// with an unknown component type.
REGISTER_COMPONENT(Sample);

class SceneLoaderTest : public ::testing::Test {
 protected:
  // The cache is cleared after the root changes, so that a template kept from another folder
  // cannot stand in for one written here. Coin is a working template, Loop contains itself once
  // and Four contains itself four times.
  void SetUp() override {
    oldRoot_ = AssetPaths::Root();
    AssetPaths::SetRoot(dir_.path());
    SceneLoader::ClearCache();
    dir_.Write("templates/Coin.json", R"({"object": {"name": "Coin", "tag": "Item",
      "components": [{"type": "Sample", "count": 7, "target": "Shine"}],
      "children": [{"name": "Shine"}]}})");
    dir_.Write("templates/Loop.json", R"({"object": {"name": "Loop", "template": "Loop"}})");
    dir_.Write("templates/Four.json", R"({"object": {"name": "Four", "children": [
      {"template": "Four"}, {"template": "Four"}, {"template": "Four"}, {"template": "Four"}]}})");
  }
  // The cache is emptied again because its templates came from this test's folder, which later
  // tests do not share.
  void TearDown() override {
    AssetPaths::SetRoot(oldRoot_);
    SceneLoader::ClearCache();
  }
  LoadResult Load(const std::string& text) {
    const ParsedFile parsed = ParseJson(text, "T.json");
    // A parse error is wrapped as a LoadResult, so the tests check syntax errors and loading
    // errors in the same way.
    if (!parsed.ok) return LoadResult{{parsed.error}};
    return SceneLoader::LoadSceneJson(scene_, parsed.document, "T.json");
  }

  testing_support::TempDir dir_;
  std::string oldRoot_;
  Scene scene_{"T"};
};

TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndResolvesReferences) {
  // A's target is B/C, which stands later in the list, so references can only be resolved once all
  // the objects exist.
  const LoadResult r = Load(R"({"objects": [
    {"name": "A", "tag": "Player", "layer": "Enemy", "transform": {"position": [1, 2], "rotation": 90, "scale": [-1, 1]},
     "components": [{"type": "Sample", "count": 5, "speed": 2, "flag": true, "label": "hi", "offset": [1, 2, 3],
                     "tint": "#ff000080", "mood": "Angry", "mask": ["Ground", "Platform"], "target": "B/C",
                     "others": ["A", "B"], "spawn": "Coin"}]},
    {"name": "B", "active": false, "children": [{"name": "C"}]},
    {"name": "D", "components": [{"type": "Sample", "enabled": false}]}]})");
  ASSERT_TRUE(r.ok()) << r.Message();
  auto* s = scene_.FindFirst<Sample>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 5);
  EXPECT_EQ(s->speed, 2.0f);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->label, "hi");
  EXPECT_EQ(s->offset, Vec3(1, 2, 3));
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255 is about 0.502.
  EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(s->mood, Mood::Angry);
  EXPECT_EQ(s->mask, Layers::Mask({"Ground", "Platform"}));
  EXPECT_EQ(s->target.Get(), scene_.FindByPath("B/C"));
  ASSERT_EQ(s->others.size(), 2u);
  EXPECT_EQ(s->others[1].Get()->name(), "B");
  EXPECT_EQ(s->spawn.name, "Coin");
  // No step has run yet, so OnCreate was called during the load itself, and once.
  EXPECT_EQ(s->created, 1);
  const GameObject& a = s->gameObject();
  EXPECT_EQ(a.tag(), "Player");
  EXPECT_EQ(a.layer(), Layers::NameToLayer("Enemy"));
  EXPECT_EQ(a.transform().LocalScale().x, -1);
  EXPECT_FALSE(scene_.FindByPath("B")->activeSelf());
  EXPECT_FALSE(scene_.FindByPath("D")->GetComponent<Sample>()->enabled());
}

TEST_F(SceneLoaderTest, TemplateInstancesTakeOverridesAndResolveTheirOwnPaths) {
  // The instance lists a Sample too, and it is merged with the template's by type. Fields it does
  // not mention keep the template's values.
  const LoadResult r = Load(R"({"objects": [
    {"name": "Coin1", "template": "Coin", "transform": {"position": [4, 0]},
     "components": [{"type": "Sample", "speed": 9}]}]})");
  ASSERT_TRUE(r.ok()) << r.Message();
  auto* s = scene_.FindFirst<Sample>();
  EXPECT_EQ(s->count, 7);   // from the template
  EXPECT_EQ(s->speed, 9);   // from the instance
  // The template says just "Shine", which is looked up from the instance's own root, so the same
  // template works under any name and in several copies.
  EXPECT_EQ(s->target.Get(), scene_.FindByPath("Coin1/Shine"));
  // An instance made at run time must go through the same steps as a loaded one: it is created
  // once and its reference points at its own child, not at the one under Coin1.
  GameObject* made = scene_.Instantiate(TemplateRef{{"Coin"}}, {10, 1, 0});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().Position(), Vec3(10, 1, 0));
  EXPECT_EQ(made->GetComponent<Sample>()->created, 1);
  EXPECT_EQ(made->GetComponent<Sample>()->target.Get(), made->FindChild("Shine"));
}

// The scene is a std::string and not a literal because some cases build their text at run time.
struct BadCase {
  const char* name;
  std::string scene;
  const char* message;  // a part of one of the errors
};

// n objects, each the only child of the one before.
std::string NestedChildren(int n) {
  // For n = 1 the text is {"objects": [{"children": []}]}. Each object adds two levels of JSON,
  // itself and its list, so 90 objects make about 180 levels. That stays under the 200 level limit
  // for values and reaches the limit of 64 for objects.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < n; ++i) text += R"({"children": [)";
  for (int i = 0; i < n; ++i) text += "]}";
  return text + "]}";
}

std::string HugeGrid() {
  // One row of 100000 tiles and 99999 empty rows take about 400 KB of text, yet the grid is the
  // widest row times the number of rows, ten thousand million tiles. The size therefore has to be
  // checked before room for it is made.
  std::string rows = "\"" + std::string(100'000, '#') + "\"";
  for (int i = 1; i < 100'000; ++i) rows += ",\"\"";
  return R"({"objects": [{"components": [{"type": "TileMap", "rows": [)" + rows + "]}]}]}";
}

// Joins the fixture to the table, so each case gets fresh folders and an empty scene.
class SceneLoaderErrors : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneLoaderErrors, NameTheFileThePathAndWhatWasExpected) {
  // Takes the log lines that the failing loads may write, so they do not fill the test's output.
  LogCapture quiet;
  const LoadResult r = Load(GetParam().scene);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.Message().find(GetParam().message), std::string::npos) << r.Message();
  EXPECT_NE(r.errors.front().find(".json: "), std::string::npos) << r.Message();
  // The LongName case puts 100000 characters into a type name, so quoting it in full would break
  // this bound.
  for (const std::string& e : r.errors) EXPECT_LT(e.size(), 1000u) << "errors quote names shortened";
  // The check comes after one step, so the promise is an empty scene by the next frame and not
  // necessarily at the moment the load returns.
  scene_.Step(1.0f / 60);
  EXPECT_TRUE(scene_.Objects().empty()) << "a failed load leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderErrors,
    ::testing::Values(
        BadCase{"NoObjects", R"({"things": []})", "/objects: expected a list of objects"},
        BadCase{"UnknownComponent", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                "/objects/0/components/0/type: unknown component type 'Nope'"},
        BadCase{"UnknownField", R"({"objects": [{"components": [{"type": "Sample", "cuont": 1}]}]})",
                "/objects/0/components/0/cuont: Sample has no field 'cuont'"},
        BadCase{"WrongType", R"({"objects": [{"components": [{"type": "Sample", "count": "many"}]}]})",
                "/objects/0/components/0/count: expected a whole number, got \"many\""},
        BadCase{"StateFieldIsNotData", R"({"objects": [{"components": [{"type": "Sample", "created": 1}]}]})",
                "Sample has no field 'created'"},
        BadCase{"BadEnum", R"({"objects": [{"components": [{"type": "Sample", "mood": "Sad"}]}]})",
                "/mood: expected one of Calm, Angry"},
        BadCase{"DanglingReference", R"({"objects": [{"components": [{"type": "Sample", "target": "Nobody"}]}]})",
                "/objects/0/components/0/target: no object at path 'Nobody'"},
        BadCase{"MissingTemplate", R"({"objects": [{"components": [{"type": "Sample", "spawn": "Ghost"}]}]})",
                "/spawn: there is no 'Ghost'; expected a template name"},
        BadCase{"EscapingTemplateName", R"({"objects": [{"template": "../scenes/X"}]})",
                "'../scenes/X' is not a valid template name"},
        BadCase{"SelfIncludingTemplate", R"({"objects": [{"template": "Loop"}]})", "templates nest more than 16 deep"},
        BadCase{"UnknownLayer", R"({"objects": [{"layer": "Sky"}]})", "/objects/0/layer: no layer called \"Sky\""},
        BadCase{"UnknownObjectKey", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae: unknown object key"},
        BadCase{"BadTransform", R"({"objects": [{"transform": {"position": [1]}}]})",
                "/objects/0/transform/position: expected [x, y] or [x, y, z]"},
        BadCase{"BadTileLegend", R"({"objects": [{"components": [{"type": "TileMap", "legend": ["x lava"]}]}]})",
                "unknown kind 'lava'"},
        // Values of the wrong kind anywhere are errors with their path, never exceptions.
        BadCase{"NameOfWrongKind", R"({"objects": [{"name": 5}]})", "/objects/0/name: expected a string"},
        BadCase{"SceneIsAList", R"([1, 2])", "/objects: expected a list of objects"},
        BadCase{"ComponentsOfWrongKind", R"({"objects": [{"components": {"type": "Sample"}}]})",
                "/objects/0/components: expected a list"},
        BadCase{"NotJson", "{\"objects\": [\n  {\"name\": }]}", "T.json: line 2, column 12: not valid JSON"},
        BadCase{"NestsTooDeeply", "{\"objects\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
                "values nest more than 200 levels deep"},
        // Numbers beyond float range, or beyond what a field takes.
        BadCase{"PositionBeyondFloatRange", R"({"objects": [{"transform": {"position": [1e39, 0]}}]})",
                "/objects/0/transform/position: expected [x, y] or [x, y, z], each number from -1000000 to 1000000"},
        BadCase{"PositionNearFloatMax", R"({"objects": [{"transform": {"position": [0, 3.9e38]}}]})",
                "/transform/position: expected"},
        BadCase{"InfiniteScale", R"({"objects": [{"transform": {"scale": [1e999, 1]}}]})",
                "T.json: not valid JSON (number overflow parsing '1e999')"},
        BadCase{"ScaleBeyondRange", R"({"objects": [{"transform": {"scale": [1e30, 1]}}]})", "/transform/scale: expected"},
        BadCase{"HugeRotation", R"({"objects": [{"transform": {"rotation": -3e38}}]})", "/transform/rotation: expected"},
        BadCase{"SpeedBeyondRange", R"({"objects": [{"components": [{"type": "Sample", "speed": 3e38}]}]})",
                "/speed: expected a number (each number from -1000000 to 1000000), got 3e+38"},
        BadCase{"WholeNumberBeyondInt", R"({"objects": [{"components": [{"type": "Sample", "count": 5000000000}]}]})",
                "/count: expected a whole number, got 5000000000"},
        BadCase{"VectorBeyondFloatRange", R"({"objects": [{"components": [{"type": "Sample", "offset": [1, -1e300]}]}]})",
                "/offset: expected [x, y] or [x, y, z] (each number from"},
        BadCase{"ZeroTileSize", R"({"objects": [{"components": [{"type": "TileMap", "tileSize": 0}]}]})",
                "/tileSize: expected a number (each number from 0.01 to 1000)"},
        BadCase{"NegativeTileSize", R"({"objects": [{"components": [{"type": "TileMap", "tileSize": -1}]}]})",
                "/tileSize: expected a number"},
        // Sizes that would take the stack, the memory or minutes.
        BadCase{"DeepChildren", NestedChildren(90), "objects nest more than 64 deep"},
        BadCase{"VeryDeepChildren", NestedChildren(20'000), "values nest more than 200 levels deep"},
        BadCase{"TemplateFourTimesItself", R"({"objects": [{"template": "Four"}]})",
                "one load may make at most 50000 objects"},
        BadCase{"HugeGrid", HugeGrid(), "the grid is 100000 x 100000 tiles; at most 1000000 tiles"},
        // Names checked at load, not when used.
        BadCase{"LegendTemplateMissing",
                R"({"objects": [{"components": [{"type": "TileMap", "legend": ["c template template=Ghost"]}]}]})",
                "legend symbol 'c': no template called 'Ghost'"},
        BadCase{"LegendLayerMissing",
                R"({"objects": [{"components": [{"type": "TileMap", "legend": ["x solid layer=Sky"]}]}]})",
                "legend symbol 'x': no layer called 'Sky'"},
        BadCase{"ReferenceToTwoObjects",
                R"({"objects": [{"name": "A"}, {"name": "A"}, {"components": [{"type": "Sample", "target": "A"}]}]})",
                "/target: more than one object at path 'A' (names must differ)"},
        BadCase{"LongName", R"({"objects": [{"components": [{"type": ")" + std::string(100'000, 'x') + R"("}]}]})",
                "unknown component type 'xxxx"},
        BadCase{"UnprintableName", R"({"objects": [{"components": [{"type": "a\u0001b"}]}]})",
                "unknown component type 'a\\x01b'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, SceneNamesStayInsideTheAssetsFolder) {
  // These names fail on slashes, dots, a space or being empty. Lv_2 below shows that letters,
  // digits and an underscore are accepted.
  for (const char* name : {"../etc/passwd", "Lv1/../../x", "", "a b", "Lv1.json"}) {
    EXPECT_FALSE(SceneLoader::LoadScene(scene_, name).ok()) << name;
  }
  dir_.Write("scenes/Lv_2.json", R"({"objects": [{"name": "X"}]})");
  EXPECT_TRUE(SceneLoader::LoadScene(scene_, "Lv_2").ok());
}

TEST_F(SceneLoaderTest, BrokenTemplateAtRunTimeLogsAndMakesNothing) {
  dir_.Write("templates/Bad.json", R"({"object": {"components": [{"type": "Sample", "count": 1.5}]}})");
  // No scene is loaded first in this test, so the loader is connected to the scene by hand before
  // Instantiate needs it.
  SceneLoader::Install(scene_);
  LogCapture log;
  // At run time there is no LoadResult to return, so the caller gets null and the reason goes to
  // the log.
  EXPECT_EQ(scene_.Instantiate(TemplateRef{{"Bad"}}, {}), nullptr);
  EXPECT_TRUE(log.HasPart("count: expected a whole number")) << (log.Lines().empty() ? "" : log.Lines()[0]);
  scene_.Step(1.0f / 60);
  EXPECT_TRUE(scene_.Objects().empty());
}

TEST_F(SceneLoaderTest, TemplatePlacingItselfThroughItsTileLegendStopsAtTheDepthBound) {
  // Each Tiles has two 't' tiles that place another Tiles, so the number doubles at each level.
  // Sixteen doublings give 65536, more than the 50000 objects one load may make, so the total is
  // checked below as well as the depth.
  dir_.Write("templates/Tiles.json", R"({"object": {"name": "Tiles", "components": [
    {"type": "TileMap", "legend": ["t template template=Tiles"], "rows": ["tt"]}]}})");
  LogCapture log;
  // The load itself succeeds: a template that a tile cannot place is logged and left out instead
  // of failing the scene.
  ASSERT_TRUE(Load(R"({"objects": [{"template": "Tiles"}]})").ok());
  EXPECT_TRUE(log.HasPart("templates nest more than 16 deep, counting tile legends"));
  EXPECT_LT(scene_.Objects().size(), static_cast<std::size_t>(SceneLoader::kMaxObjectsPerLoad) + 10);
}

TEST_F(SceneLoaderTest, FilesReachedThroughLinksOutOfTheAssetsFolderAreRefused) {
  testing_support::TempDir outside;
  const std::string secret = outside.Write("Secret.json", R"({"object": {"name": "Secret"}})");
  std::filesystem::create_directories(dir_.path() + "/templates");
  std::filesystem::create_symlink(secret, dir_.path() + "/templates/Link.json");
  // The first link points at a single file and this one at a whole folder, so out/Secret contains
  // no link in its last part. Both names look harmless as text, so the check has to follow the
  // links to where they lead.
  std::filesystem::create_symlink(outside.path(), dir_.path() + "/templates/out");
  for (const char* name : {"Link", "out/Secret"}) {
    SCOPED_TRACE(name);
    // Starts each round from a scene that has had a step since the last load.
    scene_.Step(1.0f / 60);
    const LoadResult r = Load(std::string(R"({"objects": [{"template": ")") + name + "\"}]}");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.Message().find("leads outside the assets folder"), std::string::npos) << r.Message();
  }
}

TEST_F(SceneLoaderTest, DumpListsPlacementAndEveryDeclaredField) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "transform": {"position": [1, 2]},
    "components": [{"type": "Sample", "mood": "Angry"}]}]})").ok());
  const nlohmann::json dump = DumpScene(scene_);
  const auto& a = dump["objects"][0];
  EXPECT_EQ(a["path"], "A");
  EXPECT_EQ(a["position"][1], 2.0);
  // An enum is dumped as its name, not as its number.
  EXPECT_EQ(a["components"]["Sample"]["mood"], "Angry");
  EXPECT_EQ(a["components"]["Sample"]["created"], 1);
  // The target was never set, and an empty reference is dumped as null instead of being left out.
  EXPECT_EQ(a["components"]["Sample"]["target"], nullptr);
}

}  // namespace
}  // namespace engine
