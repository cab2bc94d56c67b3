/*
 * Moves declared component fields between JSON and memory, using each FieldInfo's kind to decide
 * which C++ type its value pointer refers to. JsonFieldReader copies in values that fit, adds a
 * message for those that do not, and queues object paths for later resolution. ReportUnknown has
 * to run after the last Visit, because it relies on the keys those visits recorded.
 * JsonFieldWriter goes the other way, writing object paths, layer names and asset names where it
 * can instead of raw values. Asset names go through AssetExists, which rests on program-wide
 * state: the installed sprite check and a cache of files found under the current assets root.
 */
#include "engine/scene/json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/scene/asset_paths.h"

namespace engine {

using nlohmann::json;

namespace {
// Holds the installed check in a function-local static, so it is constructed on first use,
// whichever code installs or asks first. An empty function means that no check is installed, and
// AssetExists then accepts any well-formed sprite name.
std::function<bool(const std::string&)>& SpriteCheck() {
  static std::function<bool(const std::string&)> check;
  return check;
}

// A number inside range (which also rules out anything beyond float range).
bool ReadFloat(const json& j, float& out, FieldRange range = kAnyNumber) {
  if (!j.is_number()) return false;
  const double value = j.get<double>();
  // NaN makes both range comparisons false, so only isfinite would catch it. Both ends of the
  // range are allowed values.
  if (!std::isfinite(value) || value < range.min || value > range.max) return false;
  out = static_cast<float>(value);
  return std::isfinite(out);
}

// Reads minCount to maxCount numbers into consecutive floats, so out needs room for maxCount of
// them. Elements the array lacks leave their floats untouched, which is how callers supply
// defaults. On failure the numbers before the bad one are already written, so callers pass a
// temporary and copy it only on success.
bool ReadVec(const json& j, float* out, std::size_t minCount, std::size_t maxCount, FieldRange range = kAnyNumber) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!ReadFloat(j[i], out[i], range)) return false;
  }
  return true;
}

// Whole values print without a decimal point, so a range bound of 10.0 reads "10" in a message.
std::string NumberText(double value) {
  if (value == static_cast<double>(static_cast<long long>(value))) return std::to_string(static_cast<long long>(value));
  // Stream formatting drops trailing zeros: 0.25 gives "0.25", where std::to_string would give
  // "0.250000".
  std::ostringstream text;
  text << value;
  return text.str();
}

// " (each number from a to b)" for number kinds; whole numbers say it only for a declared range.
std::string RangeText(const FieldInfo& field) {
  // A new kind that reads numbers through field.range has to be added here, or its error message
  // will not mention the range. For a Vec2 limited to 0 to 10 the full message says "expected [x,
  // y] (each number from 0 to 10)".
  const bool isNumber = field.kind == FieldKind::Float || field.kind == FieldKind::Vec2 ||
                        field.kind == FieldKind::Vec3 || field.kind == FieldKind::Color ||
                        field.kind == FieldKind::FloatList || field.kind == FieldKind::Vec3List;
  const bool declaredInt = field.kind == FieldKind::Int &&
                           (field.range.min != kAnyInt.min || field.range.max != kAnyInt.max);
  if (!isNumber && !declaredInt) return "";
  return " (each number from " + NumberText(field.range.min) + " to " + NumberText(field.range.max) + ")";
}

