#pragma once
// The reset button of the main menu: wipes the stored progress and reloads the menu, so every level
// button reads the fresh progress. The controls the player chose are kept (they are not progress).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class ResetData final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ResetData";

  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;

  void Reset();

 private:
  // The object of the scene's sound manager, found when the menu starts.
  engine::ObjectRef soundManager_;
};

}  // namespace game
