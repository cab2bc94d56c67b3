/*
 * Keeps a table giving each action one keyboard key and one controller button, and turns presses
 * into the fixed keys the game reads. Lookups take the first match, so the table must hold no
 * duplicates: BindKey and BindPad keep this by swapping, FromText by refusing text that breaks it.
 * Load reads a file and hands its text to FromText, which edits a copy and stores it only once
 * every check has passed. Save writes what ToText produces, in the same format.
 */
#include "engine/input/control_bindings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {
// Controller buttons that hold a key while no action claims them.
struct PadAlias {
  PadButton pad;
  Key key;
};
// GameKeyForPad tries these after the bindings, so a button an action has claimed loses its alias:
// with Shoot put on LeftTrigger, the trigger gives F and no longer T. The keys are the game's own,
// so rebinding the keyboard does not affect them.
constexpr PadAlias kPadAliases[] = {{PadButton::Back, Key::Enter}, {PadButton::LeftTrigger, Key::T}};

// The game's actions, in the order the controls screen lists them (docs/input.md).
constexpr ControlAction kGameActions[] = {
    {"MoveLeft", "Run left", Key::Left, PadButton::Left},
    {"MoveRight", "Run right", Key::Right, PadButton::Right},
    {"Up", "Climb up", Key::W, PadButton::Up},
    {"Down", "Climb down, drop", Key::S, PadButton::Down},
    {"Jump", "Jump", Key::Space, PadButton::A},
    {"Sprint", "Sprint, slide", Key::R, PadButton::RightShoulder},
    {"Jetpack", "Jetpack", Key::T, PadButton::LeftShoulder},
    {"Shoot", "Shoot", Key::F, PadButton::X},
    {"Melee", "Melee strike", Key::C, PadButton::B},
    {"Grenade", "Grenade", Key::G, PadButton::Y},
    {"Pause", "Pause", Key::Escape, PadButton::Start},
};
}  // namespace

std::span<const ControlAction> ControlBindings::GameActions() { return kGameActions; }

// The table is built on the first call and handed out by mutable reference, so a change made by
// one caller is what later lookups see.
ControlBindings& ControlBindings::Active() {
  static ControlBindings bindings = [] {
    ControlBindings b;
    b.SetActions(kGameActions);
    return b;
  }();
  return bindings;
}

void ControlBindings::SetActions(std::span<const ControlAction> actions) {
  bindings_.clear();
  // The name and label are views and their text is not copied, so it must outlive the table. The
  // game's own actions use string literals.
  for (const ControlAction& a : actions) bindings_.push_back({a, a.gameKey, a.defaultPad});
}

std::size_t ControlBindings::Find(std::string_view name) const {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].action.name == name) return i;
  }
  return bindings_.size();
}

void ControlBindings::BindKey(std::size_t i, Key key) {
  // The result of a failed Find is the table's size, so it is turned away here and may be passed
  // in directly.
  if (i >= bindings_.size() || key == Key::Unknown) return;
  for (Binding& other : bindings_) {
    // The holder takes action i's old key, so that key must still be in place during the loop and
    // is overwritten only afterwards. With Jump on Space and Shoot on F, binding Jump to F first
    // moves Shoot to Space, then Jump to F.
    if (other.key == key) other.key = bindings_[i].key;
  }
  bindings_[i].key = key;
}

void ControlBindings::BindPad(std::size_t i, PadButton pad) {
  if (i >= bindings_.size() || pad == PadButton::Count) return;
  for (Binding& other : bindings_) {
    if (other.pad == pad) other.pad = bindings_[i].pad;
  }
  bindings_[i].pad = pad;
}

void ControlBindings::ResetToDefaults() {
  for (Binding& b : bindings_) {
    b.key = b.action.gameKey;
    b.pad = b.action.defaultPad;
  }
}

// A binding wins over a key's own meaning, and the loop must finish before a key is called silent,
// since a later action may hold it. With Jump moved to K, K gives Space and Space gives Unknown;
// if Shoot then takes Space, Space gives F.
Key ControlBindings::GameKeyForKey(Key pressed) const {
  bool isGameKey = false;
  for (const Binding& b : bindings_) {
    if (b.key == pressed) return b.action.gameKey;
    isGameKey = isGameKey || b.action.gameKey == pressed;
  }
  return isGameKey ? Key::Unknown : pressed;
}

