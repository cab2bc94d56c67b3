/*
 * Builds the level pages once, at creation, then only keeps the page text current. OnCreate turns
 * the scene list into level numbers, lays out their buttons on page objects under the strip, and
 * gives the page count and width to the World_1 in pager. OnFrame works the other way round,
 * asking that World_1 for its target page. pages_ links the two, so creation has to come first.
 */
#include "game/ui/level_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/screen_rect.h"
#include "game/ui/level.h"
#include "game/ui/widgets.h"
#include "game/ui/world_1.h"

namespace game {

REGISTER_COMPONENT(LevelPages);

void LevelPages::Fields(engine::FieldVisitor& v) {
  v("strip", strip, "ScreenRect");
  v("pager", pager, "World_1");
  v("levelButton", levelButton);
  v("columns", columns);
  v("rows", rows);
  v("spacing", spacing);
  v("gridCentre", gridCentre);
  v("pageWidth", pageWidth);
  v("pageText", pageText);
  v("turnButtons", turnButtons);
  v("pages", pages_, engine::FieldUse::State);
}

// OnCreate divides by columns and by columns x rows, so a zero in either would divide by zero.
std::string LevelPages::Validate() {
  if (columns < 1 || rows < 1) return "columns and rows must be at least 1";
  return {};
}

void LevelPages::OnCreate() {
  const engine::SceneManager* scenes = engine::SceneManager::Get();
  engine::GameObject* holder = strip.Get();
  if (scenes == nullptr || holder == nullptr) return;
  const std::vector<int> levels = Level::NumbersInSceneList(scenes->Settings().scenes);
  const int perPage = columns * rows;
  // Rounds up so that a part-filled page counts: 10 levels at 4 x 2 give (10 + 7) / 8 = 2 pages.
  // An empty list still gets one page, without buttons.
  pages_ = std::max(1, (static_cast<int>(levels.size()) + perPage - 1) / perPage);
  for (int page = 0; page < pages_; ++page) {
    engine::GameObject& pageObject = scene().CreateObject("Page" + std::to_string(page + 1), holder);
    auto& pageRect = pageObject.AddComponent<engine::ScreenRect>();
    pageRect.SetAnchorMin({0, 0});
    pageRect.SetAnchorMax({1, 1});
    pageRect.SetSize({0, 0});
    pageRect.SetAnchoredPosition({pageWidth * static_cast<float>(page), 0});
    const int onPage = std::min(perPage, static_cast<int>(levels.size()) - page * perPage);
    const int rowsUsed = (onPage + columns - 1) / columns;
    for (int slot = 0; slot < onPage; ++slot) {
      const std::size_t i = static_cast<std::size_t>(page * perPage + slot);
      engine::GameObject* button = scene().Instantiate(levelButton, {}, 0.0f, &pageObject);
      if (button == nullptr) return;
      button->SetName(std::to_string(levels[i]));
      const int column = slot % columns;
      const int row = slot / columns;
      const int inRow = std::min(columns, onPage - row * columns);
      // Each row is centred on its own button count, and the block on the rows in use. With the
      // defaults, levels 9 and 10 of 10 land at x -115 and 115, y -20; a full page has its rows at
      // y 85 and -125.
      const engine::Vec2 at{
          gridCentre.x + (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * spacing.x,
          gridCentre.y + (static_cast<float>(rowsUsed - 1) * 0.5f - static_cast<float>(row)) * spacing.y};
      if (auto* rect = button->GetComponent<engine::ScreenRect>()) rect->SetAnchoredPosition(at);
    }
  }
  for (const engine::ObjectRef& turn : turnButtons) {
    if (engine::GameObject* o = turn.Get()) o->SetActive(pages_ > 1);
  }
  if (engine::GameObject* o = pager.Get()) {
    if (auto* world = o->GetComponent<World_1>()) {
      world->howManyBlocks = pages_;
      world->step = pageWidth;
    }
  }
}

}  // namespace game

namespace game {

void LevelPages::OnFrame(float) {
  const engine::GameObject* o = pager.Get();
  const World_1* world = o != nullptr ? o->GetComponent<World_1>() : nullptr;
  const int page = world != nullptr ? world->TargetPage() : 1;
  // pageShown_ starts at 0, so page 1 is written too; later frames touch the text only after a
  // turn.
  if (page == pageShown_) return;
  pageShown_ = page;
  SetWidgetText(pageText.Get(), pages_ > 1 ? std::to_string(page) + " / " + std::to_string(pages_) : std::string());
}

}  // namespace game
