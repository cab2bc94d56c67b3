// The main menu: level buttons over the stored progress, the two kinds of pages, the switches,
// the ads it asks for, and the reset. Most cases run the shipped MainMenu scene.
#include <gtest/gtest.h>

#include <climits>

#include "engine/ads/ad_service.h"
#include "engine/ads/local_ad_service.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/control_bindings.h"
#include "engine/input/input.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/flow/global_value.h"
#include "game/ui/controls_hint.h"
#include "game/ui/level.h"
#include "game/ui/level_choose.h"
#include "game/ui/level_pages.h"
#include "game/ui/main_menu_home_scene.h"
#include "game/ui/sound_manager.h"
#include "game/ui/world_1.h"
#include "tests/game/flow/game_services.h"

namespace game::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

using MenuEnvironment = GameServicesTest;

// ---- One level button, built by hand, over a table of stored progress.

struct ButtonCase {
  // Also the test's name through the generator below, so it must be unique and made of letters,
  // digits or underscores.
  const char* what;
  const char* name;  // the button's object name
  int levelPass;
  int storedStars;   // stored for "Lv" + name
  bool isUnlock;
  bool open;
  int starsShown;
  bool warns;
};

class LevelButtonTest : public MenuEnvironment, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelButtonTest, OpensAndShowsItsStarsFromTheStoredProgress) {
  const ButtonCase& c = GetParam();
  // A zero is not written, so the rows with no pass and no stars run on a store that was never
  // given any progress.
  if (c.levelPass != 0) GlobalValue::LevelPass(c.levelPass);
  if (c.storedStars != 0) GlobalValue::LevelStar(std::string("Lv") + c.name, c.storedStars);
  engine::Scene scene("MainMenu");
  // The object's name is the input under test: the level number comes from it, and so does the key
  // of the stored stars.
  engine::GameObject& button = scene.CreateObject(c.name);
  button.AddComponent<engine::UiButton>();
  Level& level = button.AddComponent<Level>();
  level.isUnlock = c.isUnlock;
  // Without a parent the part hangs on the button itself. The three stars go under the Stars group
  // instead, so hiding the group hides them.
  auto part = [&](const char* n, engine::GameObject* parent) {
    return &scene.CreateObject(n, parent != nullptr ? parent : &button);
  };
  engine::GameObject* number = part("Number", nullptr);
  number->AddComponent<engine::UiText>();
  level.numberTxt = number->Ref();
  level.imageLocked = part("Locked", nullptr)->Ref();
  engine::GameObject* group = part("Stars", nullptr);
  level.starGroup = group->Ref();
  engine::GameObject* stars[] = {part("Star1", group), part("Star2", group), part("Star3", group)};
  level.star1 = stars[0]->Ref();
  level.star2 = stars[1]->Ref();
  level.star3 = stars[2]->Ref();
  // Has to exist before the frame that sets the button up, or the warning about a bad name would
  // be missed.
  engine::LogCapture log;
  scene.Step(kDt);
  const std::vector<std::string> lines = log.Lines();

  EXPECT_EQ(level.IsOpen(), c.open);
  EXPECT_EQ(button.GetComponent<engine::UiButton>()->interactable, c.open);
  EXPECT_EQ(level.imageLocked.Get()->activeSelf(), !c.open);
  EXPECT_EQ(group->activeSelf(), c.open);
  int shown = 0;
  // Counts a star only if its parents are active as well: under a hidden group, a star whose own
  // flag is on is not shown.
  for (engine::GameObject* s : stars) shown += s->activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(shown, c.starsShown);
  EXPECT_EQ(number->GetComponent<engine::UiText>()->text, c.name);
  EXPECT_EQ(!lines.empty(), c.warns);
  if (c.warns) {
    EXPECT_NE(lines.front().find("is not a level number"), std::string::npos) << lines.front();
  }
}

