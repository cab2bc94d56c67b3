// The Tiled project file lists every component type and template with its fields and defaults.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene/tiled_types.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

const json& TypeNamed(const json& project, const std::string& name) {
  for (const json& t : project["propertyTypes"]) {
    if (t["name"] == name) return t;
  }
  static const json none;
  ADD_FAILURE() << "no type " << name;
  return none;
}

const json& MemberNamed(const json& type, const std::string& name) {
  for (const json& m : type["members"]) {
    if (m["name"] == name) return m;
  }
  static const json none;
  ADD_FAILURE() << "no member " << name << " in " << type.value("name", "");
  return none;
}

TEST(TiledTypesTest, TheProjectFileListsClassesWithTheirFieldsAndDefaults) {
  testing_support::TempDir dir;
  const std::string file = dir.path() + "/game.tiled-project";
  ASSERT_EQ(engine::tiled::ExportTiledTypes(file), "");
  std::ifstream in(file);
  const json project = json::parse(in, nullptr, false);
  ASSERT_TRUE(project.is_object());
  // A component type: its own field names, with the defaults of the code.
  const json& level = TypeNamed(project, "LevelManager");
  EXPECT_EQ(level["useAs"], json({"object"}));
  EXPECT_EQ(MemberNamed(level, "timer"), json({{"name", "timer"}, {"type", "int"}, {"value", 300}}));
  // A template: "Type.field" members with the template's own values.
  const json& zone = TypeNamed(project, "flow/DeadlyZone");
  EXPECT_EQ(MemberNamed(zone, "BoxCollider2D.isTrigger")["value"], true);
  EXPECT_EQ(MemberNamed(zone, "BoxCollider2D.size")["propertyType"], "Vec2");
  // References are object properties; enums are enum types of their own.
  EXPECT_EQ(MemberNamed(TypeNamed(project, "CameraFollow"), "Bounds")["type"], "object");
  const json& zero = MemberNamed(TypeNamed(project, "GameManager"), "zeroLiveAction");
  EXPECT_EQ(zero["type"], "string");
  const json& action = TypeNamed(project, zero.value("propertyType", ""));
  EXPECT_EQ(action["type"], "enum");
  EXPECT_EQ(action["values"][0], zero["value"]);
  // Tile classes carry the collision kinds.
  EXPECT_EQ(TypeNamed(project, "through")["useAs"], json({"tile"}));
  // The editor's older object types file comes along.
  std::ifstream objectTypes(dir.path() + "/game.objecttypes.json");
  EXPECT_TRUE(json::parse(objectTypes, nullptr, false).is_array());
}

}  // namespace
