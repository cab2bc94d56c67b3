#pragma once
// The help panel of the main menu: hidden when the menu starts, shown and hidden by its buttons.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class MainMenuHelper final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MainMenuHelper";

  // The help panel.
  engine::ObjectRef Helper;

  void Fields(engine::FieldVisitor& v) override { v("Helper", Helper); }
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override { HideHelper(); }

  void ShowHelper();
  void HideHelper();
};

}  // namespace game