// A level opens when its number is at most the highest pass + 1, or when isUnlock is set: with
// pass 1, level 2 opens and level 3 stays closed. At INT_MAX that sum would overflow, yet the
// level must still open. A name that is not a plain positive int stays closed and warns, whatever
// the pass, and isUnlock does not help it, as the Bonus row shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelButtonTest,
    ::testing::Values(ButtonCase{"FreshStoreLevel1", "1", 0, 0, false, true, 0, false},
                      ButtonCase{"FreshStoreLevel2", "2", 0, 0, false, false, 0, false},
                      ButtonCase{"Level1PassedOpensLevel2", "2", 1, 0, false, true, 0, false},
                      ButtonCase{"TwoStarsShowTwo", "1", 1, 2, false, true, 2, false},
                      ButtonCase{"ClosedLevelHidesStoredStars", "3", 1, 3, false, false, 0, false},
                      ButtonCase{"UnlockedOnAFreshInstall", "5", 0, 1, true, true, 1, false},
                      ButtonCase{"HighestPassNeverOverflows", "2147483647", INT_MAX, 0, false, true, 0, false},
                      ButtonCase{"LeadingZero", "01", 5, 0, false, false, 0, true},
                      ButtonCase{"NotANumber", "Bonus", 5, 0, true, false, 0, true},
                      ButtonCase{"Negative", "-1", 5, 0, false, false, 0, true},
                      ButtonCase{"Zero", "0", 5, 0, false, false, 0, true},
                      ButtonCase{"TooBig", "99999999999", INT_MAX, 0, false, false, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(LevelNumbersTest, TheSceneListGivesEachLevelOnceInOrder) {
  // The order is by number, not by text, which would put 10 before 2. The second Lv2 is dropped,
  // and so are Lv02 for its leading zero and Lv and Lvx, which have no number.
  EXPECT_EQ(Level::NumbersInSceneList({"MainMenu", "Lv10", "Lv2", "Demo", "Lv1", "Lv02", "Lvx", "Lv", "Lv2"}),
            (std::vector<int>{1, 2, 10}));
}

// ---- Pages, one at a time and on a sliding strip.

class PagesTest : public MenuEnvironment {
 protected:
  // The sound manager is made first, and its click sound is named so that Clicks() can count page
  // turns by that name.
  PagesTest() {
    sound_ = &scene_.CreateObject("SoundManager").AddComponent<SoundManager>();
    sound_->soundClick = engine::SoundRef{{"click"}};
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene_.Step(kDt);
  }
  int Clicks() const { return audio_->PlayCount("click"); }

  engine::Scene scene_{"MainMenu"};
  // Belongs to an object in scene_, so it is valid only as long as the scene.
  SoundManager* sound_ = nullptr;
};

TEST_F(PagesTest, LevelChooseTurnsOnePageAtATimeAndClampsAtBothEnds) {
  engine::GameObject& holder = scene_.CreateObject("Pages");
  LevelChoose& choose = holder.AddComponent<LevelChoose>();
  engine::GameObject* pages[] = {&scene_.CreateObject("P1"), &scene_.CreateObject("P2"), &scene_.CreateObject("P3")};
  for (engine::GameObject* p : pages) choose.Levels.push_back(p->Ref());
  // Only the first page starts active, matching the block the chooser starts on.
  pages[1]->SetActive(false);
  pages[2]->SetActive(false);
  // Levels is filled before this first frame, after which numberBlock must match its size.
  Step();
  ASSERT_EQ(choose.numberBlock, 3);
  // Joins the names of all active pages, so two pages left on together would give a string such as
  // "P1P2" and fail.
  auto shown = [&] {
    std::string s;
    for (engine::GameObject* p : pages) s += p->activeSelf() ? p->name() : "";
    return s;
  };
  choose.Previous();
  EXPECT_EQ(shown(), "P1") << "page 1 stays, clamped";
  EXPECT_EQ(Clicks(), 1) << "and still clicks";
  // Three turns from page 1 go to 2, then 3, and the last is clamped at 3.
  choose.Next();
  choose.Next();
  choose.Next();
  EXPECT_EQ(shown(), "P3");
  EXPECT_EQ(choose.currentBlock, 3);
  holder.SetActive(false);
  holder.SetActive(true);
  EXPECT_EQ(choose.currentBlock, 1) << "back to 1 when shown again";
  EXPECT_EQ(shown(), "P3") << "without changing the page shown";
  // Turns from currentBlock, now 1, and not from the P3 on view. It therefore lands on P2 and has
  // to hide P3, which is not the page just before it.
  choose.Next();
  EXPECT_EQ(shown(), "P2");
}

// With no pages there is nothing to show or hide, so a turn must not reach into the empty list.
TEST_F(PagesTest, LevelChooseWithNoPagesOnlyClicks) {
  LevelChoose& choose = scene_.CreateObject("Pages").AddComponent<LevelChoose>();
  Step();
  choose.Next();
  choose.Previous();
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(choose.numberBlock, 0);
}

struct SlideCase {
  const char* what;
  int pages;
  float step;
  std::vector<const char*> turns;  // "N" Next, "P" Pre, each after the slide before has ended
  std::vector<float> targets;      // newPosX after each turn
};

class WorldSlideTest : public PagesTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(WorldSlideTest, EachTurnTargetsAPageInsideTheStrip) {
  const SlideCase& c = GetParam();
  engine::GameObject& strip = scene_.CreateObject("Strip");
  auto& rect = strip.AddComponent<engine::ScreenRect>();
  World_1& world = scene_.CreateObject("World").AddComponent<World_1>();
  world.BlockLevel = strip.Ref();
  world.howManyBlocks = c.pages;
  world.step = c.step;
  Step();
  for (std::size_t i = 0; i < c.turns.size(); ++i) {
    // Sent by name, as a message, so the names "Next" and "Pre" are checked together with the
    // turns.
    world.HandleMessage(std::string(c.turns[i]) == "N" ? "Next" : "Pre");
    EXPECT_FLOAT_EQ(world.newPosX, c.targets[i]) << "turn " << i;
    // Two seconds, enough for the slide to end. A turn asked for during a slide is dropped, which
    // would shift all later targets.
    Step(120);
    EXPECT_FALSE(world.sliding);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, c.targets[i]) << "turn " << i;
  }
}

// The target is -(page - 1) x step, held between the first and the last page. With three pages of
// 1280, the turns go to -1280 and -2560, stay there, then come back through -1280 to 0 and stay
// again. A count of zero or less acts like a single page, and a negative step mirrors the strip to
// 720 and 1440.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldSlideTest,
    ::testing::Values(SlideCase{"ThreePagesOfTheScreenWidth", 3, 1280, {"N", "N", "N", "P", "P", "P"},
                                {-1280, -2560, -2560, -1280, 0, 0}},
                      SlideCase{"ThreePagesOf720", 3, 720, {"N", "N", "N"}, {-720, -1440, -1440}},
                      SlideCase{"OnePage", 1, 1280, {"N", "P"}, {0, 0}},
                      SlideCase{"NoPages", 0, 1280, {"N", "P"}, {0, 0}},
                      SlideCase{"NegativeCount", -4, 1280, {"P", "N"}, {0, 0}},
                      SlideCase{"NegativeStep", 3, -720, {"N", "N", "N", "P"}, {720, 1440, 1440, 720}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PagesTest, World_1TakesOneTurnAtATimeAndEndsTheSlideWithinTenPixels) {
  engine::GameObject& strip = scene_.CreateObject("Strip");
  auto& rect = strip.AddComponent<engine::ScreenRect>();
  World_1& world = scene_.CreateObject("World").AddComponent<World_1>();
  world.BlockLevel = strip.Ref();
  // The page count and the step are left at their defaults, which the targets below show to be
  // three pages of 1280.
  Step();
  world.Next();
  Step();
  EXPECT_TRUE(world.sliding);
  // One sixth of the way from 0 to -1280, about -213.3.
  EXPECT_NEAR(rect.AnchoredPosition().x, -1280.0f * 10.0f / 60.0f, 0.01f) << "a blend of smooth x dt";
  world.Next();
  EXPECT_FLOAT_EQ(world.newPosX, -1280.0f) << "dropped while sliding";
  // At a sixth of the remaining gap per frame, 1280 shrinks below 10 pixels after 27 frames, so 60
  // are enough.
  Step(60);
  EXPECT_FALSE(world.sliding);
  world.Next();
  world.Next();
  EXPECT_FLOAT_EQ(world.newPosX, -2560.0f);
  Step(200);
  // The target is clamped to where the strip already is. A slide still starts, but with no
  // distance to cover it is over one frame later.
  world.Next();
  EXPECT_TRUE(world.sliding) << "on the last page the target stays";
  Step();
  EXPECT_FALSE(world.sliding) << "and the slide ends at the next frame";
  EXPECT_EQ(world.TargetPage(), 3);
}

// ---- The shipped main menu, with a scene list of ten levels.

class MainMenuSceneTest : public MenuEnvironment {
 protected:
  MainMenuSceneTest() {
    // The asset root is shared by the whole process, so the old one is kept here and put back by
    // the destructor.
    oldRoot_ = engine::AssetPaths::Root();
    engine::AssetPaths::SetRoot(GAME_ASSET_DIR);
    engine::ProjectSettings settings;
    // The level selection is built from this list. MainMenu and Demo are in it to show that scenes
    // which are not levels get no button.
    settings.scenes = {"MainMenu", "Demo"};
    for (int n = 1; n <= 10; ++n) settings.scenes.push_back("Lv" + std::to_string(n));
    scenes_ = std::make_unique<engine::SceneManager>(settings, 1);
  }
  ~MainMenuSceneTest() override {
    // The scenes go first, while the asset root they were loaded from is still set.
    scenes_.reset();
    engine::AssetPaths::SetRoot(oldRoot_);
  }
  void Load() {
    const engine::LoadResult r = scenes_->LoadNow("MainMenu");
    ASSERT_TRUE(r.ok());
    // The first frame lets the menu's objects set themselves up from the stored progress, so a
    // test has to store its progress before calling Load.
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      scenes_->Step(kDt);
      engine::Input::Current().BeginFrame();
    }
  }
  engine::GameObject* Find(const std::string& path) const { return scenes_->Active()->FindByPath(path); }
  MainMenuHomeScene& Menu() const { return *MainMenuHomeScene::Instance; }
  void Press(const std::string& path) {
    // Down and up are queued together, so the one frame below sees a complete click on the button
    // at that path.
    engine::Input::Current().PushButton({path, true});
    engine::Input::Current().PushButton({path, false});
    Step();
  }
  Level& Button(int n) const {
    // Eight buttons to a page: 8 gives 7 / 8 + 1 = 1, while 9 gives 8 / 8 + 1 = 2.
    const int page = (n - 1) / 8 + 1;
    engine::GameObject* o = Find("Canvas/Levels/Strip/Page" + std::to_string(page) + "/" + std::to_string(n));
    EXPECT_NE(o, nullptr) << n;
    return *o->GetComponent<Level>();
  }

  std::string oldRoot_;
  std::unique_ptr<engine::SceneManager> scenes_;
};

TEST_F(MainMenuSceneTest, StartsTheAdsAndAsksForTheTopBannerOnce) {
  Load();
  // Runs on for half a second, so that a request repeated on later frames would push the counts
  // above 1.
  Step(30);
  EXPECT_EQ(ads_->initialiseCount(), 1);
  EXPECT_EQ(ads_->bannerCount(), 1);
  EXPECT_EQ(ads_->lastBannerPosition(), engine::BannerPosition::Top);
  EXPECT_EQ(ads_->lastBannerSize(), engine::BannerSize::SmartBanner);
  EXPECT_EQ(ads_->interstitialCount(), 0);
}

TEST_F(MainMenuSceneTest, TheSelectionHasAButtonForEveryLevelOfTheSceneListInPages) {
  // Passing 8 opens everything up to 9 and leaves 10 closed, which puts both an open and a closed
  // button on the second page.
  GlobalValue::LevelPass(8);
  GlobalValue::LevelStar("Lv8", 2);
  Load();
  EXPECT_FALSE(Find("Canvas/Levels")->activeSelf()) << "hidden until opened";
  Press("Canvas/Home/Levels");
  ASSERT_TRUE(Find("Canvas/Levels")->activeSelf());
  EXPECT_EQ(scenes_->Active()->FindFirst<LevelPages>()->Pages(), 2);
  EXPECT_EQ(Find("Canvas/Levels/Page")->GetComponent<engine::UiText>()->text, "1 / 2");
  EXPECT_TRUE(Button(8).IsOpen());
  EXPECT_EQ(Button(8).Stars(), 2);
  EXPECT_TRUE(Button(9).IsOpen()) << "the one after the highest passed";
  EXPECT_FALSE(Button(10).IsOpen());
  EXPECT_EQ(Button(10).LevelSceneName(), "Lv10");

  Press("Canvas/Levels/Next");
  // The strip slides to its page over several frames; its position is exact only once the slide
  // has ended.
  Step(60);
  EXPECT_EQ(Find("Canvas/Levels/Page")->GetComponent<engine::UiText>()->text, "2 / 2");
  EXPECT_FLOAT_EQ(Find("Canvas/Levels/Strip")->GetComponent<engine::ScreenRect>()->AnchoredPosition().x, -1280.0f);

  Press("Canvas/Levels/Strip/Page2/9");
  EXPECT_EQ(GlobalValue::levelChosen, 9) << "played once its scene has loaded";
  EXPECT_TRUE(Find("Canvas/Loading")->activeSelf());
  // The click only asks for the level: the menu is still the active scene here, with the loading
  // panel over it.
  EXPECT_TRUE(scenes_->LoadPending());
}

TEST_F(MainMenuSceneTest, PlayStartsTheHighestOpenLevel) {
  // With 3 as the highest pass, level 4 is the highest open one.
  GlobalValue::LevelPass(3);
  Load();
  Press("Canvas/Home/Play");
  EXPECT_EQ(GlobalValue::levelChosen, 4) << "played once its scene has loaded";
  EXPECT_TRUE(Find("Canvas/Loading")->activeSelf());
}

TEST_F(MainMenuSceneTest, SwitchesShowTheirColourAndTurnTheVolumes) {
  // Set before the load, so the two switches start in different states and each colour is seen
  // from the start.
  GlobalValue::isSound = false;
  Load();
  auto colour = [&](const char* path) { return Find(path)->GetComponent<engine::UiImage>()->color; };
  EXPECT_EQ(colour("Canvas/Home/Music"), Menu().colorOn);
  EXPECT_EQ(colour("Canvas/Home/Sound"), Menu().colorOff);
  Press("Canvas/Home/Music");
  EXPECT_FALSE(GlobalValue::isMusic);
  EXPECT_EQ(colour("Canvas/Home/Music"), Menu().colorOff);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.0f);
  Press("Canvas/Home/Music");
  // Switching back on restores the volume set in the sound manager, not a fixed full volume.
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), SoundManager::Instance->musicsGameVolume);
  Press("Canvas/Home/Sound");
  EXPECT_TRUE(GlobalValue::isSound);
  EXPECT_EQ(colour("Canvas/Home/Sound"), Menu().colorOn);
  EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 1.0f);
  // One click for each of the three presses. The first two came while isSound was false, so a play
  // is counted even then.
  EXPECT_EQ(audio_->PlayCount("button_click"), 3);
}

