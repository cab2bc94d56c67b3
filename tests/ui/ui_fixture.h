#pragma once
// A small screen for the widget tests: a scene with its own input, helpers that make anchored
// widgets, and a component that records the operations buttons invoke on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_text.h"

namespace engine::testing_ui {

// Handles every operation by writing "<object>.<operation>" into a shared list.
class MessageLog final : public Component {
 public:
  static constexpr std::string_view kTypeName = "MessageLog";
  explicit MessageLog(std::vector<std::string>* out = nullptr) : out_(out) {}
  bool HandleMessage(std::string_view name) override {
    out_->push_back(gameObject().name() + "." + std::string(name));
    return true;
  }

 private:
  std::vector<std::string>* out_;
};

struct Anchors {
  Vec2 min{0.5f, 0.5f};
  Vec2 max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};
};

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  UiFixture() { ui.SetInput(&input); }

  GameObject& Rect(const std::string& name, GameObject* parent, const Anchors& a) {
    GameObject& o = scene.CreateObject(name, parent);
    ScreenRect& r = o.AddComponent<ScreenRect>();
    r.SetAnchorMin(a.min);
    r.SetAnchorMax(a.max);
    r.SetPivot(a.pivot);
    r.SetSize(a.size);
    r.SetAnchoredPosition(a.position);
    return o;
  }
  // A full-screen root, as a scene's "Canvas".
  GameObject& Canvas() { return Rect("Canvas", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}); }
  // A button whose rectangle's bottom-left corner is at corner (screen pixels) under a
  // full-screen parent; press and release send the given operations to target.
  UiButton& Button(const std::string& name, GameObject* parent, Vec2 corner, GameObject& target,
                   const std::string& press, const std::string& release) {
    GameObject& o = Rect(name, parent, {{0, 0}, {0, 0}, {0, 0}, corner, {100, 100}});
    o.AddComponent<UiImage>();
    UiButton& b = o.AddComponent<UiButton>();
    b.pressTargets = {target.Ref()};
    b.pressMessages = {press};
    b.releaseTargets = {target.Ref()};
    b.releaseMessages = {release};
    return b;
  }
  GameObject& Target(const std::string& name) {
    GameObject& o = scene.CreateObject(name);
    o.AddComponent<MessageLog>(&messages);
    return o;
  }

  // Pointer events take top-left draw-list pixels; the helpers take bottom-left screen points.
  void Pointer(PointerEvent::Kind kind, int id, Vec2 screenPoint) {
    input.PushPointer({kind, id, ToDrawSpace(screenPoint)});
  }
  void Down(Vec2 p, int id = 0) { Pointer(PointerEvent::Kind::Down, id, p); }
  void Move(Vec2 p, int id = 0) { Pointer(PointerEvent::Kind::Move, id, p); }
  void Up(Vec2 p, int id = 0) { Pointer(PointerEvent::Kind::Up, id, p); }

  // One frame with the events pushed so far, then a fresh input frame.
  void Step() {
    scene.Step(kDt);
    input.BeginFrame();
  }
  // The draw list of the screen widgets for the current state.
  const DrawList& Draw() {
    list.Clear();
    ui.BuildDrawList(list);
    return list;
  }

  Scene scene{"UiTest"};
  Input input;
  UiModule& ui = scene.Module<UiModule>();
  DrawList list;
  std::vector<std::string> messages;
};

}  // namespace engine::testing_ui
