/*
 * Runs the rebinding screen: a row's button message climbs to the ControlsMenu above it, whose
 * Listen remembers that row, and OnFrame then polls input until something is bound or Escape
 * cancels. The bindings live in the shared active ControlBindings, and rows look their action up
 * by name each time they need its index. UI navigation is paused during the wait, so each way out
 * goes through StopListening, which resumes it.
 */
#include "game/ui/controls_menu.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/input/control_bindings.h"
#include "engine/input/input.h"
#include "engine/ui/ui_module.h"
#include "game/ui/sound_manager.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(ControlsMenu);
REGISTER_COMPONENT(ControlRow);

namespace {
constexpr std::string_view kIdlePrompt = "Choose an action to change its key or button";

constexpr std::string_view kPadLabels[] = {
    "A", "B", "X", "Y", "Back", "Start", "Left shoulder", "Right shoulder", "Left trigger",
    "D-pad up", "D-pad down", "D-pad left", "D-pad right",
};
// This checks the count alone. The labels must also stand in the order of PadButton, because
// PadLabel uses the enum value as the index.
static_assert(std::size(kPadLabels) == static_cast<std::size_t>(engine::PadButton::Count), "a label per button");
}  // namespace

std::string_view ControlsMenu::PadLabel(engine::PadButton pad) {
  const auto i = static_cast<std::size_t>(pad);
  // A value outside the table, Count included, shows as "-".
  return i < std::size(kPadLabels) ? kPadLabels[i] : std::string_view("-");
}

void ControlsMenu::Fields(engine::FieldVisitor& v) { v("prompt", prompt); }

bool ControlsMenu::HandleMessage(std::string_view name) {
  if (name != "Defaults") return false;
  Defaults();
  return true;
}

void ControlsMenu::OnActivated() {
  StopListening(kIdlePrompt);
  Refresh();
}

// Closing the screen in the middle of a wait ends the wait; otherwise navigation would stay
// paused.
void ControlsMenu::OnDeactivated() { StopListening(kIdlePrompt); }

void ControlsMenu::Listen(ControlRow& row, bool pad) {
  SoundManager::Click();
  listening_ = row.gameObject().Ref();
  listeningPad_ = pad;
  armed_ = false;
  scene().Module<engine::UiModule>().PauseNavigation(true);
  const engine::ControlAction& action = engine::ControlBindings::Active().Action(row.Index());
  SetWidgetText(prompt.Get(), std::string(pad ? "Press a controller button for " : "Press a key for ") +
                                  std::string(action.label) + "   (Escape: cancel)");
}

void ControlsMenu::StopListening(std::string_view promptText) {
  listening_ = {};
  // Unlike Listen, this also runs when the screen is activated or deactivated, so it checks that
  // the scene has a UI module before using it.
  if (scene().FindModule<engine::UiModule>() != nullptr) scene().Module<engine::UiModule>().PauseNavigation(false);
  SetWidgetText(prompt.Get(), promptText);
}

void ControlsMenu::OnFrame(float) {
  engine::GameObject* rowObject = listening_.Get();
  // An empty reference is the idle state, and a row object that no longer resolves is treated the
  // same way.
  if (rowObject == nullptr) return;
  if (!armed_) {
    // The first OnFrame after Listen reads no input; binding can start on the second.
    armed_ = true;
    return;
  }
  engine::Input& input = engine::Input::Current();
  const ControlRow* row = rowObject->GetComponent<ControlRow>();
  engine::ControlBindings& controls = engine::ControlBindings::Active();
  const engine::Key key = input.PhysicalKeyDown();
  // Tested before either kind of binding, so Escape cancels a controller wait too and can't be
  // bound from this screen.
  if (key == engine::Key::Escape) {
    input.Consume(engine::Key::Escape);
    StopListening(kIdlePrompt);
    return;
  }
  bool bound = false;
  if (listeningPad_) {
    // If several buttons go down in one frame, the lowest enum value wins and the loop stops
    // there.
    for (int p = 0; p < static_cast<int>(engine::PadButton::Count) && !bound; ++p) {
      const auto pad = static_cast<engine::PadButton>(p);
      if (!input.GetPadDown(pad)) continue;
      controls.BindPad(row->Index(), pad);
      input.Consume(pad);
      bound = true;
    }
  } else if (key != engine::Key::Unknown) {
    controls.BindKey(row->Index(), key);
    bound = true;
  }
  if (!bound) return;
  controls.SaveIfStored();
  SoundManager::Click();
  StopListening(kIdlePrompt);
  Refresh();
}

void ControlsMenu::Defaults() {
  SoundManager::Click();
  engine::ControlBindings::Active().ResetToDefaults();
  engine::ControlBindings::Active().SaveIfStored();
  // Also drops a wait in progress, so the next key press is not bound over the restored defaults.
  StopListening(kIdlePrompt);
  Refresh();
}

void ControlsMenu::Refresh() {
  std::vector<ControlRow*> rows;
  scene().FindAll(rows);
  // Redraws all the rows found, not just the edited one, since Defaults can change any of them.
  for (ControlRow* row : rows) row->Refresh();
}

void ControlRow::Fields(engine::FieldVisitor& v) {
  v("action", action);
  v("label", label);
  v("keyText", keyText);
  v("padText", padText);
}

std::string ControlRow::Validate() {
  // Find answers Count() when it knows no such action; Refresh relies on the same convention to
  // leave the texts alone.
  if (engine::ControlBindings::Active().Find(action) == engine::ControlBindings::Active().Count()) {
    return "no action called '" + action + "'";
  }
  return {};
}

bool ControlRow::HandleMessage(std::string_view name) {
  ControlsMenu* menu = gameObject().GetComponentInParent<ControlsMenu>();
  if (menu == nullptr || (name != "BindKey" && name != "BindPad")) return false;
  menu->Listen(*this, name == "BindPad");
  return true;
}

std::size_t ControlRow::Index() const { return engine::ControlBindings::Active().Find(action); }

void ControlRow::Refresh() {
  const engine::ControlBindings& controls = engine::ControlBindings::Active();
  const std::size_t i = Index();
  if (i >= controls.Count()) return;
  SetWidgetText(label.Get(), controls.Action(i).label);
  SetWidgetText(keyText.Get(), engine::KeyName(controls.KeyOf(i)));
  SetWidgetText(padText.Get(), ControlsMenu::PadLabel(controls.PadOf(i)));
}

}  // namespace game
