#pragma once
// A level played end to end through the headless program with a recorded replay, and what it left:
// the scene's state dump and the progress store. Header-only: only the programs that play levels
// link the store.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/key_value_store.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

struct PlayedRun {
  nlohmann::json state;  // discarded when the run wrote no dump
  std::unique_ptr<engine::KeyValueStore> store;
};

// Plays tests/replays/<replay> on scene for frames, with a fresh store in dir; a non-zero exit is
// a test failure.
inline PlayedRun PlayReplay(const TempDir& dir, const std::string& scene, const std::string& replay, int frames) {
  const std::string out = dir.path() + "/state.json";
  const std::string store = dir.path() + "/progress.db";
  const ProgramResult r =
      RunGame({"--headless", "--scene", scene, "--frames", std::to_string(frames), "--input",
               std::string(GAME_SOURCE_DIR) + "/tests/replays/" + replay, "--state-out", out, "--store", store});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  PlayedRun run;
  run.state = nlohmann::json::parse(ReadFile(out), nullptr, false);
  run.store = engine::KeyValueStore::Open(store);
  return run;
}

// The object at path in a state dump, or nullptr when it is not there (destroyed, or never made).
inline const nlohmann::json* FindStateObject(const nlohmann::json& state, const std::string& path) {
  if (state.is_object() && state.contains("objects")) {
    for (const nlohmann::json& o : state["objects"]) {
      if (o["path"] == path) return &o;
    }
  }
  return nullptr;
}

// The object at path in a state dump; a test failure and an empty value when there is none.
inline const nlohmann::json& StateObject(const nlohmann::json& state, const std::string& path) {
  if (const nlohmann::json* o = FindStateObject(state, path)) return *o;
  static const nlohmann::json none;
  ADD_FAILURE() << "no object " << path;
  return none;
}

}  // namespace testing_support
