#pragma once
// A screen button: its object's ScreenRect is the area that takes presses (and a UiImage on the
// same object, or on its children, is what the player sees). Its press and release events are
// bound in scene data to operations by name: on press, pressTargets[i] gets
// SendMessage(pressMessages[i]) for every i; the same for release. A press starts when a finger
// or the mouse goes down on it (or a replay script presses it by name); the release follows when
// the last pointer holding it lets go anywhere, slides off it, or the button is hidden.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/sprite_lookup.h"
#include "engine/ui/ui_element.h"

namespace engine {

class UiButton final : public UiElement {
 public:
  Role role() const override { return Role::Button; }
  static constexpr std::string_view kTypeName = "UiButton";

  // Accepts presses; a closed level's button does not. Presses on it are swallowed.
  bool interactable = true;
  std::vector<ObjectRef> pressTargets;
  std::vector<std::string> pressMessages;
  std::vector<ObjectRef> releaseTargets;
  std::vector<std::string> releaseMessages;
  // Multiplies the image's colour while the button is held.
  Color pressedTint{0.7f, 0.7f, 0.7f, 1.0f};
  // Shown in place of the image's picture while held, if set.
  SpriteRef pressedSprite;

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;

  // Held by at least one pointer or script.
  bool IsHeld() const { return holders_ > 0; }
  // Sends the press (or release) messages to their targets now.
  void SendPress() { Send(pressTargets, pressMessages); }
  void SendRelease() { Send(releaseTargets, releaseMessages); }
  // The picture to show while held, or nullptr.
  const SpriteFrame* PressedFrame() { return pressedLookup_.Get(pressedSprite); }

 private:
  friend class UiModule;
  void Send(const std::vector<ObjectRef>& targets, const std::vector<std::string>& messages);

  int holders_ = 0;
  SpriteLookup pressedLookup_;
};

}  // namespace engine
