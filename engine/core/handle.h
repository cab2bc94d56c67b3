#pragma once
// Handles to objects that read as null once the object is gone: an index into one process-wide
// slot table plus the generation the slot had when the handle was made.

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

class ObjectRef final {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* object);  // NOLINT: a pointer converts to a reference to it
  ObjectRef& operator=(GameObject* object) { return *this = ObjectRef(object); }

  // The object, or nullptr when none was set or it has been destroyed.
  inline GameObject* Get() const;
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 = no object
};

// The slot table behind ObjectRef; GameObject registers and releases itself.
class ObjectSlots final {
 public:
  struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };
  static Id Acquire(GameObject* object);
  static void Release(Id id);
  static GameObject* Lookup(std::uint32_t index, std::uint32_t generation) {
    if (generation == 0 || index >= table_.slots.size() || table_.slots[index].generation != generation) return nullptr;
    return table_.slots[index].object;
  }

 private:
  struct Slot {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
  };
  struct Table {
    std::vector<Slot> slots;  // index 0 is never used
    std::vector<std::uint32_t> free;
  };
  // Set up before any code runs (it is constant-initialized), so reading it needs no check.
  static Table table_;
};

inline GameObject* ObjectRef::Get() const { return ObjectSlots::Lookup(index_, generation_); }

}  // namespace engine
