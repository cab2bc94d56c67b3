// Level 10 played end to end through the headless program with the recorded replay.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/store/key_value_store.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// Walks the dump's object list and returns the first entry with this path, as a reference into
// state, so state must outlive the result. A missing path fails the test without stopping it and
// gives back a null value, which is static so that the reference stays valid after the return.
const json& Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"]) {
    if (o["path"] == path) return o;
  }
  static const json none;
  ADD_FAILURE() << "no object " << path;
  return none;
}

TEST(Lv10ReplayTest, TheFinishReplayCrossesBothMoatsAndTheFiresUnhurt) {
  testing_support::TempDir dir;
  const std::string out = dir.path() + "/state.json";
  const std::string store = dir.path() + "/progress.db";
  // The state file and the store both lie in the test's own temporary directory, so no progress
  // from another run can reach this one.
  const auto r = testing_support::RunGame({"--headless", "--scene", "Lv10", "--frames", "3900", "--input",
                                           std::string(GAME_SOURCE_DIR) + "/tests/replays/lv10_finish", "--state-out",
                                           out, "--store", store});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The last argument turns exceptions off: broken text gives a discarded value, which the next
  // line catches.
  const json state = json::parse(testing_support::ReadFile(out), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  const json& manager = Object(state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2") << "over the spring wall";
  // 37 coins, two boxes of bullets, both hanging monsters, the grunt and the shooting grunt.
  EXPECT_EQ(manager["Point"], 1610);
  EXPECT_EQ(Object(state, "Player")["components"]["Player"]["Health"], 100)
      << "no flame, fireball, fire runner, spike, fish or shot touched";
  EXPECT_TRUE(Object(state, "GemBlue")["active"].get<bool>()) << "the secret ledge is left for exploring";
  // Opened only after the program has ended, so the checks read what it left on disk.
  const auto stored = engine::KeyValueStore::Open(store);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetInt("LevelStarsLv10", 0), 2) << "every coin on the route is two stars; three need the secrets";
  EXPECT_EQ(stored->GetInt("Lives", 10), 10) << "no life lost on the way";
}

}  // namespace
