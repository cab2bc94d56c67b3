#pragma once
// The scene's drawing side. Renderers, cameras, overlays and animators register here while they
// are active and enabled. After the late steps of each frame the module advances the animators and
// then reports "leaving the screen": a renderer that some camera saw and that no camera's view
// rectangle overlaps any more gets OnLeftScreen() on the components of its object. That check uses
// rectangles only, so headless runs behave like windowed ones. BuildDrawList turns the world, as
// the main camera sees it, into draw commands.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_module.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_view.h"
#include "engine/render/tile_drawing.h"

namespace engine {

class Animator;
class Camera;
class Renderer;
class ScreenOverlay;
class TileMap;

class RenderModule final : public SceneModule {
 public:
  explicit RenderModule(Scene& scene) : scene_(scene) {}
  // After physics and the other modules: the late steps have placed everything for the frame.
  int Order() const override { return 100; }
  void AfterLateFrame(Scene& scene) override;

  // Appends the frame as the main camera sees it: its background colour over the whole screen,
  // then tile maps and renderers sorted back to front (sortingOrder; at equal order tile maps
  // first, then creation order), culled to the view; then the overlays that go under the widgets.
  // Nothing but the background when the scene has no camera.
  void BuildDrawList(DrawList& list);
  // Appends the overlays that go over the widgets; call after the widgets have drawn.
  void BuildTopOverlays(DrawList& list);

  // See Camera::Main.
  Camera* MainCamera() const;
  // The view of the main camera for this frame; false without a camera.
  bool MainView(ScreenView& out) const;

  // Registration, called by the components themselves.
  void AddRenderer(Renderer& r);
  void RemoveRenderer(Renderer& r);
  void AddCamera(Camera& c);
  void RemoveCamera(Camera& c);
  void AddOverlay(ScreenOverlay& o);
  void RemoveOverlay(ScreenOverlay& o);
  void AddAnimator(Animator& a);
  void RemoveAnimator(Animator& a);

  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  // Numbers renderers, cameras and overlays in creation order.
  static std::uint64_t NextSerial();

 private:
  void AdvanceAnimators(float dt);
  void ReportLeftScreen();

  struct DrawItem {
    int order = 0;
    int group = 0;  // 0 = tile map, 1 = renderer
    std::uint64_t serial = 0;
    const void* what = nullptr;
  };

  Scene& scene_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<ScreenOverlay*> overlays_;
  std::vector<Animator*> animators_;
  // Per-frame scratch, kept between frames so steady frames do not allocate.
  std::vector<Animator*> animatorScratch_;
  std::vector<WorldRect> views_;
  std::vector<ObjectRef> leaving_;
  std::vector<TileMap*> tileMaps_;
  std::vector<DrawItem> items_;
  TileDrawing tiles_;
};

}  // namespace engine
