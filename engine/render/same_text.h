#pragma once
// Equality of two short texts, compared in place. Names of sprite frames, controllers and
// animation parameters are a few letters long and are compared every frame, mostly equal to what
// they were; a call into the C library's memcmp for each costs more than the comparison itself.

#include <cstddef>
#include <string_view>

namespace engine {

inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace engine