TEST_F(MainMenuSceneTest, ResetAsksFirstThenWipesTheProgressAndReloadsButKeepsTheControls) {
  GlobalValue::LevelPass(4);
  // Any amount other than 200 would do: 200 is what the wiped store reports, so the check below
  // can tell that a reset took place.
  GlobalValue::SavedCoins(999);
  engine::ControlBindings& controls = engine::ControlBindings::Active();
  // K is not the default for Jump, so a reset that also wiped the controls would show.
  controls.BindKey(controls.Find("Jump"), engine::Key::K);
  Load();
  Press("Canvas/Home/Reset");
  ASSERT_TRUE(Find("Canvas/ResetConfirm")->activeSelf());
  Press("Canvas/ResetConfirm/Card/Face/Rim/Cream/No");
  EXPECT_FALSE(Find("Canvas/ResetConfirm")->activeSelf());
  EXPECT_EQ(GlobalValue::LevelPass(), 4) << "keeping changes nothing";

  Press("Canvas/Home/Reset");
  // Forgets the clicks of the earlier presses, leaving only the one for Yes to be counted.
  audio_->Clear();
  // Kept only to compare addresses: the reload replaces this scene, so the pointer must not be
  // followed afterwards.
  const engine::Scene* before = scenes_->Active();
  Press("Canvas/ResetConfirm/Card/Face/Rim/Cream/Yes");
  EXPECT_EQ(GlobalValue::LevelPass(), 0);
  EXPECT_EQ(GlobalValue::SavedCoins(), 200);
  EXPECT_EQ(audio_->PlayCount("button_click"), 1);
  EXPECT_EQ(controls.KeyOf(controls.Find("Jump")), engine::Key::K) << "the controls are no progress";
  // The reload is not finished within the press itself; it needs a few more frames.
  Step(3);
  EXPECT_NE(scenes_->Active(), before) << "the menu was loaded again";
  EXPECT_EQ(scenes_->ActiveName(), "MainMenu");
  // The bindings are shared by the whole process and would otherwise carry K into later tests.
  controls.ResetToDefaults();
}

