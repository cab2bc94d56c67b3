#pragma once
// The tutorial pop-up: shows a picture over the frozen game until the player closes it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class Tutorial final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Tutorial";
  // The pop-up of the loaded level; set when the level starts running.
  static Tutorial* Instance;

  // The image (UiImage) that shows the tutorial picture.
  engine::ObjectRef ImageTut;
  // Texts (UiText) under the picture, one line each; lines a tip does not fill are cleared.
  std::vector<engine::ObjectRef> TextLines;
  // The pop-up panel.
  engine::ObjectRef Panel;
  engine::SoundRef sound;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;
  void OnDestroyed() override;

  // Stops the player, shows the picture and its lines, and freezes game time.
  void Open(const engine::SpriteRef& picture, const std::vector<std::string>& lines = {});
  // Hides the pop-up and lets game time run again.
  void Close();
};

}  // namespace game
