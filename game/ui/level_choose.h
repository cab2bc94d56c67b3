#pragma once
// Pages of level buttons shown one at a time: Next and Previous turn one page, clamped to the first
// and last page.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class LevelChoose final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LevelChoose";

  // The page objects, in order.
  std::vector<engine::ObjectRef> Levels;
  // Number of pages, set when the menu starts.
  int numberBlock = 0;
  // The page shown, from 1.
  int currentBlock = 1;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnActivated() override;
  void OnStart() override;

  void Next();
  void Previous();

 private:
  void ShowBlock();
};

}  // namespace game
