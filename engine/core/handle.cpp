#include "engine/core/handle.h"

namespace engine {

constinit ObjectSlots::Table ObjectSlots::table_;

ObjectSlots::Id ObjectSlots::Acquire(GameObject* object) {
  Table& t = table_;
  if (t.slots.empty()) t.slots.push_back({});  // index 0 stands for no object
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  return {index, t.slots[index].generation};
}

void ObjectSlots::Release(Id id) {
  Table& t = table_;
  if (id.index == 0 || id.index >= t.slots.size() || t.slots[id.index].generation != id.generation) return;
  Slot& s = t.slots[id.index];
  s.object = nullptr;
  // Generation 0 means "no object", so skip it when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
}

}  // namespace engine
