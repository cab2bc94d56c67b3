#pragma once
// The scene's screen widgets. Every object that carries a widget component (ScreenRect, UiText,
// UiImage, UiButton) is in screen space; there is no special root. Each frame, before the
// behaviours run, the module lays the widgets out and turns the frame's pointer and screen-button
// events into button presses and releases; after the world is drawn, BuildDrawList adds the
// widgets on top. Widgets are ordered as the hierarchy is: parents under their children, earlier
// siblings under later ones, scene roots in creation order. Inactive objects are neither drawn
// nor pressed. Panels are plain objects shown and hidden with SetActive.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_module.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class GameObject;
class Input;
class ScreenRect;
class UiButton;
class UiImage;
class UiFocusScope;
class UiText;
struct ButtonEvent;
struct PointerEvent;

class UiModule final : public SceneModule {
 public:
  explicit UiModule(Scene& scene);
  // Before physics and everything else, so behaviours see this frame's presses.
  int Order() const override { return -100; }
  // Lays out, then handles the input's pointer and button events.
  void BeforeFrame(Scene& scene, float dt) override;

  // Reads events from input instead of Input::Current() (tests); nullptr goes back to it.
  void SetInput(Input* input) { input_ = input; }

  // The button with the keyboard and controller focus, or nullptr (ui_module_focus.cpp).
  UiButton* Focused() const;
  // Whether the focus is drawn: from the first menu key until a pointer press.
  bool FocusShown() const { return focusShown_; }
  // Keeps the keys away from the focus while a screen reads them itself (the controls screen
  // waiting for the key to bind).
  void PauseNavigation(bool paused) { navigationPaused_ = paused; }

  // Places every shown widget from its anchors, parents first (hidden ones keep their last place).
  void Layout();
  // Lays out and appends every shown widget, back to front; call after the world has drawn.
  void BuildDrawList(DrawList& list);

  // The button a press at this screen point (origin bottom left) would reach: the topmost
  // widget there that takes pointers decides; nullptr when it belongs to no button that is shown
  // and interactable.
  UiButton* ButtonAt(Vec2 screenPoint);
  // The rectangle of an object's widgets after the last layout that saw it shown (its ScreenRect,
  // or a point at its position); false for an object without widgets.
  bool RectOf(const GameObject& object, UiRect& out);

  // Forces a rebuild of the draw order: needed only after re-parenting an object that carries
  // no widget itself but holds some below it.
  void MarkDirty() { dirty_ = true; }

 private:
  struct Entry {
    ObjectRef object;
    // The object itself: it lives at least as long as its widget components, and the removal of
    // any of them forces a rebuild (UiElement::Epoch) before entries are read again.
    GameObject* live = nullptr;
    GameObject* parent = nullptr;  // the parent at the last rebuild, to notice re-parenting
    ScreenRect* rect = nullptr;
    UiImage* image = nullptr;
    UiText* text = nullptr;
    UiButton* button = nullptr;
    UiFocusScope* scope = nullptr;
    int rectParent = -1;  // index of the nearest ancestor entry with a ScreenRect
    int uiParent = -1;    // index of the nearest ancestor entry of any kind
    int end = 0;          // one past the last entry below this one (entries are in hierarchy order)
    bool shown = false;   // active in the hierarchy at the last layout
    UiRect area;          // where it was laid out
  };
  // A pointer (or the replay script) holding a button down.
  struct Hold {
    int pointerId = 0;
    ObjectRef object;
    UiButton* button = nullptr;
  };
  static constexpr int kScriptPointer = -1;

  // Everything outside the widgets that a layout depends on, as of a layout: while all of it
  // stands, laying out again would change nothing.
  struct LayoutStamp {
    std::uint64_t transforms = 0;  // Transform::LayoutChanges()
    std::uint64_t activeFlags = 0;  // GameObject::ActiveFlagChanges()
    std::uint64_t rectEdits = 0;    // ScreenRect::Edits()
    UiRect screen;
    bool operator==(const LayoutStamp&) const = default;
  };
  static LayoutStamp CurrentStamp();

  void EnsureOrder();
  void Rebuild();
  void Collect(GameObject& object, int rectParent, int uiParent);
  // Whether an entry is active in the hierarchy, given that its nearest ancestor entry is.
  bool ActiveUnderParentEntry(const Entry& e) const;
  bool Shown(const Entry& e) const;
  void Draw(Entry& e, DrawList& list);

  // ui_module_input.cpp
  void HandleInput(Input& input);
  void HandlePointer(const PointerEvent& e);
  void HandleScriptButton(const ButtonEvent& e);
  UiButton* FindButton(const ButtonEvent& e);
  void EndHiddenHolds();
  int FindHold(int pointerId, const UiButton* button) const;
  void BeginHold(int pointerId, UiButton& button);
  void EndHold(int index);

  // ui_module_focus.cpp
  void UpdateFocus(Input& input);
  UiFocusScope* TopScope() const;
  bool Focusable(const Entry& e, const UiFocusScope& scope) const;
  const Entry* EntryOf(const GameObject* object) const;
  const Entry* Nearest(const Entry& from, Vec2 direction, const UiFocusScope& scope) const;
  void DrawFocus(DrawList& list);

  Scene& scene_;
  Input* input_ = nullptr;
  ObjectRef focus_;
  bool focusShown_ = true;
  bool navigationPaused_ = false;
  std::vector<Entry> entries_;
  std::vector<int> scopes_;  // the entries with a focus scope, in order
  std::vector<Hold> holds_;
  std::uint64_t epoch_ = 0;
  std::uint64_t parentChanges_ = 0;  // Transform::ParentChanges() when the parents were last seen alike
  std::uint64_t rebuiltAtParents_ = 0;  // Transform::ParentChanges() at the last rebuild
  bool dirty_ = true;
  // The entries' shown flags and areas are those of a layout made at laidOutAt_.
  bool laidOut_ = false;
  LayoutStamp laidOutAt_;
};

}  // namespace engine