// Returns -1 for a character that is not a hex digit, so callers test the sign before using the
// result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool ReadColor(const json& j, Color& out, FieldRange range) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The exact length check keeps the loop below in bounds: it reads digits in pairs after the
    // '#', and c has room for four of them.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // "#ff8000" has 7 characters, so i runs over 0, 1 and 2 and gives 255/255, 128/255 and 0/255,
    // while c[3] keeps its 1 and the color is opaque. With 9 characters a fourth pass sets alpha.
    // The field's range is not applied to this form, whose results lie in 0..1 by construction.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      const int hi = HexDigit(s[1 + i * 2]);
      const int lo = HexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return false;
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  // Alpha starts at 1, so a three-number array gives an opaque color.
  float c[4] = {1, 1, 1, 1};
  if (!ReadVec(j, c, 3, 4, range)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// The wording follows "expected " in messages. The switch has no default, so compilers that warn
// about unhandled enumerators can point out a kind added without a text; the return after it
// covers values outside the enumeration.
const char* KindText(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Int: return "a whole number";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "[x, y]";
    case FieldKind::Vec3: return "[x, y] or [x, y, z]";
    case FieldKind::Color: return "[r, g, b, a] in 0..1 or \"#rrggbbaa\"";
    case FieldKind::Enum: return "one of the names";
    case FieldKind::LayerMask: return "a list of layer names";
    case FieldKind::Object: return "an object path";
    case FieldKind::Sprite: return "a sprite frame name";
    case FieldKind::Sound: return "a sound name (a file in assets/sounds)";
    case FieldKind::Animation: return "an animation controller name (a file in assets/animations)";
    case FieldKind::Template: return "a template name (a file in assets/templates)";
    case FieldKind::FloatList: return "a list of numbers";
    case FieldKind::Vec3List: return "a list of [x, y, z]";
    case FieldKind::StringList: return "a list of strings";
    case FieldKind::ObjectList: return "a list of object paths";
    case FieldKind::SpriteList: return "a list of sprite frame names";
    case FieldKind::SoundList: return "a list of sound names";
    case FieldKind::TemplateList: return "a list of template names";
  }
  return "a value";
}

// An empty name is written as null, the same form ReadAsset takes as "no asset".
json AssetJson(const AssetName& a) { return a.name.empty() ? json(nullptr) : json(a.name); }
}  // namespace

