/*
 * Checks the order in which a Scene calls its components, along with activation, deferred
 * destruction, messages, lookup and parent transforms. Recorder components append
 * "object.callback" strings to one shared list; a test drives the scene and compares that list
 * with an exact sequence. The fixture gives each of its tests a new scene and an empty list. The
 * last two tests build their own scenes, one of them to watch what happens as the scene goes out
 * of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace engine {
namespace {

// Global, so it outlives the fixture's scene: callbacks that run while that scene is torn down
// still have a list to write to.
std::vector<std::string> gCalls;

class Recorder final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  void OnCreate() override { Note("create"); }
  void OnActivated() override { Note("activated"); }
  void OnDeactivated() override { Note("deactivated"); }
  void OnStart() override { Note("start"); }
  void OnFrame(float) override { Note("frame"); }
  void OnLateFrame(float) override { Note("late"); }
  void OnDestroyed() override { Note("destroyed"); }
  bool HandleMessage(std::string_view name) override {
    // The return value tells the sender whether the operation exists here; SendMessage reports
    // false when no component accepts the name.
    if (name != "Play") return false;
    Note("Play");
    return true;
  }

 private:
  // Entries carry only the object's name, so two Recorders on one object leave identical entries.
  void Note(const char* what) { gCalls.push_back(gameObject().name() + "." + what); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Drops what the previous test left behind, including entries written after its body had ended.
  void SetUp() override { gCalls.clear(); }
  Scene scene{"Test"};
};

TEST_F(LifecycleTest, LoadedBatchCreatesAllBeforeAnyStart) {
  // Inside a batch no callback runs; EndBatch then does create and activated together, object by
  // object in creation order. Starts wait for the first step.
  scene.BeginBatch();
  scene.CreateObject("A").AddComponent<Recorder>();
  scene.CreateObject("B").AddComponent<Recorder>();
  EXPECT_TRUE(gCalls.empty());
  scene.EndBatch();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.create", "A.activated", "B.create", "B.activated"}));
  gCalls.clear();
  scene.Step(1.0f / 60);
  // Each phase runs over both objects before the next begins, so B has started before A gets its
  // first frame.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.start", "B.start", "A.frame", "B.frame", "A.late", "B.late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationAndStartsBeforeItsFirstFrame) {
  GameObject& a = scene.CreateObject("A");
  // Must come before AddComponent: on an active object the component would be created at once.
  a.SetActive(false);
  a.AddComponent<Recorder>();
  scene.Step(1.0f / 60);
  EXPECT_TRUE(gCalls.empty());
  a.SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.create", "A.activated"}));
  scene.Step(1.0f / 60);
  // Toggling again adds only the deactivated and activated pair; create and start happen once in a
  // component's life.
  a.SetActive(false);
  a.SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.create", "A.activated", "A.start", "A.frame", "A.late",
                                              "A.deactivated", "A.activated"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentAndDisabledBehaviourGetNoSteps) {
  GameObject& parent = scene.CreateObject("P");
  GameObject& child = scene.CreateObject("C", &parent);
  child.AddComponent<Recorder>();
  auto& disabled = scene.CreateObject("D").AddComponent<Recorder>();
  disabled.SetEnabled(false);
  scene.Step(1.0f / 60);
  parent.SetActive(false);
  // The step before let C run while its parent was active. Clearing here leaves only what the next
  // step adds, which must be nothing.
  gCalls.clear();
  scene.Step(1.0f / 60);
  EXPECT_EQ(gCalls, std::vector<std::string>{});
  EXPECT_FALSE(child.activeInHierarchy());
  // The parent's state changes only the hierarchy result; the child's own flag stays set.
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentSwitchesTheWholeSubtreeOff) {
  GameObject& off = scene.CreateObject("Off");
  off.SetActive(false);
  GameObject& child = scene.CreateObject("C");
  GameObject& grandchild = scene.CreateObject("G", &child);
  GameObject& offItself = scene.CreateObject("O", &child);
  offItself.SetActive(false);
  child.transform().SetParent(&off);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_FALSE(grandchild.activeInHierarchy());
  // G comes back because its own flag was never cleared, while O stays off through its own flag,
  // whatever its parents do.
  off.SetActive(true);
  EXPECT_TRUE(grandchild.activeInHierarchy());
  EXPECT_FALSE(offItself.activeInHierarchy());
  off.SetActive(false);
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(grandchild.activeInHierarchy());
  EXPECT_FALSE(offItself.activeInHierarchy());
  offItself.SetActive(true);
  EXPECT_TRUE(offItself.activeInHierarchy());
}

// Takes only late steps: it leaves the scene's list of frame steps after its first one.
class LateOnly final : public Component {
 public:
  static constexpr std::string_view kTypeName = "LateOnly";
  void OnLateFrame(float) override { gCalls.push_back(gameObject().name() + ".late"); }
};

TEST_F(LifecycleTest, ComponentsWithoutAStepOfAKindKeepTheOtherStepsInOrder) {
  scene.CreateObject("A").AddComponent<Recorder>();
  scene.CreateObject("B").AddComponent<LateOnly>();
  scene.CreateObject("C").AddComponent<Recorder>();
  // The first step also records the starts and lets B drop out of the frame list, so the order is
  // compared only from the second step on.
  scene.Step(1.0f / 60);
  for (int frame = 0; frame < 2; ++frame) {
    gCalls.clear();
    scene.Step(1.0f / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.frame", "C.frame", "A.late", "B.late", "C.late"}));
  }
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoNull) {
  GameObject& a = scene.CreateObject("A");
  a.AddComponent<Recorder>();
  GameObject& child = scene.CreateObject("Child", &a);
  ObjectRef ref = a.Ref();
  ObjectRef childRef = child.Ref();
  scene.Step(1.0f / 60);
  gCalls.clear();
  // Only marks the object: the handle stays valid, and A still gets its frame and late steps
  // before it is removed.
  scene.Destroy(a);
  EXPECT_TRUE(ref);
  scene.Step(1.0f / 60);
  // Still stepped this frame, then gone with its child.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.frame", "A.late", "A.deactivated", "A.destroyed"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(scene.Objects().size(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInScaledTime) {
  ObjectRef ref = scene.CreateObject("A").Ref();
  scene.Destroy(*ref.Get(), 0.5f);
  // 29 steps of 1/60 make about 0.483 s, just short of the 0.5 s delay. The 100 steps at time
  // scale 0 add nothing, so the next scaled step is the 30th and reaches 0.5 s.
  for (int i = 0; i < 29; ++i) scene.Step(1.0f / 60);
  EXPECT_TRUE(ref);
  scene.time().timeScale = 0.0f;
  for (int i = 0; i < 100; ++i) scene.Step(1.0f / 60);
  EXPECT_TRUE(ref);
  scene.time().timeScale = 1.0f;
  scene.Step(1.0f / 60);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SendMessageReachesEveryComponentThatHasTheOperation) {
  GameObject& a = scene.CreateObject("A");
  a.AddComponent<Recorder>();
  a.AddComponent<Recorder>();
  // Removes the create and activated entries, leaving only the message deliveries. Two "A.Play"
  // entries show that delivery does not stop at the first component that accepts.
  gCalls.clear();
  EXPECT_TRUE(a.SendMessage("Play"));
  EXPECT_FALSE(a.SendMessage("Nothing"));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Play", "A.Play"}));
}

TEST_F(LifecycleTest, FindFirstFollowsCreationOrderAndSkipsInactive) {
  GameObject& a = scene.CreateObject("A");
  auto& ra = a.AddComponent<Recorder>();
  auto& rb = scene.CreateObject("B").AddComponent<Recorder>();
  EXPECT_EQ(scene.FindFirst<Recorder>(), &ra);
  a.SetActive(false);
  EXPECT_EQ(scene.FindFirst<Recorder>(), &rb);
  // Passing true includes inactive objects, so A is first again.
  EXPECT_EQ(scene.FindFirst<Recorder>(true), &ra);
}

// Makes an effect when its object is destroyed, as a pickup or a shot might.
class EffectOnDestroy final : public Component {
 public:
  static constexpr std::string_view kTypeName = "EffectOnDestroy";
  // Not owned; the vector must outlive the scene, because teardown still writes through this
  // pointer.
  std::vector<std::string>* made = nullptr;
  void OnDestroyed() override {
    GameObject* effect = scene().Instantiate(TemplateRef{{"Effect"}}, {});
    const char* when = scene().IsTearingDown() ? "teardown:" : "play:";
    made->push_back(std::string(when) + (effect != nullptr ? "made" : "none"));
  }
};

TEST(SceneTeardownTest, DestructionInPlayMakesEffectsButTearingTheSceneDownMakesNone) {
  // Declared outside the block so that it is still alive when the scene's destructor destroys B.
  std::vector<std::string> made;
  {
    Scene scene("Teardown");
    // The factory ignores the template and never returns null, so a "none" result comes from
    // Instantiate refusing during teardown.
    scene.SetTemplateFactory(
        [](Scene& s, const TemplateRef&, GameObject* parent) { return &s.CreateObject("Effect", parent); });
    scene.CreateObject("A").AddComponent<EffectOnDestroy>().made = &made;
    scene.CreateObject("B").AddComponent<EffectOnDestroy>().made = &made;
    scene.Destroy(*scene.FindByName("A"));
    // The destroy takes effect at the end of this step, while the scene is still in play; B is
    // left for the teardown.
    scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(scene.IsTearingDown());
  }
  EXPECT_EQ(made, (std::vector<std::string>{"play:made", "teardown:none"}));
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPlacementWhenReparented) {
  Scene scene("T");
  GameObject& parent = scene.CreateObject("P");
  GameObject& child = scene.CreateObject("C");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({-1, 1, 1});
  child.transform().SetPosition({12, 1, 0});
  // True keeps the world placement, so the local values are recomputed: x becomes (12 - 10) / -1 =
  // -2, and the child's own scale turns to -1 so that its world scale stays 1.
  child.transform().SetParent(&parent, true);
  EXPECT_NEAR(child.transform().Position().x, 12, 1e-5);
  EXPECT_NEAR(child.transform().LocalPosition().x, -2, 1e-5);
  EXPECT_EQ(child.transform().LossyScale().x, 1);
  // The local point (-2, 1) is mirrored to (2, 1), turned by 90 degrees to (-1, 2), then moved by
  // the parent's (10, 0) to (9, 2).
  parent.transform().SetRotation(90);
  EXPECT_NEAR(child.transform().Position().x, 9, 1e-5);  // local (-2, 1) mirrored, then turned a quarter
  EXPECT_NEAR(child.transform().Position().y, 2, 1e-5);
  EXPECT_EQ(child.Path(), "P/C");
  EXPECT_EQ(scene.FindByPath("P/C"), &child);
}

}  // namespace
}  // namespace engine
