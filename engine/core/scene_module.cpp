/*
 * Hands out module type ids, counting up from 0.
 */
#include "engine/core/scene_module.h"

namespace engine {

int NextModuleTypeId() {
  static int next = 0;
  return next++;
}

}  // namespace engine
