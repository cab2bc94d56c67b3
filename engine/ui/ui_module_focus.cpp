// UiModule, the focus side: keyboard and controller work the topmost menu (a UiFocusScope).
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/input/control_bindings.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_focus_scope.h"
#include "engine/ui/ui_module.h"

namespace engine {

namespace {

// A menu command and every key and controller button that gives it.
struct MenuKeys {
  Key keys[2];
  PadButton pad;
};
constexpr MenuKeys kUp{{Key::Up, Key::W}, PadButton::Up};
constexpr MenuKeys kDown{{Key::Down, Key::S}, PadButton::Down};
constexpr MenuKeys kLeft{{Key::Left, Key::A}, PadButton::Left};
constexpr MenuKeys kRight{{Key::Right, Key::D}, PadButton::Right};
constexpr MenuKeys kPress{{Key::Enter, Key::Space}, PadButton::A};
constexpr MenuKeys kBack{{Key::Escape, Key::Backspace}, PadButton::B};

// True when the command was given this frame; its keys are then hidden from the game until let go.
bool Take(Input& input, const MenuKeys& m) {
  bool given = false;
  for (Key k : m.keys) {
    if (input.GetKeyDown(k)) {
      input.Consume(k);
      given = true;
    }
  }
  if (input.GetPadDown(m.pad)) {
    input.Consume(m.pad);
    // The key the controls give that button, which the same press also holds.
    input.Consume(ControlBindings::Active().GameKeyForPad(m.pad));
    given = true;
  }
  return given;
}

bool OnScreen(const UiRect& r) {
  const UiRect screen = ScreenArea();
  return r.size.x > 0 && r.size.y > 0 && r.min.x < screen.Max().x && r.Max().x > screen.min.x &&
         r.min.y < screen.Max().y && r.Max().y > screen.min.y;
}

void Press(UiButton& button) {
  button.SendPress();
  button.SendRelease();
}

}  // namespace

UiFocusScope* UiModule::TopScope() const {
  for (std::size_t i = scopes_.size(); i-- > 0;) {
    const Entry& e = entries_[static_cast<std::size_t>(scopes_[i])];
    if (Shown(e) && e.scope->enabled()) return e.scope;
  }
  return nullptr;
}

bool UiModule::Focusable(const Entry& e, const UiFocusScope& scope) const {
  if (e.button == nullptr || !e.button->interactable || !e.button->enabled() || !Shown(e) || !OnScreen(e.area)) {
    return false;
  }
  return e.object.Get()->GetComponentInParent<UiFocusScope>() == &scope;
}

const UiModule::Entry* UiModule::EntryOf(const GameObject* object) const {
  if (object == nullptr) return nullptr;
  for (const Entry& e : entries_) {
    if (e.object.Get() == object) return &e;
  }
  return nullptr;
}

UiButton* UiModule::Focused() const {
  const Entry* e = EntryOf(focus_.Get());
  return e != nullptr ? e->button : nullptr;
}

const UiModule::Entry* UiModule::Nearest(const Entry& from, Vec2 direction, const UiFocusScope& scope) const {
  const Vec2 start = from.area.Center();
  const Entry* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Entry& e : entries_) {
    if (&e == &from || !Focusable(e, scope)) continue;
    const Vec2 d = e.area.Center() - start;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1.0f) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Straight ahead beats nearer buttons off to the side.
    const float score = along + across * 2.0f;
    if (score < bestScore) {
      bestScore = score;
      best = &e;
    }
  }
  return best;
}

void UiModule::UpdateFocus(Input& input) {
  UiFocusScope* scope = TopScope();
  if (scope == nullptr) {
    focus_ = {};
    return;
  }
  const Entry* focused = EntryOf(focus_.Get());
  if (focused == nullptr || !Focusable(*focused, *scope)) {
    // Back where the player left this menu, else its first choice, else its first button.
    focused = nullptr;
    for (const ObjectRef* pick : {&scope->lastFocus, &scope->firstFocus}) {
      const Entry* e = EntryOf(pick->Get());
      if (e != nullptr && Focusable(*e, *scope)) {
        focused = e;
        break;
      }
    }
    for (std::size_t i = 0; focused == nullptr && i < entries_.size(); ++i) {
      if (Focusable(entries_[i], *scope)) focused = &entries_[i];
    }
    focus_ = focused != nullptr ? focused->object : ObjectRef();
  }
  scope->lastFocus = focus_;
  if (navigationPaused_) return;

  struct Move {
    const MenuKeys& keys;
    Vec2 direction;
  };
  const Move moves[] = {{kUp, {0, 1}}, {kDown, {0, -1}}, {kLeft, {-1, 0}}, {kRight, {1, 0}}};
  for (const Move& m : moves) {
    if (!Take(input, m.keys)) continue;
    // The first menu key only brings the focus back into view.
    if (!focusShown_) {
      focusShown_ = true;
      return;
    }
    if (focused == nullptr) return;
    if (const Entry* next = Nearest(*focused, m.direction, *scope)) {
      focus_ = next->object;
      scope->lastFocus = focus_;
    }
    return;
  }
  if (Take(input, kPress)) {
    focusShown_ = true;
    // Last: the press may hide this menu or end the scene.
    if (focused != nullptr) Press(*focused->button);
    return;
  }
  if (Take(input, kBack)) {
    const Entry* back = EntryOf(scope->backButton.Get());
    if (back != nullptr && back->button != nullptr && back->button->interactable && Shown(*back)) Press(*back->button);
  }
}

void UiModule::DrawFocus(DrawList& list) {
  const Entry* e = EntryOf(focus_.Get());
  if (e == nullptr || !focusShown_ || !Shown(*e)) return;
  // A bright frame a few pixels outside the button, drawn above everything.
  constexpr float kGap = 6.0f;
  constexpr float kWidth = 5.0f;
  const PixelRect r = ToDrawSpace(e->area);
  const float x0 = r.x - kGap - kWidth, y0 = r.y - kGap - kWidth;
  const float w = r.w + 2 * (kGap + kWidth), h = r.h + 2 * (kGap + kWidth);
  const PixelRect sides[] = {{x0, y0, w, kWidth}, {x0, y0 + h - kWidth, w, kWidth}, {x0, y0, kWidth, h},
                             {x0 + w - kWidth, y0, kWidth, h}};
  for (const PixelRect& side : sides) {
    DrawCommand& c = list.Add();
    c.kind = DrawCommand::Kind::Rect;
    c.frame = nullptr;
    c.dest = side;
    c.color = {1.0f, 0.86f, 0.2f, 1.0f};
  }
}

}  // namespace engine
