#pragma once
// What the game's component types and templates offer a map: each type's fields with their kinds
// and defaults, each template's component types; and the Tiled project file that lists them so
// designers pick classes and fill properties from lists in the editor.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"

namespace engine::tiled {

struct FieldDesc {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldUse use = FieldUse::Tuning;
  std::vector<std::string> enumNames;
  nlohmann::json defaultValue;  // as the scene format writes it
};

// The fields of a registered component type (empty for an unknown type).
const std::vector<FieldDesc>& FieldsOf(std::string_view type);
const FieldDesc* FindField(std::string_view type, std::string_view field);
// Whether name is a template under assets/templates.
bool IsTemplate(const std::string& name);
// The component types of a template's root object, its base templates' included.
std::vector<std::string> TemplateComponentTypes(const std::string& name);
// The same, also gathering the values the template files give ("Type.field" -> value).
std::vector<std::string> TemplateComponents(const std::string& name, nlohmann::json* values);
// The z of a template root's position (a map places objects in x and y only).
double TemplateDepth(const std::string& name);
// Forgets what was read of template files (after files change on disk).
void ClearTemplateInfo();
// Every template name under assets/templates, sorted.
std::vector<std::string> TemplateNames();

// Writes a Tiled project file (.tiled-project) with every component type and template as a class
// and every enum as an enum type. Returns "" or what went wrong.
std::string ExportTiledTypes(const std::string& file);

}  // namespace engine::tiled
