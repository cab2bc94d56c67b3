#pragma once
// A polyline through a list of points (a rope, a laser): one width, one colour.

#include <string_view>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "LineRenderer";

  // The points in order; world space, or the object's local space when useWorldSpace is false.
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  // Thickness in world units.
  float width = 0.1f;
  Color color = Color::White();

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows (with points at the origin) or shrinks the list.
  void SetPositionCount(int count);
  // Sets point i; an index outside the list is ignored.
  void SetPosition(int index, Vec3 point);
  // Point i as stored (world or local), or the origin outside the list.
  Vec3 GetPosition(int index) const;
  // Point i in world space.
  Vec2 WorldPoint(int index) const;

  bool Bounds(WorldRect& out) const override;
  void Draw(DrawList& list, const ScreenView& view) const override;
};

}  // namespace engine
