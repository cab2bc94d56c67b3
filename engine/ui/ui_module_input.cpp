// UiModule, the input side: pointers and replay-script events become button presses and releases.
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_module.h"

namespace engine {

void UiModule::HandleInput(Input& input) {
  EndHiddenHolds();
  // Index loops: an operation run by a press may push more events (a script helper, a test).
  for (std::size_t i = 0; i < input.Pointers().size(); ++i) HandlePointer(input.Pointers()[i]);
  for (std::size_t i = 0; i < input.Buttons().size(); ++i) HandleScriptButton(input.Buttons()[i]);
}

void UiModule::EndHiddenHolds() {
  for (std::size_t i = holds_.size(); i-- > 0;) {
    const Hold& h = holds_[i];
    if (h.object.Get() == nullptr) {
      holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));  // gone: nobody to tell
    } else if (!h.button->IsActiveAndEnabled()) {
      // A panel hidden under a finger still ends the press, so a held pad direction stops.
      EndHold(static_cast<int>(i));
    }
  }
}

void UiModule::HandlePointer(const PointerEvent& e) {
  const Vec2 at = FromDrawSpace(e.position);
  const int held = FindHold(e.pointerId, nullptr);
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      // Pointer players see no focus until they reach for a menu key.
      focusShown_ = false;
      // A down without the up before it (focus lost mid-press) ends the old press first.
      if (held >= 0) EndHold(held);
      if (UiButton* b = ButtonAt(at)) BeginHold(e.pointerId, *b);
      break;
    }
    case PointerEvent::Kind::Move:
      if (held >= 0 && ButtonAt(at) != holds_[static_cast<std::size_t>(held)].button) EndHold(held);
      break;
    case PointerEvent::Kind::Up:
      // Released wherever it is: the on-screen pad must hear that a direction was let go.
      if (held >= 0) EndHold(held);
      break;
  }
}

void UiModule::HandleScriptButton(const ButtonEvent& e) {
  UiButton* b = FindButton(e);
  if (b == nullptr) {
    LogWarning("no screen button called '" + e.button + "'");
    return;
  }
  const int held = FindHold(kScriptPointer, b);
  if (e.press) {
    if (held < 0 && b->IsActiveAndEnabled() && b->interactable) BeginHold(kScriptPointer, *b);
  } else if (held >= 0) {
    EndHold(held);
  }
}

UiButton* UiModule::FindButton(const ButtonEvent& e) {
  EnsureOrder();
  if (e.button.find('/') != std::string::npos) {
    GameObject* o = scene_.FindByPath(e.button);
    return o != nullptr ? o->GetComponent<UiButton>() : nullptr;
  }
  // By name: a shown button wins over hidden ones of the same name (pages of level buttons).
  UiButton* hidden = nullptr;
  for (const Entry& entry : entries_) {
    if (entry.button == nullptr || entry.object.Get() == nullptr) continue;
    if (entry.object.Get()->name() != e.button) continue;
    if (Shown(entry)) return entry.button;
    if (hidden == nullptr) hidden = entry.button;
  }
  return hidden;
}

int UiModule::FindHold(int pointerId, const UiButton* button) const {
  for (std::size_t i = 0; i < holds_.size(); ++i) {
    if (holds_[i].pointerId == pointerId && (button == nullptr || holds_[i].button == button)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void UiModule::BeginHold(int pointerId, UiButton& button) {
  holds_.push_back({pointerId, button.gameObject().Ref(), &button});
  // A second finger on a held button adds no second press.
  if (button.holders_++ == 0) button.SendPress();
}

void UiModule::EndHold(int index) {
  // Removed before the messages go out, which may start other presses or releases.
  const Hold h = holds_[static_cast<std::size_t>(index)];
  holds_.erase(holds_.begin() + index);
  if (h.object.Get() == nullptr) return;
  if (--h.button->holders_ == 0) h.button->SendRelease();
}

}  // namespace engine
