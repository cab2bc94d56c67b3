/*
 * Loads user interface screens from JSON through SceneLoader and checks them from the outside:
 * what they draw, which button lies at a point and which messages a press sends. The pause
 * screen's button sends its messages to a TestMenu, which notes them in gHeard for the test to
 * compare. One more test expects a load error for unpaired message lists, and the last one loads
 * the example straight from the widget guide, so editing that document can break it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"
#include "engine/scene/scene_loader.h"
#include "tests/ui/ui_fixture.h"

namespace engine::testing_ui {
namespace {

// Shared by every TestMenu and not tied to a scene, so a test that reads it has to clear it first.
std::vector<std::string> gHeard;

// Stands in for a screen manager whose operations the buttons name.
class TestMenu final : public Component {
 public:
  static constexpr std::string_view kTypeName = "TestMenu";
  bool HandleMessage(std::string_view name) override {
    // Only these two names are taken and recorded; false tells the caller that the message was not
    // handled.
    if (name != "Pause" && name != "Click") return false;
    gHeard.emplace_back(name);
    return true;
  }
};
// Registration lets the loader create the component from "type": "TestMenu" in the JSON.
REGISTER_COMPONENT(TestMenu);

// A pause screen as a level file lays it out.
constexpr const char* kPauseScreen = R"({
  "objects": [
    { "name": "Menu", "components": [ { "type": "TestMenu" } ] },
    { "name": "Canvas",
      "components": [ { "type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] } ],
      "children": [
        { "name": "Pause", "active": false,
          "components": [
            { "type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
            { "type": "UiImage", "color": [0, 0, 0, 0.6] } ],
          "children": [
            { "name": "Title",
              "components": [
                { "type": "ScreenRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                  "anchoredPosition": [0, -40], "size": [600, 80] },
                { "type": "UiText", "text": "Paused", "fontSize": 64, "alignment": "Center",
                  "color": "#ffd040" } ] },
            { "name": "Resume",
              "components": [
                { "type": "ScreenRect", "size": [128, 128] },
                { "type": "UiImage", "sprite": "button_resume" },
                { "type": "UiButton", "pressedSprite": "button_resume_pressed",
                  "pressTargets": ["Menu", "Menu"], "pressMessages": ["Click", "Pause"] } ] } ] } ] }
  ]
})";

class ScreenFileTest : public UiFixture {};

TEST_F(ScreenFileTest, AScreenLaidOutInAFileLoadsDrawsAndPresses) {
  gHeard.clear();
  const LoadResult r = SceneLoader::LoadSceneJson(scene, nlohmann::json::parse(kPauseScreen), "pause.json");
  ASSERT_TRUE(r.ok()) << r.Message();
  Step();
  EXPECT_EQ(Draw().Size(), 0u);  // the pause screen starts hidden

  scene.FindByPath("Canvas/Pause")->SetActive(true);
  const DrawList& l = Draw();
  // The dimming image, the title and the button, parents before children.
  ASSERT_EQ(l.Size(), 3u);
  EXPECT_EQ(l[0].color, (Color{0, 0, 0, 0.6f}));
  EXPECT_EQ(l[1].text, "Paused");
  EXPECT_EQ(l[1].fontSize, 64);
  EXPECT_FLOAT_EQ(l[1].dest.y, 40);  // 40 below the top edge
  EXPECT_EQ(l[2].kind, DrawCommand::Kind::Sprite);
  // The button is 128 wide and centred on a screen 1280 wide, so its left edge is at 640 - 64 =
  // 576.
  EXPECT_FLOAT_EQ(l[2].dest.x, 640 - 64);

  // The player taps Resume in the middle of the screen; a replay names it by path.
  Down({640, 360});
  Up({640, 360});
  Step();
  input.PushButton({"Canvas/Pause/Resume", true});
  Step();
  // Each press sends its messages in listed order, so the tap and the replayed press give the same
  // pair.
  EXPECT_EQ(gHeard, (std::vector<std::string>{"Click", "Pause", "Click", "Pause"}));
}

TEST_F(ScreenFileTest, UnpairedButtonMessagesAreALoadError) {
  const auto doc = nlohmann::json::parse(R"({"objects": [
    { "name": "Menu", "components": [ { "type": "TestMenu" } ] },
    { "name": "B", "components": [ { "type": "UiButton", "pressTargets": ["Menu"], "pressMessages": [] } ] } ]})");
  const LoadResult r = SceneLoader::LoadSceneJson(scene, doc, "bad.json");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.Message().find("pressTargets and pressMessages must pair up"), std::string::npos) << r.Message();
}

TEST_F(ScreenFileTest, TheExampleInTheWidgetGuideLoads) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/docs/widgets.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string guide = text.str();
  const std::size_t start = guide.find("```json\n");
  // Without this check, a missing block would make the offsets below meaningless. The opening
  // fence is 8 characters long with its line break, hence start + 8.
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = guide.find("```", start + 8);
  const auto canvas = nlohmann::json::parse(guide.substr(start + 8, end - start - 8));
  // The guide shows a single object, so it is wrapped in an object list, next to a MenuManager.
  nlohmann::json doc = {{"objects", {{{"name", "MenuManager"}}, canvas}}};
  const LoadResult r = SceneLoader::LoadSceneJson(scene, doc, "widgets.md");
  ASSERT_TRUE(r.ok()) << r.Message();
  scene.FindByPath("Canvas/Controller")->SetActive(true);
  Step();
  // The pad's left button sits 30 pixels in from the bottom-left corner.
  EXPECT_EQ(ui.ButtonAt({40, 40}), scene.FindByPath("Canvas/Controller/Left")->GetComponent<UiButton>());
}

}  // namespace
}  // namespace engine::testing_ui
