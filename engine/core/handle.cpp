/*
 * Hands out slots to live objects and turns an index and generation back into a pointer. Release
 * raises the slot's generation before the slot can be reused, so older handles stop matching: once
 * slot 3 at generation 1 is released, the handle {3, 1} reads as null and the slot's next owner
 * gets {3, 2}.
 */
#include "engine/core/handle.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
  GameObject* object = nullptr;
  std::uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // index 0 is never used
  std::vector<std::uint32_t> free;
};
SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

ObjectSlots::Id ObjectSlots::Acquire(GameObject* object) {
  SlotTable& t = Table();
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
  SlotTable& t = Table();
  // A second release of the same id fails the generation check, so the slot does not enter the
  // free list twice.
  if (id.index == 0 || id.index >= t.slots.size() || t.slots[id.index].generation != id.generation) return;
  Slot& s = t.slots[id.index];
  s.object = nullptr;
  // Generation 0 means "no object", so skip it when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
}

GameObject* ObjectSlots::Lookup(std::uint32_t index, std::uint32_t generation) {
  const SlotTable& t = Table();
  if (generation == 0 || index >= t.slots.size() || t.slots[index].generation != generation) return nullptr;
  return t.slots[index].object;
}

}  // namespace engine
