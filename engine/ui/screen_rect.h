#pragma once
// Where a widget sits: a rectangle anchored inside its parent's rectangle (the nearest ancestor
// with a ScreenRect, else the whole screen). Each layout sets the object's transform position to
// the rectangle's pivot, so children, texts and images follow. Units are logical screen pixels,
// origin bottom left, y up.
//
//   anchorMin/anchorMax  fractions (0..1) of the parent rectangle; equal values pin the widget
//                        to one point, different values stretch it with the parent
//   pivot                the point of the widget (fractions of its own size) that is placed
//   anchoredPosition     offset of the pivot from its anchor point
//   size                 the widget's size; with stretched anchors, what is added to the span
//                        between them (0 = exactly the span, -20 = 10 pixels in on each side)
//
// The object's scale scales the widget about its pivot (a bar with pivot (0, 0.5) shrinks
// towards its left end). Moving the transform from game code or an animation is kept: the next
// layout reads the new place back into anchoredPosition. Rotation is not supported.

#include <cstdint>
#include <string_view>

#include "engine/ui/ui_element.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ScreenRect final : public UiElement {
 public:
  Role role() const override { return Role::Rect; }
  static constexpr std::string_view kTypeName = "ScreenRect";

  // Anchors, pivot and size; see the file comment (the size is in pixels).
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 Size() const { return size_; }
  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  void SetPivot(Vec2 pivot);
  void SetSize(Vec2 size);
  // Grows whenever any widget's anchors, pivot, size or anchored position may have changed (a
  // setter, or a visit of its fields), so a layout can tell that none did without looking.
  static std::uint64_t Edits() { return edits_; }

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;

  // The pivot's offset from the anchor point, in the parent's pixels.
  Vec2 AnchoredPosition() const;
  // Moves the widget at once (its transform too), keeping its anchors.
  void SetAnchoredPosition(Vec2 position);

  // The rectangle in screen pixels after the last layout (scale applied).
  const UiRect& Rect() const { return rect_; }

  // Places the widget inside parent, whose own scale is parentScale (the parent object's world
  // scale). Called by UiModule, parents before children.
  void Layout(const UiRect& parent, Vec2 parentScale);

 private:
  // The anchor point in screen pixels for a parent rectangle.
  Vec2 AnchorPoint(const UiRect& parent) const;
  bool MovedSinceLayout() const;

  // Everything a layout reads. A layout with the same inputs as the last one would change
  // nothing, so it is skipped (most widgets stand still for many frames).
  struct LayoutInputs {
    UiRect parent;
    Vec2 parentScale;
    Vec2 anchorMin, anchorMax, pivot, size, anchoredPosition;
    std::uint64_t transformVersion = 0;
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs Inputs(const UiRect& parent, Vec2 parentScale) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_{100, 100};
  Vec2 anchoredPosition_;
  LayoutInputs lastInputs_;
  UiRect rect_;
  // What the last layout saw and wrote, to tell our own moves from anyone else's.
  bool laidOut_ = false;
  Vec3 writtenLocal_;
  Vec2 anchorPoint_;
  Vec2 parentScale_{1, 1};
  static inline std::uint64_t edits_ = 0;
};

}  // namespace engine
