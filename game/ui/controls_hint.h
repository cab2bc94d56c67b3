#pragma once
// A line of text that names the player's current keys: each "{Action}" in the template becomes the
// key bound to that action ("Jump: {Jump}" reads "Jump: Space", or "Jump: K" once rebound). Written
// when the text first shows.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class ControlsHint final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ControlsHint";

  // The line with "{Action}" where a key goes (action names of engine/input/control_bindings.cpp).
  std::string format;

  void Fields(engine::FieldVisitor& v) override { v("format", format); }
  std::string Validate() override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;

  // The format with every "{Action}" replaced by its key's name; unknown actions stay as written.
  static std::string Fill(std::string_view format);
};

}  // namespace game
