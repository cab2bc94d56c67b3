#include "engine/render/render_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/prefetch.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screen_overlay.h"
#include "engine/scene/tile_map.h"

namespace engine {

namespace {

// Does nothing when the item is not listed; the others keep their order.
template <class T>
void Remove(std::vector<T*>& v, T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) v.erase(it);
}

// In long lists each step would begin by waiting for memory (they outgrow the caches): the walks
// below ask for an item some places ahead, and for what it points to a few places ahead (the item
// itself has arrived by then).
constexpr std::size_t kFetchAhead = 8;
constexpr std::size_t kFetchPointedAhead = 4;
// How much of a renderer is fetched ahead: about all of a sprite renderer, whose bounds read
// fields from its start to its end.
constexpr std::size_t kRendererHead = 256;

template <class T>
void AddOnce(std::vector<T*>& v, T* item) {
  if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}

}  // namespace

// Numbers start at 1 and come from one counter, so serials of different kinds can be compared.
std::uint64_t RenderModule::NextSerial() {
  static std::uint64_t next = 0;
  return ++next;
}

void RenderModule::AddRenderer(Renderer& r) { AddOnce(renderers_, &r); }
void RenderModule::RemoveRenderer(Renderer& r) { Remove(renderers_, &r); }
void RenderModule::AddCamera(Camera& c) { AddOnce(cameras_, &c); }
void RenderModule::RemoveCamera(Camera& c) { Remove(cameras_, &c); }
void RenderModule::AddAnimator(Animator& a) { AddOnce(animators_, &a); }
void RenderModule::RemoveAnimator(Animator& a) { Remove(animators_, &a); }

void RenderModule::AddOverlay(ScreenOverlay& o) {
  if (std::find(overlays_.begin(), overlays_.end(), &o) != overlays_.end()) return;
  // Kept in creation order: later overlays draw over earlier ones.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), &o,
                             [](const ScreenOverlay* a, const ScreenOverlay* b) { return a->serial() < b->serial(); });
  overlays_.insert(at, &o);
}
void RenderModule::RemoveOverlay(ScreenOverlay& o) { Remove(overlays_, &o); }

// The list is in activation order, which changes when a camera is switched off and on, so the
// lowest serial is searched for over the whole list. With serials 3 and 7 and only 7 tagged, 7
// wins; with both tagged, 3 wins.
Camera* RenderModule::MainCamera() const {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  for (Camera* c : cameras_) {
    if (first == nullptr || c->serial() < first->serial()) first = c;
    if (c->gameObject().CompareTag(Camera::kMainCameraTag) && (tagged == nullptr || c->serial() < tagged->serial())) {
      tagged = c;
    }
  }
  return tagged != nullptr ? tagged : first;
}

bool RenderModule::MainView(ScreenView& out) const {
  const Camera* cam = MainCamera();
  if (cam == nullptr) return false;
  out.rect = cam->ViewRect();
  out.pixelsPerUnit = cam->PixelsPerUnit();
  out.screenHeight = static_cast<float>(Screen::Height());
  return true;
}

void RenderModule::AfterLateFrame(Scene& scene) {
  AdvanceAnimators(scene.time().dt);
  ReportLeftScreen();
}

void RenderModule::AdvanceAnimators(float dt) {
  // A copy: animation events may switch animators on or off while we walk the list.
  animatorScratch_.assign(animators_.begin(), animators_.end());
  const std::size_t n = animatorScratch_.size();
  const std::size_t fetch = PrefetchLimit(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kFetchAhead < fetch) PrefetchObject(animatorScratch_[i + kFetchAhead], sizeof(Animator));
    if (i + kFetchPointedAhead < fetch) PrefetchObject(&animatorScratch_[i + kFetchPointedAhead]->gameObject(), 128);
    Animator* a = animatorScratch_[i];
    if (a->IsActiveAndEnabled() && !a->gameObject().IsDestroying()) a->Advance(dt);
  }
}

void RenderModule::ReportLeftScreen() {
  views_.clear();
  for (const Camera* c : cameras_) views_.push_back(c->ViewRect());
  leaving_.clear();
  const std::size_t n = renderers_.size();
  const std::size_t fetch = PrefetchLimit(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A renderer reads its object's transform (its place in the world).
    if (i + kFetchAhead < fetch) PrefetchObject(renderers_[i + kFetchAhead], kRendererHead);
    if (i + kFetchPointedAhead < fetch) {
      PrefetchObject(&renderers_[i + kFetchPointedAhead]->gameObject().transform(), sizeof(Transform));
    }
    Renderer* r = renderers_[i];
    WorldRect bounds;
    // Nothing to show (no frame, no points) is neither seen nor gone.
    if (!r->Bounds(bounds)) continue;
    const bool seen = std::any_of(views_.begin(), views_.end(), [&](const WorldRect& v) { return v.Overlaps(bounds); });
    if (seen) {
      r->seen_ = true;
    } else if (r->seen_) {
      r->seen_ = false;
      leaving_.push_back(r->gameObject().Ref());
    }
  }
  // Reports run after the walk: they may move, hide or switch off anything.
  for (const ObjectRef& ref : leaving_) {
    GameObject* o = ref.Get();
    if (o == nullptr || o->IsDestroying() || !o->activeInHierarchy()) continue;
    const auto& components = o->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (c.IsActiveAndEnabled()) c.OnLeftScreen();
    }
  }
}

void RenderModule::BuildDrawList(DrawList& list) {
  const Camera* cam = MainCamera();
  // This reference must be finished with before the next Add, which may reallocate the command
  // storage.
  DrawCommand& bg = list.Add();
  bg.kind = DrawCommand::Kind::Rect;
  bg.dest = {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  bg.color = cam != nullptr ? cam->backgroundColor : Color::Black();
  bg.color.a = 1.0f;  // the clear colour is never see-through
  ScreenView view;
  if (!MainView(view)) return;

  items_.clear();
  tileMaps_.clear();
  scene_.FindAll<TileMap>(tileMaps_);
  // Tile maps all sit at order 0 and use their position in the found list as tie-breaker. A
  // renderer at order -1 therefore draws behind them, and one at order 0 in front.
  for (std::size_t i = 0; i < tileMaps_.size(); ++i) items_.push_back({0, 0, i, tileMaps_[i]});
  for (Renderer* r : renderers_) {
    WorldRect bounds;
    if (r->Bounds(bounds) && bounds.Overlaps(view.rect)) items_.push_back({r->sortingOrder, 1, r->serial(), r});
  }
  // std::sort is not stable, so the serial is compared last to keep equal items from swapping
  // between frames.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.group != b.group) return a.group < b.group;
    return a.serial < b.serial;
  });
  const double time = scene_.time().time;
  for (const DrawItem& item : items_) {
    // The group tells which type the untyped pointer was made from; casting to any other type
    // would be undefined.
    if (item.group == 0) tiles_.Draw(*static_cast<const TileMap*>(item.what), view, time, list);
    else static_cast<const Renderer*>(item.what)->Draw(list, view);
  }
  tiles_.Prune();
  for (const ScreenOverlay* o : overlays_) {
    if (!o->overWidgets) o->Draw(list);
  }
}

// Does not depend on a camera, so a fade over the widgets still shows in a scene without one.
void RenderModule::BuildTopOverlays(DrawList& list) {
  for (const ScreenOverlay* o : overlays_) {
    if (o->overWidgets) o->Draw(list);
  }
}

}  // namespace engine
