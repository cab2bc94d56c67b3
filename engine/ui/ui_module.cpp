#include "engine/ui/ui_module.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_focus_scope.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {

namespace {
// Fills an entry's slot for one role with element (whose role says it is a Widget), unless taken.
template <class Widget>
void KeepFirst(Widget*& slot, UiElement* element) {
  if (slot == nullptr) slot = static_cast<Widget*>(element);
}

Color Tinted(Color c, Color by) { return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a}; }

TextAlign DrawAlign(UiText::Alignment a) {
  switch (a) {
    case UiText::Alignment::Left: return TextAlign::Left;
    case UiText::Alignment::Right: return TextAlign::Right;
    case UiText::Alignment::Center: break;
  }
  return TextAlign::Center;
}
}  // namespace

UiModule::UiModule(Scene& scene) : scene_(scene) {
  // Room for every finger of two hands, so presses never allocate.
  holds_.reserve(16);
}

void UiModule::BeforeFrame(Scene& /*scene*/, float /*dt*/) {
  Layout();
  Input& input = input_ != nullptr ? *input_ : Input::Current();
  HandleInput(input);
  UpdateFocus(input);
}

void UiModule::EnsureOrder() {
  // The entries' parents are looked at only after some object anywhere got another parent.
  if (!dirty_ && epoch_ == UiElement::Epoch() && parentChanges_ != Transform::ParentChanges()) {
    for (const Entry& e : entries_) {
      if (e.live->transform().Parent() != e.parent) {
        dirty_ = true;
        break;
      }
    }
    parentChanges_ = Transform::ParentChanges();
  }
  if (dirty_ || epoch_ != UiElement::Epoch()) Rebuild();
}

void UiModule::Rebuild() {
  epoch_ = UiElement::Epoch();
  parentChanges_ = Transform::ParentChanges();
  rebuiltAtParents_ = parentChanges_;
  dirty_ = false;
  laidOut_ = false;
  entries_.clear();
  for (const auto& o : scene_.Objects()) {
    if (o->transform().Parent() == nullptr && !o->IsDestroying()) Collect(*o, -1, -1);
  }
  // From now on any move of a widget's object or of one of its ancestors is heard of.
  scopes_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].live->transform().WatchForLayout();
    if (entries_[i].scope != nullptr) scopes_.push_back(static_cast<int>(i));
  }
}

UiModule::LayoutStamp UiModule::CurrentStamp() {
  return {Transform::LayoutChanges(), GameObject::ActiveFlagChanges(), ScreenRect::Edits(), ScreenArea()};
}

void UiModule::Collect(GameObject& object, int rectParent, int uiParent) {
  Entry e;
  bool any = false;
  for (const auto& c : object.Components()) {
    UiElement* element = c->AsUiElement();
    if (element == nullptr) continue;
    any = true;
    // The first widget of each role on the object is the one that counts.
    switch (element->role()) {
      case UiElement::Role::Rect: KeepFirst(e.rect, element); break;
      case UiElement::Role::Image: KeepFirst(e.image, element); break;
      case UiElement::Role::Text: KeepFirst(e.text, element); break;
      case UiElement::Role::Button: KeepFirst(e.button, element); break;
      case UiElement::Role::FocusScope: KeepFirst(e.scope, element); break;
    }
  }
  std::size_t at = 0;
  if (any) {
    e.object = object.Ref();
    e.live = &object;
    e.parent = object.transform().Parent();
    e.rectParent = rectParent;
    e.uiParent = uiParent;
    at = entries_.size();
    entries_.push_back(e);
    uiParent = static_cast<int>(at);
    if (e.rect != nullptr) rectParent = uiParent;
  }
  for (GameObject* child : object.transform().Children()) Collect(*child, rectParent, uiParent);
  if (any) entries_[at].end = static_cast<int>(entries_.size());
}

bool UiModule::ActiveUnderParentEntry(const Entry& e) const {
  // Only the objects up to the parent entry's are left to look at: usually the entry's own and
  // none or one plain object between.
  const GameObject* stop = e.uiParent >= 0 ? entries_[static_cast<std::size_t>(e.uiParent)].live : nullptr;
  for (const GameObject* o = e.live; o != nullptr && o != stop; o = o->transform().Parent()) {
    if (!o->activeSelf()) return false;
  }
  return true;
}

