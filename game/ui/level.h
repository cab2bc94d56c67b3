#pragma once
// One button of the level selection. Its object's name is the level's number ("3" plays "Lv3").
// When the button first shows, it reads the stored progress: it is open when the level before it
// has been passed (or isUnlock is set), shows the stars won when open and a lock when closed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class Level final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Level";

  // Open whatever the progress.
  bool isUnlock = false;
  // Text showing the level number.
  engine::ObjectRef numberTxt;
  // Lock picture, shown when the level is closed.
  engine::ObjectRef imageLocked;
  // Holder of the three stars, shown when the level is open.
  engine::ObjectRef starGroup;
  engine::ObjectRef star1;
  engine::ObjectRef star2;
  engine::ObjectRef star3;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;

  // Starts the level (an open button only).
  void Play();

  bool IsOpen() const { return open_; }
  int Stars() const { return stars_; }
  const std::string& LevelSceneName() const { return levelSceneName_; }

  // A level number written as a plain decimal from 1 ("7"), without sign, spaces or leading zeros.
  static std::optional<int> ParseNumber(std::string_view text);
  // The scene name of a level: "Lv" and its number.
  static std::string SceneName(int number);
  // The numbers of the level scenes ("Lv<n>") of a scene list, ascending, each once.
  static std::vector<int> NumbersInSceneList(const std::vector<std::string>& scenes);
  // Whether level n is open after levels up to levelPass have been passed; never overflows.
  static bool OpensAfter(int levelPass, int n) { return static_cast<long long>(levelPass) + 1 >= n; }

 private:
  std::string levelSceneName_;
  int number_ = 0;
  bool open_ = false;
  int stars_ = 0;
};

}  // namespace game
