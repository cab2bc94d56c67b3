#include "engine/render/renderer.h"

#include "engine/core/scene.h"
#include "engine/render/render_module.h"

namespace engine {

Renderer::Renderer() : serial_(RenderModule::NextSerial()) {}

void Renderer::OnActivated() { scene().Module<RenderModule>().AddRenderer(*this); }

void Renderer::OnDeactivated() {
  // Hidden or switched off: no report, and it must be seen again before it can leave.
  seen_ = false;
  scene().Module<RenderModule>().RemoveRenderer(*this);
}

}  // namespace engine