void UiModule::Layout() {
  EnsureOrder();
  // A layout reads the widgets' fields and the objects' active flags and transforms, up to the
  // scene's roots, and the screen's size: with none of them changed, every widget stays where it is.
  if (laidOut_ && CurrentStamp() == laidOutAt_) return;
  for (std::size_t i = 0; i < entries_.size();) {
    Entry& e = entries_[i];
    // Hidden widgets are neither drawn nor pressed; they are laid out once shown, before their
    // first press or draw (the next BeforeFrame or BuildDrawList), so a level's many hidden panels
    // cost nothing. Below a hidden entry everything is hidden too: the walk steps over it.
    if (!ActiveUnderParentEntry(e)) {
      const auto end = static_cast<std::size_t>(e.end);
      for (; i < end; ++i) entries_[i].shown = false;
      continue;
    }
    e.shown = true;
    ++i;
    Transform& t = e.live->transform();
    if (e.rect == nullptr) {
      // Placed by its transform alone: a point at its position.
      e.area = {t.Position().XY(), {0, 0}};
      continue;
    }
    // The parent rectangle is the nearest ScreenRect above (or the screen), carried along by
    // the offsets of any plain objects in between.
    UiRect parent = ScreenArea();
    Vec2 parentAt;
    if (e.rectParent >= 0) {
      const Entry& p = entries_[static_cast<std::size_t>(e.rectParent)];
      parent = p.area;
      parentAt = p.live->transform().Position().XY();
    }
    Vec2 parentScale{1, 1};
    if (const GameObject* direct = t.Parent()) {
      parent.min += direct->transform().Position().XY() - parentAt;
      const Vec3 s = direct->transform().LossyScale();
      parentScale = {s.x, s.y};
    }
    e.rect->Layout(parent, parentScale);
    e.area = e.rect->Rect();
  }
  // Taken after the layout's own moves of widgets: laid out again at once, nothing would change.
  laidOutAt_ = CurrentStamp();
  laidOut_ = true;
}

bool UiModule::Shown(const Entry& e) const {
  // The last layout's answer stands while no object changed its active flag since, and none its
  // parent since the entries were made (after that their links to parent entries could be stale).
  if (laidOut_ && laidOutAt_.activeFlags == GameObject::ActiveFlagChanges() &&
      rebuiltAtParents_ == Transform::ParentChanges()) {
    return e.shown && !e.live->IsDestroying();
  }
  return !e.live->IsDestroying() && e.live->activeInHierarchy();
}

void UiModule::BuildDrawList(DrawList& list) {
  Layout();
  for (Entry& e : entries_) {
    // Shown(e), from the layout just made.
    if (e.shown && !e.live->IsDestroying()) Draw(e, list);
  }
  DrawFocus(list);
}

void UiModule::Draw(Entry& e, DrawList& list) {
  const Transform& t = e.live->transform();
  const Vec3 scale = t.LossyScale();
  if (e.image != nullptr && e.image->enabled() && e.area.size.x > 0 && e.area.size.y > 0) {
    const bool held = e.button != nullptr && e.button->IsHeld();
    Color color = e.image->color;
    const SpriteFrame* frame = e.image->Frame();
    if (held) {
      color = Tinted(color, e.button->pressedTint);
      if (const SpriteFrame* pressed = e.button->PressedFrame()) frame = pressed;
    }
    // A fully transparent image adds no command but can still stop presses, because ButtonAt does
    // not look at colour.
    if (color.a > 0.0f) {
      DrawCommand& c = list.Add();
      c.kind = frame != nullptr ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Rect;
      c.frame = frame;
      c.dest = ToDrawSpace(e.area);
      c.color = color;
      // ScreenRect stores its size as absolute values, so mirroring has to be read from the sign
      // of the scale.
      c.flipX = scale.x < 0.0f;
      c.flipY = scale.y < 0.0f;
    }
  }
  if (e.text != nullptr && e.text->enabled() && !e.text->text.empty() && e.text->color.a > 0.0f) {
    // The font follows the vertical scale: size 20 at scale 0.5 or -0.5 draws at 10, while at 0.02
    // it rounds to 0 and the text is left out.
    const int size = static_cast<int>(std::lround(static_cast<float>(e.text->fontSize) * std::fabs(scale.y)));
    if (size <= 0) return;
    DrawCommand& c = list.Add();
    c.kind = DrawCommand::Kind::Text;
    c.dest = ToDrawSpace(e.area);
    c.text.assign(e.text->text);
    c.fontSize = size;
    c.align = DrawAlign(e.text->alignment);
    c.color = e.text->color;
  }
}

// Brings the list up to date but runs no layout. out is left untouched when the object carries no
// widget.
bool UiModule::RectOf(const GameObject& object, UiRect& out) {
  EnsureOrder();
  for (const Entry& e : entries_) {
    if (e.object.Get() == &object) {
      out = e.area;
      return true;
    }
  }
  return false;
}

UiButton* UiModule::ButtonAt(Vec2 screenPoint) {
  EnsureOrder();
  // Counts from the last index down to 0; testing before the decrement keeps the unsigned index
  // from wrapping, also for an empty list.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    const bool takesPointers = (e.image != nullptr && e.image->enabled() && e.image->blocksPointers) ||
                               (e.button != nullptr && e.button->enabled());
    if (!takesPointers || !e.area.Contains(screenPoint) || !Shown(e)) continue;
    // The topmost widget decides: its own button or one of its parents', else nobody.
    UiButton* b = e.button != nullptr ? e.button : e.object.Get()->GetComponentInParent<UiButton>();
    // The search ends here even without a usable button, so one that is not interactable covers
    // those beneath it.
    return b != nullptr && b->IsActiveAndEnabled() && b->interactable ? b : nullptr;
  }
  return nullptr;
}

}  // namespace engine
