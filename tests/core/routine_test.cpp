/*
 * Drives coroutine routines on a test component through Scene::Step at a fixed 1/60 s and reads
 * the order of events from the component's log. StartRoutine runs a routine up to its first wait,
 * and later scene steps resume it. Other tests end routines early, by stopping them or by
 * deactivating or destroying their object, and check that nothing more is logged or held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

class Waiter final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Waiter";
  std::vector<std::string> log;

  // The tag is taken by value so that the coroutine frame owns it; a reference to the caller's
  // temporary would dangle after the first wait.
  Routine Steps(std::string tag, float wait) {
    log.push_back(tag + ":1");
    co_await WaitSeconds(wait);
    log.push_back(tag + ":2");
    co_await WaitSeconds(wait);
    log.push_back(tag + ":3");
  }
  Routine StopsEverything() {
    log.push_back("stopper");
    // Stops the calling routine too, while it is still inside StartRoutine. The wait below then
    // suspends it for good, so the last push is not reached.
    StopAllRoutines();
    co_await NextFrame();
    log.push_back("never");
  }
  bool HandleMessage(std::string_view name) override {
    if (name != "Ping") return false;
    log.push_back("ping@" + std::to_string(Time().frame));
    return true;
  }
};

constexpr float kDt = 1.0f / 60;

TEST(RoutineTest, FirstStepRunsInsideStartAndWaitsUseScaledTime) {
  Scene scene("T");
  auto& w = scene.CreateObject("A").AddComponent<Waiter>();
  w.StartRoutine(w.Steps("a", 1.5f));
  EXPECT_EQ(w.log, std::vector<std::string>{"a:1"});
  for (int i = 0; i < 89; ++i) scene.Step(kDt);
  EXPECT_EQ(w.log.size(), 1u);
  scene.Step(kDt);  // 90 frames of 1/60 s are 1.5 s
  EXPECT_EQ(w.log.back(), "a:2");
  // At scale 0 the 500 frames add no scaled time, so the second wait still needs its full 90
  // frames afterwards.
  scene.time().timeScale = 0.0f;
  for (int i = 0; i < 500; ++i) scene.Step(kDt);
  EXPECT_EQ(w.log.back(), "a:2");
  scene.time().timeScale = 1.0f;
  for (int i = 0; i < 90; ++i) scene.Step(kDt);
  EXPECT_EQ(w.log.back(), "a:3");
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST(RoutineTest, SeveralRunAtOnceAndStopAllEndsThemAll) {
  Scene scene("T");
  auto& w = scene.CreateObject("A").AddComponent<Waiter>();
  w.StartRoutine(w.Steps("a", 0.1f));
  const int b = w.StartRoutine(w.Steps("b", 0.1f));
  EXPECT_TRUE(w.IsRoutineRunning(b));
  // Six frames of 1/60 s are 0.1 s: both first waits end in the same frame, and the routines
  // resume in the order they were started.
  for (int i = 0; i < 6; ++i) scene.Step(kDt);
  EXPECT_EQ(w.log, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2"}));
  w.StartRoutine(w.StopsEverything());
  EXPECT_FALSE(w.IsRoutineRunning(b));
  for (int i = 0; i < 30; ++i) scene.Step(kDt);
  EXPECT_EQ(w.log.back(), "stopper");
}

TEST(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
  Scene scene("T");
  GameObject& a = scene.CreateObject("A");
  auto& w = a.AddComponent<Waiter>();
  w.StartRoutine(w.Steps("a", 0.1f));
  // Switching the object back on does not revive the routine: 30 frames are 0.5 s, well past its
  // 0.1 s wait, yet "a:2" is missing.
  a.SetActive(false);
  a.SetActive(true);
  for (int i = 0; i < 30; ++i) scene.Step(kDt);
  EXPECT_EQ(w.log, std::vector<std::string>{"a:1"});
  w.StartRoutine(w.Steps("b", 0.1f));
  scene.Destroy(a);
  scene.Step(kDt);
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST(RoutineTest, CallLaterRunsTheNamedOperationOnce) {
  Scene scene("T");
  auto& w = scene.CreateObject("A").AddComponent<Waiter>();
  w.CallLater("Ping", 0.5f);
  // 0.5 s is 30 frames, hence "ping@30"; the other 30 frames would show a second call.
  for (int i = 0; i < 60; ++i) scene.Step(kDt);
  EXPECT_EQ(w.log, std::vector<std::string>{"ping@30"});
}

}  // namespace
}  // namespace engine
