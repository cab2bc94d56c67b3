#pragma once
// The player's choice of keys and controller buttons. The game reads its own fixed keys (Space to
// jump, F to shoot); each of its actions names that key, and the player binds one keyboard key and
// one controller button to it. The window turns what the player presses into the game's keys
// through this table, so no behaviour knows about rebinding. Replays write the game's keys and
// pad buttons and go through the same table for the pad.
//
// Binding a key or button that another action holds swaps the two, so no two actions share one.
// A game key whose action now lives on another key is silent; keys no action names (Enter, the
// arrows beside the actions) pass through unchanged.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

// One action of the game: its name (in the controls file), what the controls screen calls it, the
// key the game reads for it and the controller button it starts on.
struct ControlAction {
  std::string_view name;
  std::string_view label;
  Key gameKey = Key::Unknown;
  PadButton defaultPad = PadButton::Count;
};

class ControlBindings final {
 public:
  // The table in use for the running program; it starts with the game's actions on their defaults.
  static ControlBindings& Active();
  // The game's actions: the keyboard and controller layout of docs/input.md.
  static std::span<const ControlAction> GameActions();

  // Starts over with these actions on their default keys and buttons.
  void SetActions(std::span<const ControlAction> actions);
  std::size_t Count() const { return bindings_.size(); }
  const ControlAction& Action(std::size_t i) const { return bindings_[i].action; }
  // The index of the action with that name, or Count().
  std::size_t Find(std::string_view name) const;

  Key KeyOf(std::size_t i) const { return bindings_[i].key; }
  PadButton PadOf(std::size_t i) const { return bindings_[i].pad; }
  // Binds a key (or button) to action i; an action that held it takes action i's old one.
  void BindKey(std::size_t i, Key key);
  void BindPad(std::size_t i, PadButton pad);
  void ResetToDefaults();

  // The game's key for a key the player pressed: the bound action's key, Unknown for a game key
  // whose action moved away, else the key itself.
  Key GameKeyForKey(Key pressed) const;
  // The game's key a controller button holds, or Key::Unknown.
  Key GameKeyForPad(PadButton pad) const;

  // Reads a controls file. On any problem the defaults stand and the reason is returned
  // ("<path>: ..."); "" when it was read. A missing file is no problem (the defaults, "").
  std::string Load(const std::string& path);
  // Writes the controls file, creating its folder; false (logged) when it cannot.
  bool Save(const std::string& path) const;
  // Where the controls screen saves them; "" keeps them for this run only.
  std::string savePath;
  // Saves to savePath if it is set; false (logged) when it cannot be written.
  bool SaveIfStored() const { return savePath.empty() || Save(savePath); }

  // The file's text for the current bindings.
  std::string ToText() const;
  // Parses a controls file's text into the bindings; "" or what is wrong (bindings unchanged).
  std::string FromText(std::string_view text);

 private:
  struct Binding {
    ControlAction action;
    Key key = Key::Unknown;
    PadButton pad = PadButton::Count;
  };
  std::vector<Binding> bindings_;
};

}  // namespace engine