std::string Shortened(std::string_view text) {
  constexpr std::size_t kMax = 200;
  std::string out;
  // The limit counts bytes of input, not of output: an escaped byte becomes four characters, so
  // the result can reach 803 with the dots. The loop variable is unsigned because a signed char
  // would make bytes from 0x80 up negative and send them into the escape branch.
  for (unsigned char c : text.substr(0, kMax)) {
    if (c < 0x20 || c == 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      // The high four bits come first, so a newline (0x0a) becomes \x0a.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kMax) out += "...";
  return out;
}

std::string Quoted(std::string_view text) { return "'" + Shortened(text) + "'"; }

std::string QuotedJson(const json& value) {
  // Dumps on one line with non-ASCII characters escaped. The replace handler matters because the
  // default one throws on invalid UTF-8, which would turn an error report into an exception.
  return Shortened(value.dump(-1, ' ', true, json::error_handler_t::replace));
}

// Replaces any earlier check; passing an empty function removes it.
void SetSpriteCheck(std::function<bool(const std::string&)> check) { SpriteCheck() = std::move(check); }

namespace {
// Kept apart from SpriteCheck so that installing one check never changes what the other accepts.
std::function<bool(const std::string&)>& TileSpriteCheck() {
  static std::function<bool(const std::string&)> check;
  return check;
}
}  // namespace

void SetTileSpriteCheck(std::function<bool(const std::string&)> check) { TileSpriteCheck() = std::move(check); }

// With no check installed every name counts as existing. Unlike AssetExists, this does not apply
// the asset name rule first.
bool TileSpriteExists(const std::string& name) { return !TileSpriteCheck() || TileSpriteCheck()(name); }

namespace {
// The files found so far, by kind (sounds, animations, templates), for one assets folder. A
// template made again and again in play (a pickup's effect) then costs a lookup here instead of a
// stat and two real-path resolutions per asset field, every time.
struct FoundAssets {
  // The assets folder the names were found in; they say nothing about any other folder.
  std::string root;
  // Indexed by the kind numbers AssetExists passes: 0 for sounds, 1 for animations, 2 for
  // templates. A further kind of file needs a larger array as well as a new number.
  std::set<std::string, std::less<>> names[3];
};
// One cache for the whole program, with no locking around it.
FoundAssets& Found() {
  static FoundAssets found;
  return found;
}

// Looks in the cache first and asks the file system only on a miss. path turns the bare name into
// the file path for this kind, so the name must already have passed IsValidAssetName.
bool FileFound(int kind, const std::string& name, std::string (*path)(std::string_view)) {
  FoundAssets& found = Found();
  // Comparing the roots on each call means SetRoot need not know about this cache. The sets must
  // be emptied before the new root is recorded, or names found in the old folder would count as
  // present in the new one.
  if (found.root != AssetPaths::Root()) {
    ForgetFoundAssets();
    found.root = AssetPaths::Root();
  }
  std::set<std::string, std::less<>>& names = found.names[kind];
  if (names.contains(name)) return true;
  // Only a file that is there is remembered: a missing one is looked for again (and reported).
  if (!AssetPaths::Exists(path(name))) return false;
  names.insert(name);
  return true;
}
}  // namespace

// Clears the names but keeps the recorded root, so the next lookup goes to the file system and
// fills the sets again.
void ForgetFoundAssets() {
  for (auto& names : Found().names) names.clear();
}

bool AssetExists(FieldKind kind, const std::string& name) {
  // Comes before the switch because the name is about to become part of a path. It applies to
  // sprites too, although their check takes the name itself.
  if (!AssetPaths::IsValidAssetName(name)) return false;
  switch (kind) {
    case FieldKind::Sound:
    // A list kind uses the same cache slot as its single kind, so a name found through one is
    // known to the other.
    case FieldKind::SoundList: return FileFound(0, name, &AssetPaths::Sound);
    case FieldKind::Animation: return FileFound(1, name, &AssetPaths::Animation);
    case FieldKind::Template:
    case FieldKind::TemplateList: return FileFound(2, name, &AssetPaths::Template);
    case FieldKind::Sprite:
    case FieldKind::SpriteList: return !SpriteCheck() || SpriteCheck()(name);
    // Kinds that name no asset have nothing to look up, so a well-formed name is enough.
    default: return true;
  }
}

// Keeps references to fields, errors and references, not copies, so all three must outlive the
// reader along with where.
JsonFieldReader::JsonFieldReader(const json& fields, std::string_view where, std::vector<std::string>& errors,
                                 std::vector<PendingReference>& references)
    : fields_(fields), where_(where), errors_(errors), references_(references) {
  // One allocation for the keys taken, however many fields the component has.
  if (fields_.is_object()) used_.reserve(fields_.size());
}

// The field's key must be present in fields_, because operator[] on a const JSON object does not
// allow a missing key. Visit calls this only after finding the key.
void JsonFieldReader::Error(const FieldInfo& field, const std::string& expected) {
  std::string got = fields_[std::string(field.name)].dump(-1, ' ', true, json::error_handler_t::replace);
  // Keeps the quoted value to 60 characters: 57 and the three dots. The dump is pure ASCII, so the
  // cut cannot split a UTF-8 character.
  if (got.size() > 60) got = got.substr(0, 57) + "...";
  errors_.push_back(std::string(where_) + "/" + std::string(field.name) + ": expected " + expected + ", got " + got);
}

// Returns false only for a value that is neither a string nor null, which leaves the message to
// Visit. A string naming a missing asset is reported here and returns true, so the same field does
// not get a second message; out then keeps the name it had.
bool JsonFieldReader::ReadAsset(const FieldInfo& field, const json& value, AssetName& out) {
  if (value.is_null()) {
    out.name.clear();
    return true;
  }
  if (!value.is_string()) return false;
  const std::string name = value.get<std::string>();
  if (!AssetExists(field.kind, name)) {
    errors_.push_back(std::string(where_) + "/" + std::string(field.name) + ": there is no " + Quoted(name) +
                      "; expected " + KindText(field.kind));
    return true;  // reported already
  }
  out.name = name;
  return true;
}

void JsonFieldReader::Visit(const FieldInfo& field) {
  // A field with another use is skipped without recording its key, so if the data sets it,
  // ReportUnknown lists it as unknown.
  if (field.use != FieldUse::Tuning || !fields_.is_object()) return;
  const auto at = fields_.find(field.name);
  // An absent key is no error: the field keeps its present value, be it a default or one set by an
  // earlier read.
  if (at == fields_.end()) return;
  // Recorded before the value is checked, so a field with a bad value gets one message about the
  // value and not a second one calling the key unknown.
  used_.push_back(at.key());
  const std::string_view key = at.key();
  const json& j = *at;
  bool ok = true;
  switch (field.kind) {
    case FieldKind::Bool:
      ok = j.is_boolean();
      if (ok) *static_cast<bool*>(field.value) = j.get<bool>();
      break;
    case FieldKind::Int: {
      // Only numbers written as integers pass: 3 is accepted, 3.0 is not.
      ok = j.is_number_integer();
      // Unsigned or 64-bit values read as a double only to be compared with the range.
      const double value = ok ? j.get<double>() : 0.0;
      // Narrows a declared range to kAnyInt where it is wider. The comparison has to precede the
      // conversion below, which would otherwise change the value of a number too large for an int.
      ok = ok && value >= std::max(field.range.min, kAnyInt.min) && value <= std::min(field.range.max, kAnyInt.max);
      if (ok) *static_cast<int*>(field.value) = static_cast<int>(j.get<std::int64_t>());
      break;
    }
    case FieldKind::Float: ok = ReadFloat(j, *static_cast<float*>(field.value), field.range); break;
    case FieldKind::String:
      ok = j.is_string();
      if (ok) *static_cast<std::string*>(field.value) = j.get<std::string>();
      break;
    case FieldKind::Vec2: {
      Vec2 v;
      ok = ReadVec(j, &v.x, 2, 2, field.range);
      if (ok) *static_cast<Vec2*>(field.value) = v;
      break;
    }
    case FieldKind::Vec3: {
      // Read into a fresh Vec3, so with [x, y] the z is the one a new Vec3 starts with, not the z
      // the field held before.
      Vec3 v;
      ok = ReadVec(j, &v.x, 2, 3, field.range);
      if (ok) *static_cast<Vec3*>(field.value) = v;
      break;
    }
    case FieldKind::Color: ok = ReadColor(j, *static_cast<Color*>(field.value), field.range); break;
    case FieldKind::Enum: {
      auto& value = *static_cast<std::int32_t*>(field.value);
      ok = false;
      if (j.is_string()) {
        auto at = std::find(field.enumNames.begin(), field.enumNames.end(), j.get<std::string>());
        if (at != field.enumNames.end()) {
          // The field stores the position in enumNames: with names a, b, c the string "c" stores
          // 2. The order of the names must therefore match the enumeration's values.
          value = static_cast<std::int32_t>(at - field.enumNames.begin());
          ok = true;
        }
      }
      // Reports here and returns, because the general message at the end could only say "one of
      // the names" without listing them.
      if (!ok) {
        std::string names;
        for (auto n : field.enumNames) names += (names.empty() ? "" : ", ") + std::string(n);
        Error(field, "one of " + names);
        return;
      }
      break;
    }
    case FieldKind::LayerMask: {
      auto& mask = *static_cast<LayerMask*>(field.value);
      ok = j.is_array();
      if (!ok) break;
      // Collected in a local so that an unknown layer leaves the field's mask as it was. An empty
      // list gives 0, and naming a layer twice changes nothing.
      LayerMask m = 0;
      for (const json& n : j) {
        const int layer = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
        // Covers both an element that is not a string and a name without a layer. The first such
        // element ends the read with its own message.
        if (layer < 0) {
          errors_.push_back(std::string(where_) + "/" + std::string(key) + ": no layer called " + QuotedJson(n));
          return;
        }
        m |= LayerBit(layer);
      }
      mask = m;
      break;
    }
    case FieldKind::Object:
      ok = j.is_string() || j.is_null();
      // null clears the reference, also one an instance's template set.
      if (ok && j.is_null()) *static_cast<ObjectRef*>(field.value) = ObjectRef();
      if (ok && j.is_string()) {
        // Only the path is stored for now. The entry points straight at the field, so the
        // component must stay where it is until the reference is resolved.
        references_.push_back({static_cast<ObjectRef*>(field.value), j.get<std::string>(),
                               std::string(field.requiredType), std::string(where_) + "/" + std::string(key)});
      }
      break;
    case FieldKind::Sprite:
    case FieldKind::Sound:
    case FieldKind::Animation:
    case FieldKind::Template: ok = ReadAsset(field, j, *static_cast<AssetName*>(field.value)); break;
    case FieldKind::FloatList: {
      ok = j.is_array();
      std::vector<float> values;
      // Stops at the first bad element. Its value is still pushed, but the whole list is then
      // dropped and the field keeps its old one.
      for (std::size_t i = 0; ok && i < j.size(); ++i) {
        float f = 0;
        ok = ReadFloat(j[i], f, field.range);
        values.push_back(f);
      }
      if (ok) *static_cast<std::vector<float>*>(field.value) = std::move(values);
      break;
    }
    case FieldKind::Vec3List: {
      ok = j.is_array();
      std::vector<Vec3> values;
      for (std::size_t i = 0; ok && i < j.size(); ++i) {
        Vec3 v;
        ok = ReadVec(j[i], &v.x, 2, 3, field.range);
        values.push_back(v);
      }
      if (ok) *static_cast<std::vector<Vec3>*>(field.value) = std::move(values);
      break;
    }
    case FieldKind::StringList: {
      ok = j.is_array() && std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_string(); });
      if (ok) *static_cast<std::vector<std::string>*>(field.value) = j.get<std::vector<std::string>>();
      break;
    }
    case FieldKind::ObjectList: {
      // Checking every element first means a faulty list leaves the field alone and queues no
      // references. A null element is refused here, though a single Object field accepts null.
      ok = j.is_array() && std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_string(); });
      if (!ok) break;
      auto& list = *static_cast<std::vector<ObjectRef>*>(field.value);
      // The list gets its full size before any address is taken, because growing it afterwards
      // could move the elements and leave the queued pointers dangling. It must not be resized
      // until they are resolved.
      list.assign(j.size(), ObjectRef());
      for (std::size_t i = 0; i < j.size(); ++i) {
        // The index ends the place, so the third entry of a field "targets" is reported as
        // ".../targets/2".
        references_.push_back({&list[i], j[i].get<std::string>(), std::string(field.requiredType),
                               std::string(where_) + "/" + std::string(key) + "/" + std::to_string(i)});
      }
      break;
    }
    case FieldKind::SpriteList:
    case FieldKind::SoundList:
    case FieldKind::TemplateList: {
      ok = j.is_array();
      if (!ok) break;
      // The three list kinds share one layout: a vector of an AssetName-derived type.
      auto assign = [&](auto& list) {
        // Fills the field itself instead of a temporary: the old entries go first, and each
        // missing or null asset leaves an empty entry, so positions still match the data. An
        // element of the wrong type stops the loop and leaves the rest empty.
        list.assign(j.size(), {});
        for (std::size_t i = 0; ok && i < j.size(); ++i) ok = ReadAsset(field, j[i], list[i]);
      };
      if (field.kind == FieldKind::SpriteList) assign(*static_cast<std::vector<SpriteRef>*>(field.value));
      if (field.kind == FieldKind::SoundList) assign(*static_cast<std::vector<SoundRef>*>(field.value));
      if (field.kind == FieldKind::TemplateList) assign(*static_cast<std::vector<TemplateRef>*>(field.value));
      break;
    }
  }
  // The shared message for a value of the wrong type or out of range. Cases that have already
  // given a more exact message either return early or keep ok true.
  if (!ok) Error(field, KindText(field.kind) + RangeText(field));
}