TEST_F(MainMenuSceneTest, TheHelpPanelOpensAndCloses) {
  Load();
  EXPECT_FALSE(Find("Canvas/Helper")->activeSelf());
  Press("Canvas/Home/Help");
  EXPECT_TRUE(Find("Canvas/Helper")->activeSelf());
  Press("Canvas/Helper/Card/Face/Rim/Cream/Close");
  EXPECT_FALSE(Find("Canvas/Helper")->activeSelf());
}

TEST_F(MainMenuSceneTest, TheControlsScreenBindsTheNextKeyAndEscapeCancels) {
  engine::ControlBindings& controls = engine::ControlBindings::Active();
  engine::Input& input = engine::Input::Current();
  Load();
  Press("Canvas/Home/Controls");
  const std::string row = "Canvas/Controls/Card/Face/Rim/Cream/RowShoot";
  EXPECT_EQ(Find(row + "/Key/Text")->GetComponent<engine::UiText>()->text, "F");
  // Puts the row into waiting: the next physical key is taken as the binding and not as play
  // input.
  Press(row + "/Key");
  input.NotePhysicalKeyDown(engine::Key::Escape);
  Step();
  EXPECT_EQ(controls.KeyOf(controls.Find("Shoot")), engine::Key::F) << "cancelled";
  // Escape ended the waiting, so the row has to be pressed again before it takes another key.
  Press(row + "/Key");
  input.NotePhysicalKeyDown(engine::Key::J);
  Step();
  EXPECT_EQ(controls.KeyOf(controls.Find("Shoot")), engine::Key::J);
  EXPECT_EQ(Find(row + "/Key/Text")->GetComponent<engine::UiText>()->text, "J");
  Press(row + "/Pad");
  input.SetPad(engine::PadButton::Y, true);
  Step();
  // Released by hand, because a pad button stays down until it is set to false.
  input.SetPad(engine::PadButton::Y, false);
  EXPECT_EQ(controls.PadOf(controls.Find("Shoot")), engine::PadButton::Y);
  EXPECT_EQ(Find(row + "/Pad/Text")->GetComponent<engine::UiText>()->text, "Y");
  // The two actions swap buttons, so that no button is left serving both.
  EXPECT_EQ(Find("Canvas/Controls/Card/Face/Rim/Cream/RowGrenade/Pad/Text")->GetComponent<engine::UiText>()->text, "X")
      << "Grenade took Shoot's old button";
  // Checks the button and also puts the shared bindings back for the tests that follow.
  Press("Canvas/Controls/Card/Face/Rim/Cream/Defaults");
  EXPECT_EQ(controls.KeyOf(controls.Find("Shoot")), engine::Key::F);
  EXPECT_EQ(Find(row + "/Key/Text")->GetComponent<engine::UiText>()->text, "F");
}

TEST(ControlsHintTest, NamesThePlayersCurrentKeys) {
  engine::ControlBindings& controls = engine::ControlBindings::Active();
  EXPECT_EQ(ControlsHint::Fill("Jump: {Jump}  Shoot: {Shoot}"), "Jump: Space  Shoot: F");
  controls.BindKey(controls.Find("Jump"), engine::Key::K);
  EXPECT_EQ(ControlsHint::Fill("Jump: {Jump}"), "Jump: K");
  // An unknown action and a brace that is never closed are both copied through unchanged.
  EXPECT_EQ(ControlsHint::Fill("{Fly} and {Jump"), "{Fly} and {Jump") << "left as written";
  controls.ResetToDefaults();
  ControlsHint hint;
  hint.format = "Fly: {Fly}";
  // Fill keeps an unknown name without complaint, so Validate is what reports a misspelt action in
  // a hint.
  EXPECT_EQ(hint.Validate(), "no action called 'Fly'");
}

}  // namespace
}  // namespace game::testing
