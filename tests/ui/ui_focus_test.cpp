// Keyboard and controller focus over the screen buttons: moving, pressing, going back, which menu
// has the focus, and keys that worked a menu staying away from the game.
#include <gtest/gtest.h>

#include "engine/input/control_bindings.h"
#include "engine/ui/ui_focus_scope.h"
#include "tests/ui/ui_fixture.h"

namespace engine::testing_ui {
namespace {

// A menu of a 2 x 2 grid of buttons (corners 100/300 x 100/300) and a Back button.
class UiFocusTest : public UiFixture {
 protected:
  // The grid is made in reading order, so buttons_[0] to buttons_[3] are TopLeft, TopRight,
  // BottomLeft and BottomRight, and the first one made gets the focus. The closing Step() lets the
  // focus settle before a test looks at it.
  UiFocusTest() {
    target_ = &Target("Menu");
    GameObject& canvas = Canvas();
    menu_ = &Rect("Panel", &canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    scope_ = &menu_->AddComponent<UiFocusScope>();
    for (const auto& [name, corner] : {std::pair{"TopLeft", Vec2{100, 300}}, std::pair{"TopRight", Vec2{300, 300}},
                                       std::pair{"BottomLeft", Vec2{100, 100}},
                                       std::pair{"BottomRight", Vec2{300, 100}}}) {
      buttons_.push_back(&Button(name, menu_, corner, *target_, "Press", "Let"));
    }
    // Off the screen, so arrows never reach it; back still presses it.
    back_ = &Button("Back", menu_, {-400, 100}, *target_, "Back", "Let");
    scope_->backButton = back_->gameObject().Ref();
    Step();
  }

  std::string FocusName() const { return ui.Focused() != nullptr ? ui.Focused()->gameObject().name() : ""; }
  // Holds the key for one frame and lets go in the next, so that a second Tap of the same key
  // counts as a new press.
  void Tap(Key key) {
    input.SetKey(key, true);
    Step();
    input.SetKey(key, false);
    Step();
  }

  GameObject* target_ = nullptr;
  GameObject* menu_ = nullptr;
  UiFocusScope* scope_ = nullptr;
  std::vector<UiButton*> buttons_;
  UiButton* back_ = nullptr;
};

TEST_F(UiFocusTest, ArrowsMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
  EXPECT_EQ(FocusName(), "TopLeft") << "the first button of the menu";
  struct Move {
    Key key;
    const char* then;
  };
  // The second Right and the last Up find no button that way, so the focus stays instead of
  // wrapping round. A and W move like the left and up arrows.
  const Move moves[] = {{Key::Right, "TopRight"}, {Key::Right, "TopRight"}, {Key::Down, "BottomRight"},
                        {Key::A, "BottomLeft"},   {Key::W, "TopLeft"},       {Key::Up, "TopLeft"}};
  for (const Move& m : moves) {
    Tap(m.key);
    EXPECT_EQ(FocusName(), m.then) << KeyName(m.key);
  }
  EXPECT_TRUE(messages.empty()) << "moving presses nothing";
}

TEST_F(UiFocusTest, EnterOrControllerAPressesAndEscapePressesTheBackButton) {
  Tap(Key::Enter);
  EXPECT_EQ(messages, (std::vector<std::string>{"Menu.Press", "Menu.Let"}));
  messages.clear();
  input.SetPad(PadButton::A, true);
  // One frame is enough for both messages: the release follows the press at once, while A is still
  // held.
  Step();
  EXPECT_EQ(messages, (std::vector<std::string>{"Menu.Press", "Menu.Let"}));
  input.SetPad(PadButton::A, false);
  Step();
  messages.clear();
  Tap(Key::Escape);
  EXPECT_EQ(messages, (std::vector<std::string>{"Menu.Back", "Menu.Let"}));
  messages.clear();
  scope_->backButton = {};
  Tap(Key::Escape);
  EXPECT_TRUE(messages.empty()) << "a menu without a back button ignores back";
}

TEST_F(UiFocusTest, KeysThatWorkAMenuStayHiddenFromTheGameUntilLetGo) {
  // A controller's A holds Space too, as a real pad's does; either press works the menu.
  input.SetKey(Key::Space, true);
  input.SetPad(PadButton::A, true);
  Step();
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetPad(PadButton::A));
  input.SetKey(Key::Space, false);
  input.SetPad(PadButton::A, false);
  // Read before Step(), because that starts a fresh input frame and the release would be gone
  // anyway.
  EXPECT_FALSE(input.GetKeyUp(Key::Space)) << "nor its release";
  Step();
  input.SetKey(Key::Space, true);
  // Read before the next Step(), so the menu has not yet had a chance to claim the new press.
  EXPECT_TRUE(input.GetKeyDown(Key::Space)) << "the next press is the game's again";

