/*
 * Fills the whole logical screen with one tinted command, whose alpha decides whether it is added
 * at all. The serial is taken at construction, so an overlay that is switched off and on returns
 * to its old place in the stack.
 */
#include "engine/render/screen_overlay.h"

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

REGISTER_COMPONENT(ScreenOverlay);

ScreenOverlay::ScreenOverlay() : serial_(RenderModule::NextSerial()) {}

void ScreenOverlay::Fields(FieldVisitor& v) {
  v("color", color);
  v("sprite", sprite);
  v("overWidgets", overWidgets);
}

void ScreenOverlay::OnActivated() { scene().Module<RenderModule>().AddOverlay(*this); }
void ScreenOverlay::OnDeactivated() { scene().Module<RenderModule>().RemoveOverlay(*this); }

void ScreenOverlay::Draw(DrawList& list) const {
  if (color.a <= 0.0f) return;
  // An unset sprite and one that does not resolve both end as a plain colour fill.
  const SpriteFrame* frame = sprite.Empty() ? nullptr : SpriteAtlas::Get().Resolve(sprite.name);
  DrawCommand& c = list.Add();
  c.kind = frame != nullptr ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Overlay;
  c.frame = frame;
  c.dest = {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  c.color = color;
}

}  // namespace engine
