/*
 * Keeps one process-wide list of names in which the position is the layer number. Lookups and
 * masks read that list on each call, so Set affects later results.
 */
#include "engine/core/layers.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Table() {
  static std::vector<std::string> names = Layers::Defaults();
  return names;
}
}  // namespace

std::vector<std::string> Layers::Defaults() {
  return {"Default", "Ground", "Platform", "Player", "Enemy", "Trigger", "Projectile", "Water",
          "Item", "Block", "Boss", "Effect"};
}

void Layers::Set(std::vector<std::string> names) {
  // A LayerMask has 32 bits, so a higher layer would have no bit.
  if (names.size() > 32) names.resize(32);
  Table() = std::move(names);
}

int Layers::NameToLayer(std::string_view name) {
  const auto& t = Table();
  auto at = std::find(t.begin(), t.end(), name);
  // The first of equal names wins, and an empty name gives -1 even if the list holds a blank
  // entry.
  return at == t.end() || name.empty() ? -1 : static_cast<int>(at - t.begin());
}

std::string_view Layers::Name(int layer) {
  const auto& t = Table();
  return layer >= 0 && layer < static_cast<int>(t.size()) ? std::string_view(t[layer]) : std::string_view();
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  // An unknown name gives -1, whose LayerBit is 0. With the default list, Ground (1) and Player
  // (3) give 2 | 8 = 10.
  for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

const std::vector<std::string>& Layers::All() { return Table(); }

}  // namespace engine
