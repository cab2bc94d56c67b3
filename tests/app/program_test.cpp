#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGame;

TEST(ProgramTest, HeadlessRunsOfTheSameSceneAndSeedGiveTheSameDump) {
  testing_support::TempDir dir;
  const std::string a = dir.path() + "/a.json";
  const std::string b = dir.path() + "/b.json";
  for (const std::string& out : {a, b}) {
    const auto r = RunGame({"--headless", "--scene", "Demo", "--frames", "300", "--seed", "7", "--state-out", out});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  const std::string first = ReadFile(a);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, ReadFile(b));
  const auto dump = nlohmann::json::parse(first);
  EXPECT_EQ(dump["scene"], "Demo");
  EXPECT_EQ(dump["frame"], 300);
  EXPECT_NEAR(dump["time"].get<double>(), 5.0, 1e-3);
  EXPECT_FALSE(dump["objects"].empty());
}

TEST(ProgramTest, StoreNamingAFolderIsAnErrorAndTheFolderStays) {
  testing_support::TempDir dir;
  dir.Write("home/notes.txt", "mine");
  const auto r = RunGame({"--headless", "--scene", "Demo", "--frames", "1", "--store", dir.path() + "/home"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(dir.path() + "/home cannot be a progress store: it is a folder"), std::string::npos)
      << r.output;
  EXPECT_EQ(ReadFile(dir.path() + "/home/notes.txt"), "mine");
}

struct BadRun {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class ProgramErrors : public ::testing::TestWithParam<BadRun> {};

TEST_P(ProgramErrors, ExitNonZeroWithAClearReason) {
  const auto r = RunGame(GetParam().args);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramErrors,
    ::testing::Values(BadRun{"UnknownOption", {"--fly"}, "unknown option '--fly'"},
                      BadRun{"MissingValue", {"--headless", "--frames"}, "--frames needs a value"},
                      BadRun{"BadNumber", {"--headless", "--frames", "ten"}, "--frames needs a whole number"},
                      BadRun{"HeadlessWithoutFrames", {"--headless", "--scene", "Demo"}, "--headless needs --frames"},
                      BadRun{"NoSuchScene", {"--headless", "--scene", "Nowhere", "--frames", "1"}, "no scene 'Nowhere'"},
                      BadRun{"SceneNameEscapes", {"--headless", "--scene", "../x", "--frames", "1"}, "is not a scene name"},
                      BadRun{"MissingReplay", {"--headless", "--scene", "Demo", "--frames", "1", "--input", "/nonexistent/r"},
                             "/nonexistent/r"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
