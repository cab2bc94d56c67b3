#pragma once
// Pages of level buttons side by side on one strip that slides a page at a time. A turn asked for
// while the strip still slides is dropped.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class World_1 final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "World_1";

  // The strip (a ScreenRect) that holds the pages side by side.
  engine::ObjectRef BlockLevel;
  // Number of pages.
  int howManyBlocks = 3;
  // Width of one page in screen pixels: the width of the 1280 x 720 screen.
  float step = 1280.0f;
  // Slide speed factor (share of the way covered per second).
  float smooth = 10.0f;
  bool sliding = false;
  // Target x of the strip.
  float newPosX = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  void OnFrame(float dt) override;

  void Next();
  void Pre();
  // The page the strip is heading for, from 1.
  int TargetPage() const;

 private:
  void SlideTo(float x);
};

}  // namespace game
