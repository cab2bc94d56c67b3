#pragma once
// Field declarations: each component lists its fields once, in Fields(FieldVisitor&), and that one
// list drives loading from scene files, validation and the state dump. The default of a field is
// its member initialiser.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

// Names an asset by the file stem the scene data gives ("coin", "music_level"); resolved by the
// backend that owns the kind.
struct AssetName {
  std::string name;
  bool Empty() const { return name.empty(); }
  bool operator==(const AssetName&) const = default;
};
struct SpriteRef : AssetName {};
struct SoundRef : AssetName {};
struct AnimationRef : AssetName {};
// A template under assets/templates, by its path without extension ("effects/Explosion").
struct TemplateRef : AssetName {};

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Color, Enum, LayerMask,
  Object, Sprite, Sound, Animation, Template,
  FloatList, Vec3List, StringList, ObjectList, SpriteList, SoundList, TemplateList,
};

// Tuning fields come from scene data and are dumped; state fields are only dumped.
enum class FieldUse { Tuning, State };

// The values a number field accepts from data, both ends included. Every number read from data is
// finite; a field that declares no range takes kAnyNumber, which keeps world coordinates, speeds
// and sizes far from where float arithmetic breaks down.
struct FieldRange {
  double min;
  double max;
};
inline constexpr double kFieldLimit = 1e6;
inline constexpr FieldRange kAnyNumber = {-kFieldLimit, kFieldLimit};
inline constexpr FieldRange kAnyInt = {-2147483648.0, 2147483647.0};

struct FieldInfo {
  std::string_view name;
  FieldKind kind;
  void* value;
  FieldUse use = FieldUse::Tuning;
  // For FieldKind::Enum: the value's names, index = enum value.
  std::span<const std::string_view> enumNames = {};
  // For Object and ObjectList: the component type the referenced object must carry ("" = any).
  std::string_view requiredType = {};
  // For numbers, vectors, colours and number lists: every component lies in it.
  FieldRange range = kAnyNumber;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // Receives one field of the component being visited.
  virtual void Visit(const FieldInfo& field) = 0;

  void operator()(std::string_view n, bool& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Bool, &v, u}); }
  void operator()(std::string_view n, int& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Int, &v, u, {}, {}, kAnyInt}); }
  void operator()(std::string_view n, float& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Float, &v, u}); }
  // Number fields with a declared range: v("tileSize", tileSize, {0.05, 64}).
  void operator()(std::string_view n, int& v, FieldRange r, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Int, &v, u, {}, {}, r}); }
  void operator()(std::string_view n, float& v, FieldRange r, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Float, &v, u, {}, {}, r}); }
  void operator()(std::string_view n, Vec2& v, FieldRange r, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Vec2, &v, u, {}, {}, r}); }
  void operator()(std::string_view n, Vec3& v, FieldRange r, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Vec3, &v, u, {}, {}, r}); }
  void operator()(std::string_view n, std::vector<float>& v, FieldRange r, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::FloatList, &v, u, {}, {}, r}); }
  void operator()(std::string_view n, std::string& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::String, &v, u}); }
  void operator()(std::string_view n, Vec2& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Vec2, &v, u}); }
  void operator()(std::string_view n, Vec3& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Vec3, &v, u}); }
  void operator()(std::string_view n, Color& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Color, &v, u}); }
  // A layer mask; scene files list layer names (["Ground", "Platform"]).
  void operator()(std::string_view n, LayerMask& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::LayerMask, &v, u}); }
  void operator()(std::string_view n, SpriteRef& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Sprite, &v, u}); }
  void operator()(std::string_view n, SoundRef& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Sound, &v, u}); }
  void operator()(std::string_view n, AnimationRef& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Animation, &v, u}); }
  void operator()(std::string_view n, TemplateRef& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Template, &v, u}); }
  void operator()(std::string_view n, std::vector<float>& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::FloatList, &v, u}); }
  void operator()(std::string_view n, std::vector<Vec3>& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::Vec3List, &v, u}); }
  void operator()(std::string_view n, std::vector<std::string>& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::StringList, &v, u}); }
  void operator()(std::string_view n, std::vector<SpriteRef>& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::SpriteList, &v, u}); }
  void operator()(std::string_view n, std::vector<SoundRef>& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::SoundList, &v, u}); }
  void operator()(std::string_view n, std::vector<TemplateRef>& v, FieldUse u = FieldUse::Tuning) { Visit({n, FieldKind::TemplateList, &v, u}); }
  // A reference to an object of the same scene; requiredType names a component it must carry.
  void operator()(std::string_view n, ObjectRef& v, std::string_view requiredType = {}, FieldUse u = FieldUse::Tuning) {
    Visit({n, FieldKind::Object, &v, u, {}, requiredType});
  }
  void operator()(std::string_view n, std::vector<ObjectRef>& v, std::string_view requiredType = {}, FieldUse u = FieldUse::Tuning) {
    Visit({n, FieldKind::ObjectList, &v, u, {}, requiredType});
  }
  // An enum stored by name; names[i] is the name of the value i.
  template <class E>
  void Enum(std::string_view n, E& v, std::span<const std::string_view> names, FieldUse u = FieldUse::Tuning) {
    static_assert(sizeof(E) == sizeof(std::int32_t), "enum fields are 32-bit");
    Visit({n, FieldKind::Enum, &v, u, names});
  }
};

}  // namespace engine
