#pragma once
// Collision layers by name. The names come from the project settings (assets/project.json); until
// they are loaded the built-in list below applies.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Layers final {
 public:
  // Replaces the names; index = layer number (at most 32).
  static void Set(std::vector<std::string> names);
  // The layer number of name, or -1 when there is no such layer.
  static int NameToLayer(std::string_view name);
  // The name of a layer number, or "" when unused.
  static std::string_view Name(int layer);
  // The mask of every named layer (unknown names add nothing).
  static LayerMask Mask(std::initializer_list<std::string_view> names);
  static const std::vector<std::string>& All();
  // The names in use before the settings are read.
  static std::vector<std::string> Defaults();
};

}  // namespace engine
