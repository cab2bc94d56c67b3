#pragma once
// Component types by name, for scene files and templates. Each type registers itself once:
//
//   REGISTER_COMPONENT(GameManager);   // in game_manager.cpp; the type has kTypeName
//
// Registration runs from static initialisers, so targets link the libraries whole.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class TypeRegistry final {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  static TypeRegistry& Instance();
  // name must have static storage (a type's kTypeName).
  void Register(std::string_view name, Factory factory);
  // Makes a component of the named type, or nullptr for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The registered names in alphabetical order (for error messages and docs).
  std::vector<std::string> Names() const;
  // The stable name string of a registered type (outlives every component).
  std::string_view StableName(std::string_view name) const;

 private:
  struct Entry {
    std::string_view name;  // the type's kTypeName, which has static storage
    Factory factory;
  };
  std::vector<Entry> entries_;  // sorted by name
};

// Adds a component of the named type to object; nullptr when the name is unknown.
Component* AddComponentByName(GameObject& object, std::string_view typeName);

template <class T>
struct ComponentRegistration {
  ComponentRegistration() {
    TypeRegistry::Instance().Register(T::kTypeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT(Type) \
  static const ::engine::ComponentRegistration<Type> ENGINE_CONCAT(kRegistration_, __LINE__) {}
