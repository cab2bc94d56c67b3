/*
 * Decides once, in OnStart, whether a level button is open, from its object name and the stored
 * progress, and sets its pictures and button to match. Play later relies on that cached result,
 * records the chosen number and hands the scene name to the main menu. The static helpers turn
 * level numbers into scene names and back, and are also used by other menu code.
 */
#include "game/ui/level.h"

#include <algorithm>
#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_button.h"
#include "game/flow/global_value.h"
#include "game/ui/main_menu_home_scene.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(Level);

namespace {
void Show(const engine::ObjectRef& o, bool visible) {
  if (engine::GameObject* object = o.Get()) object->SetActive(visible);
}
}  // namespace

void Level::Fields(engine::FieldVisitor& v) {
  v("isUnlock", isUnlock);
  v("numberTxt", numberTxt);
  v("imageLocked", imageLocked);
  v("starGroup", starGroup);
  v("star1", star1);
  v("star2", star2);
  v("star3", star3);
  v("levelSceneName", levelSceneName_, engine::FieldUse::State);
  v("open", open_, engine::FieldUse::State);
  v("stars", stars_, engine::FieldUse::State);
}

bool Level::HandleMessage(std::string_view name) {
  if (name != "Play") return false;
  Play();
  return true;
}

std::optional<int> Level::ParseNumber(std::string_view text) {
  // The empty test must come first, as front() needs at least one character. Refusing a leading
  // '0' rules out both "0" and "07".
  if (text.empty() || text.front() == '0') return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars takes a leading '-'; a level number has none, and must fit an int.
  if (ec != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
  return n;
}

std::string Level::SceneName(int number) { return "Lv" + std::to_string(number); }

std::vector<int> Level::NumbersInSceneList(const std::vector<std::string>& scenes) {
  std::vector<int> numbers;
  for (const std::string& scene : scenes) {
    // Three characters is the shortest match, "Lv1". A list of "Menu", "Lv10", "Lv2", "Lv2" ends
    // up as 2, 10.
    if (scene.size() < 3 || scene.compare(0, 2, "Lv") != 0) continue;
    if (const auto n = ParseNumber(std::string_view(scene).substr(2))) numbers.push_back(*n);
  }
  std::sort(numbers.begin(), numbers.end());
  // unique drops only neighbouring duplicates, so the sort has to come before it.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

void Level::OnStart() {
  const std::string& name = gameObject().name();
  SetWidgetText(numberTxt.Get(), name);
  levelSceneName_ = "Lv" + name;
  const std::optional<int> number = ParseNumber(name);
  if (!number) {
    // A name that is no level number opens nothing: the button stays closed.
    engine::LogWarning("level button '" + gameObject().Path() + "': its name '" + name +
                       "' is not a level number (1, 2, ... without leading zeros); the button stays closed");
  }
  number_ = number.value_or(0);
  // With level 2 passed, levels 1 to 3 are open and 4 is closed. isUnlock skips the progress test
  // but can't open a button without a valid number.
  open_ = number.has_value() && (isUnlock || OpensAfter(GlobalValue::LevelPass(), *number));
  stars_ = GlobalValue::LevelStar(levelSceneName_);
  Show(star1, open_ && stars_ >= 1);
  Show(star2, open_ && stars_ >= 2);
  Show(star3, open_ && stars_ >= 3);
  Show(imageLocked, !open_);
  Show(starGroup, open_);
  if (auto* button = gameObject().GetComponent<engine::UiButton>()) button->interactable = open_;
}

void Level::Play() {
  // Guards the message path itself, whatever state the UiButton is in.
  if (!open_) return;
  GlobalValue::levelChosen = number_;
  if (MainMenuHomeScene::Instance != nullptr) MainMenuHomeScene::Instance->LoadScene(levelSceneName_);
}

}  // namespace game
