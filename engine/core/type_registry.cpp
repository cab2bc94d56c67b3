/*
 * Creates components from their type names. The entries stay sorted by name, which lets
 * registration and lookup share the same binary search. AddComponentByName joins the two lookups:
 * one makes the component, the other supplies its name.
 */
#include "engine/core/type_registry.h"

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"

namespace engine {

// Built on first use, so registration during static initialisation does not depend on the order of
// source files.
TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Register(std::string_view name, Factory factory) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  assert((at == entries_.end() || at->name != name) && "component type registered twice");
  entries_.insert(at, Entry{name, factory});
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  // The search gives the first name not below the one asked for: "Cat" among "Box" and "Door"
  // lands on "Door", hence the comparison.
  if (at == entries_.end() || at->name != name) return nullptr;
  return at->factory();
}

bool TypeRegistry::Has(std::string_view name) const { return !StableName(name).empty(); }

std::string_view TypeRegistry::StableName(std::string_view name) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  if (at == entries_.end() || at->name != name) return {};
  return at->name;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.emplace_back(e.name);
  return names;
}

Component* AddComponentByName(GameObject& object, std::string_view typeName) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  auto component = registry.Create(typeName);
  if (!component) return nullptr;
  // Passes the registry's view of the name, as the caller's characters may not live as long.
  return &object.AddComponent(std::move(component), registry.StableName(typeName));
}

}  // namespace engine