void JsonFieldReader::ReportUnknown(std::string_view typeName) {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    // These two keys are accepted in any component's object without a declared field.
    if (it.key() == "type" || it.key() == "enabled") continue;
    // A linear search is enough for the handful of keys a component has. The key is shortened in
    // the message because it comes from the data and may be long or hold control characters.
    if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) {
      errors_.push_back(std::string(where_) + "/" + Shortened(it.key()) + ": " + std::string(typeName) +
                        " has no field " + Quoted(it.key()));
    }
  }
}

void JsonFieldWriter::Visit(const FieldInfo& field) {
  // Creates the key if it is absent and overwrites it otherwise. Fields of every use are written,
  // while the reader takes only Tuning ones.
  json& out = out_[std::string(field.name)];
  switch (field.kind) {
    case FieldKind::Bool: out = *static_cast<const bool*>(field.value); break;
    case FieldKind::Int: out = *static_cast<const int*>(field.value); break;
    case FieldKind::Float: out = *static_cast<const float*>(field.value); break;
    case FieldKind::String: out = *static_cast<const std::string*>(field.value); break;
    case FieldKind::Vec2: {
      const auto& v = *static_cast<const Vec2*>(field.value);
      out = json::array({v.x, v.y});
      break;
    }
    case FieldKind::Vec3: {
      const auto& v = *static_cast<const Vec3*>(field.value);
      out = json::array({v.x, v.y, v.z});
      break;
    }
    case FieldKind::Color: {
      const auto& c = *static_cast<const Color*>(field.value);
      out = json::array({c.r, c.g, c.b, c.a});
      break;
    }
    case FieldKind::Enum: {
      const auto v = *static_cast<const std::int32_t*>(field.value);
      // The bounds test protects the lookup in enumNames; a value without a name is written as its
      // number instead.
      if (v >= 0 && v < static_cast<std::int32_t>(field.enumNames.size())) out = std::string(field.enumNames[v]);
      else out = v;
      break;
    }
    case FieldKind::LayerMask: {
      const auto mask = *static_cast<const LayerMask*>(field.value);
      out = json::array();
      for (int i = 0; i < 32; ++i) {
        if ((mask & LayerBit(i)) == 0) continue;
        const std::string_view name = Layers::Name(i);
        // A set bit whose layer has no name is written as its index, so it still shows in the
        // output.
        if (name.empty()) out.push_back(i);
        else out.push_back(std::string(name));
      }
      break;
    }
    case FieldKind::Object: {
      // Get can give null, so it is tested before Path is called; a reference to no object is
      // written as null.
      const GameObject* o = static_cast<const ObjectRef*>(field.value)->Get();
      out = o != nullptr ? json(o->Path()) : json(nullptr);
      break;
    }
    case FieldKind::Sprite:
    case FieldKind::Sound:
    case FieldKind::Animation:
    case FieldKind::Template: out = AssetJson(*static_cast<const AssetName*>(field.value)); break;
    case FieldKind::FloatList: out = *static_cast<const std::vector<float>*>(field.value); break;
    case FieldKind::Vec3List: {
      out = json::array();
      for (const Vec3& v : *static_cast<const std::vector<Vec3>*>(field.value)) out.push_back({v.x, v.y, v.z});
      break;
    }
    case FieldKind::StringList: out = *static_cast<const std::vector<std::string>*>(field.value); break;
    case FieldKind::ObjectList: {
      out = json::array();
      for (const ObjectRef& r : *static_cast<const std::vector<ObjectRef>*>(field.value)) {
        const GameObject* o = r.Get();
        // A null entry is kept, not skipped, so the others stay at their own index.
        out.push_back(o != nullptr ? json(o->Path()) : json(nullptr));
      }
      break;
    }
    case FieldKind::SpriteList:
    case FieldKind::SoundList:
    case FieldKind::TemplateList: {
      out = json::array();
      // Generic because the three vectors have different element types, though each element
      // converts to AssetName. An empty entry becomes null and keeps its place.
      auto write = [&](const auto& list) {
        for (const auto& a : list) out.push_back(AssetJson(a));
      };
      if (field.kind == FieldKind::SpriteList) write(*static_cast<const std::vector<SpriteRef>*>(field.value));
      if (field.kind == FieldKind::SoundList) write(*static_cast<const std::vector<SoundRef>*>(field.value));
      if (field.kind == FieldKind::TemplateList) write(*static_cast<const std::vector<TemplateRef>*>(field.value));
      break;
    }
  }
}

}  // namespace engine
