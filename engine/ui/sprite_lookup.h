#pragma once
// Remembers the sprite frame found for a name, so a widget looks its picture up only when the
// name changes.

#include <string>

#include "engine/core/field_visitor.h"

namespace engine {

struct SpriteFrame;

class SpriteLookup final {
 public:
  // The frame called sprite.name, or nullptr for an empty or unknown name.
  const SpriteFrame* Get(const SpriteRef& sprite);

 private:
  // A copy of the last name looked up; it keeps its storage, so changing pictures does not allocate.
  std::string name_;
  const SpriteFrame* frame_ = nullptr;
};

}  // namespace engine
