/*
 * Answers repeated requests for one name from the kept frame, a nullptr result included, without
 * asking the atlas again.
 */
#include "engine/ui/sprite_lookup.h"

#include "engine/render/sprite_atlas.h"

namespace engine {

const SpriteFrame* SpriteLookup::Get(const SpriteRef& sprite) {
  if (name_ != sprite.name) {
    name_ = sprite.name;
    frame_ = sprite.name.empty() ? nullptr : SpriteAtlas::Get().Resolve(sprite.name);
  }
  return frame_;
}

}  // namespace engine
