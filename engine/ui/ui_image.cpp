/*
 * Exposes an image's fields and finds its frame; the lookup compares names on each call, so
 * assigning sprite directly works too.
 */
#include "engine/ui/ui_image.h"

#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(UiImage);

void UiImage::Fields(FieldVisitor& v) {
  v("color", color);
  v("sprite", sprite);
  v("blocksPointers", blocksPointers);
}

void UiImage::SetSprite(std::string_view name) {
  if (sprite.name != name) sprite.name.assign(name.data(), name.size());
}

const SpriteFrame* UiImage::Frame() const {
  return lookup_.Get(sprite);
}

}  // namespace engine