Key ControlBindings::GameKeyForPad(PadButton pad) const {
  for (const Binding& b : bindings_) {
    if (b.pad == pad) return b.action.gameKey;
  }
  for (const PadAlias& alias : kPadAliases) {
    if (alias.pad == pad) return alias.key;
  }
  return Key::Unknown;
}

std::string ControlBindings::ToText() const {
  // The ordered type keeps insertion order, so the file lists actions in table order instead of
  // alphabetically.
  nlohmann::ordered_json keys = nlohmann::ordered_json::object();
  nlohmann::ordered_json pads = nlohmann::ordered_json::object();
  for (const Binding& b : bindings_) {
    keys[std::string(b.action.name)] = std::string(KeyName(b.key));
    pads[std::string(b.action.name)] = std::string(PadButtonName(b.pad));
  }
  nlohmann::ordered_json file = {{"keys", keys}, {"pads", pads}};
  return file.dump(1) + "\n";
}

std::string ControlBindings::FromText(std::string_view text) {
  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  // With exceptions turned off, malformed text comes back as a discarded value and is reported
  // like any other problem.
  if (file.is_discarded() || !file.is_object()) return "not a JSON object";
  std::vector<Binding> read = bindings_;
  for (Binding& b : read) {
    // The copy starts from the defaults, not the current bindings, so an action the file leaves
    // out returns to its default.
    b.key = b.action.gameKey;
    b.pad = b.action.defaultPad;
  }
  for (const char* section : {"keys", "pads"}) {
    if (!file.contains(section)) continue;
    const nlohmann::json& entries = file[section];
    if (!entries.is_object()) return std::string("/") + section + ": expected an object";
    const bool isKeys = std::string_view(section) == "keys";
    for (const auto& [name, value] : entries.items()) {
      const std::string where = std::string("/") + section + "/" + name;
      std::size_t i = 0;
      while (i < read.size() && read[i].action.name != name) ++i;
      if (i == read.size()) return where + ": no such action";
      if (!value.is_string()) return where + ": expected a name";
      const std::string n = value.get<std::string>();
      if (isKeys) {
        const Key key = KeyFromName(n);
        if (key == Key::Unknown) return where + ": unknown key '" + n + "'";
        read[i].key = key;
      } else {
        const PadButton pad = PadButtonFromName(n);
        if (pad == PadButton::Count) return where + ": unknown controller button '" + n + "'";
        read[i].pad = pad;
      }
    }
  }
  // Two actions on one key or button would leave one of them unreachable.
  for (std::size_t i = 0; i < read.size(); ++i) {
    // Defaults filled in for omitted actions count too: a file that only puts Jump on F is
    // refused, because Shoot is still on F.
    for (std::size_t j = i + 1; j < read.size(); ++j) {
      const std::string both = "'" + std::string(read[i].action.name) + "' and '" + std::string(read[j].action.name) + "'";
      if (read[i].key == read[j].key) return both + " share a key";
      if (read[i].pad == read[j].pad) return both + " share a controller button";
    }
  }
  bindings_ = std::move(read);
  return {};
}

std::string ControlBindings::Load(const std::string& path) {
  // Resetting first means that each early return below, and a failed FromText, leaves the defaults
  // in place.
  ResetToDefaults();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  const std::string problem = FromText(text.str());
  return problem.empty() ? problem : path + ": " + problem;
}

bool ControlBindings::Save(const std::string& path) const {
  std::error_code ec;
  const std::filesystem::path p(path);
  // An error here is not tested, because opening the temporary file then fails and is logged
  // below.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Written beside and renamed over, so a crash mid-write never leaves half a file.
  const std::string temporary = path + ".new";
  {
    // The enclosing block closes the stream before the rename, so the file is no longer open when
    // it is moved.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ToText();
    if (!out) {
      LogWarning("controls: cannot write " + temporary);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    LogWarning("controls: cannot write " + path + " (" + ec.message() + ")");
    return false;
  }
  return true;
}

}  // namespace engine
