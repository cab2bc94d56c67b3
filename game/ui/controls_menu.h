#pragma once
// The controls screen of the main menu: one ControlRow per action of the game, each with a button
// for its keyboard key and one for its controller button. Pressing one waits for the next key (or
// controller button) and binds it; Escape cancels the wait. Every change is saved at once, in the
// controls file beside the progress store (a progress reset leaves it alone).

#include <cstddef>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/input/input.h"

namespace game {

class ControlRow;

class ControlsMenu final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ControlsMenu";

  // Text that says what the screen waits for.
  engine::ObjectRef prompt;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrame(float dt) override;

  // Waits for the key (or, with pad, the controller button) to bind to the row's action.
  void Listen(ControlRow& row, bool pad);
  // Back to the default keys and buttons.
  void Defaults();

  // What the rows show for a controller button.
  static std::string_view PadLabel(engine::PadButton pad);

 private:
  void StopListening(std::string_view promptText);
  void Refresh();

  engine::ObjectRef listening_;
  bool listeningPad_ = false;
  // The frame of the press that started the wait is not the key to bind.
  bool armed_ = false;
};

// One action's row of the controls screen.
class ControlRow final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ControlRow";

  // The action's name in the controls (engine/input/control_bindings.cpp): "Jump", "Shoot" ...
  std::string action;
  // Texts showing the action's name, key and controller button.
  engine::ObjectRef label;
  engine::ObjectRef keyText;
  engine::ObjectRef padText;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override { Refresh(); }

  // Shows the action's current key and button.
  void Refresh();
  std::size_t Index() const;
};

}  // namespace game
