#pragma once
// Fills the level selection with one button per level of the scene list ("Lv1", "Lv2", ...),
// columns x rows to a page, pages side by side on the strip that World_1 slides. The buttons are
// instances of a template named by their level number, so the selection grows with the levels.
// A page that is not full has its buttons centred.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class LevelPages final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LevelPages";

  // The strip that holds the pages (a ScreenRect).
  engine::ObjectRef strip;
  // The World_1 that slides the strip; told how many pages there are.
  engine::ObjectRef pager;
  // The level button (a Level with a UiButton).
  engine::TemplateRef levelButton;
  int columns = 4;
  int rows = 2;
  // Distance between the centres of neighbouring buttons, in screen pixels.
  engine::Vec2 spacing{230, 210};
  // Where the middle of the grid sits on its page, from the page's centre.
  engine::Vec2 gridCentre{0, -20};
  // Width of one page in screen pixels.
  float pageWidth = 1280.0f;
  // Text showing "page / pages"; optional.
  engine::ObjectRef pageText;
  // The page-turn buttons, hidden when everything fits on one page; optional.
  std::vector<engine::ObjectRef> turnButtons;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  void OnCreate() override;
  void OnFrame(float dt) override;

  // Number of pages built.
  int Pages() const { return pages_; }

 private:
  int pages_ = 0;
  int pageShown_ = 0;
};

}  // namespace game
