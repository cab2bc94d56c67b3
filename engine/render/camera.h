#pragma once
// An orthographic camera looking down -z at the plane of the game. Its object's x, y is the
// centre of the view; rotation is not supported. Screen points are logical pixels with the origin
// at the bottom left and y up (as screen widgets place things); draw commands flip y themselves.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/world_rect.h"

namespace engine {

class Camera final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Camera";
  // The tag that makes a camera the main one even when it is not the first.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // Half the height of the view, in world units.
  float orthographicSize = 5.0f;
  // What the world is drawn over where nothing else is.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  Camera();
  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  bool WantsFrameSteps() const override { return false; }
  void OnActivated() override;
  void OnDeactivated() override;

  // The camera tagged "MainCamera", or else the first camera of the scene; only active, enabled
  // cameras count. nullptr when the scene has none.
  static Camera* Main(const Scene& scene);

  // World point to logical screen pixels (origin bottom left, y up); z is the depth in front of
  // the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Logical screen pixels (origin bottom left) to a world point; screen z is the depth in front
  // of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // What the camera sees, in world units.
  WorldRect ViewRect() const;
  // Screen pixels per world unit.
  float PixelsPerUnit() const;
  // Half width and half height of the view in world units.
  Vec2 HalfExtents() const;
  // The logical resolution the camera draws into.
  static int ScreenWidth();
  static int ScreenHeight();

  // Creation order across renderers and cameras; the first camera is the lowest.
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint64_t serial_;
};

}  // namespace engine
