/*
 * Construction and destruction both raise the shared epoch, so swapping one widget for another
 * still shows.
 */
#include "engine/ui/ui_element.h"

#include "engine/core/scene.h"
#include "engine/ui/ui_module.h"

namespace engine {

UiElement::UiElement() { ++epoch_; }

UiElement::~UiElement() { ++epoch_; }

void UiElement::OnCreate() { scene().Module<UiModule>(); }

}  // namespace engine