  // With no menu on the screen the keys are the game's.
  input.SetKey(Key::Space, false);
  Step();
  menu_->SetActive(false);
  Step();
  input.SetKey(Key::Right, true);
  Step();
  EXPECT_TRUE(input.GetKey(Key::Right));
  EXPECT_EQ(ui.Focused(), nullptr);
}

TEST_F(UiFocusTest, TheTopmostMenuHasTheFocusAndTheOldOneGetsItBackWhereItWas) {
  // Moves off the first button, so that getting TopRight back later proves the focus was
  // remembered and not just reset to TopLeft.
  Tap(Key::Right);
  GameObject& popup = Rect("Popup", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  popup.AddComponent<UiFocusScope>();
  // Ok sits at x 600..700 in the row of TopRight, which a Left would reach if the menu below still
  // counted.
  Button("Ok", &popup, {600, 300}, *target_, "Ok", "Let");
  Step();
  EXPECT_EQ(FocusName(), "Ok");
  Tap(Key::Left);
  EXPECT_EQ(FocusName(), "Ok") << "the buttons below the pop-up are out of reach";
  popup.SetActive(false);
  Step();
  EXPECT_EQ(FocusName(), "TopRight");
}

TEST_F(UiFocusTest, ClosedHiddenAndOffScreenButtonsAreSkipped) {
  buttons_[1]->interactable = false;                       // TopRight
  buttons_[3]->gameObject().SetActive(false);              // BottomRight
  // Far starts at x 1500, beyond the 1280 wide screen, in the row of TopLeft; a Right from there
  // must not land on it.
  Rect("Far", menu_, {{0, 0}, {0, 0}, {0, 0}, {1500, 300}, {100, 100}}).AddComponent<UiButton>();
  Step();
  Tap(Key::Right);
  EXPECT_EQ(FocusName(), "TopLeft");
  Tap(Key::Down);
  // The neighbour to the right of BottomLeft is the hidden BottomRight, so this Right stays put.
  Tap(Key::Right);
  EXPECT_EQ(FocusName(), "BottomLeft");
}

TEST_F(UiFocusTest, APausedFocusLeavesTheKeysAloneAndTheFocusIsDrawnUntilAPointerPress) {
  // Taken while the focus frame is drawn, to compare with the count after a pointer press.
  const std::size_t plain = Draw().Size();
  ui.PauseNavigation(true);
  Tap(Key::Right);
  Tap(Key::Enter);
  EXPECT_EQ(FocusName(), "TopLeft");
  EXPECT_TRUE(messages.empty());
  ui.PauseNavigation(false);
  ASSERT_TRUE(ui.FocusShown());
  // No button lies under this point: the press hides the focus frame but leaves the focus where it
  // was.
  Down({900, 600});
  Step();
  EXPECT_FALSE(ui.FocusShown());
  EXPECT_LT(Draw().Size(), plain) << "no focus frame";
  Tap(Key::Right);
  EXPECT_TRUE(ui.FocusShown());
  EXPECT_EQ(FocusName(), "TopLeft") << "the first key only shows where the focus is";
}

}  // namespace
}  // namespace engine::testing_ui
