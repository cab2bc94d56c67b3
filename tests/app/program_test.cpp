/*
 * Runs the game as a child process and judges it from outside, by its exit code, its printed
 * output and the files it writes. The first tests cover repeatable state dumps, the progress
 * store, a missing display, the audio log and the Tiled export; a table of wrong command lines
 * then goes through one parameterized test. Files the runs write go into a temporary folder made
 * per test. The display test changes this process's own environment, which children inherit, and
 * must put it back before other tests start the program.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGame;

// Two runs with equal arguments must match byte for byte, so anything unordered or taken from the
// clock in the dump would fail here. The time check ties frames to seconds: 300 frames of 1/60 s
// make 5.0.
TEST(ProgramTest, HeadlessRunsOfTheSameSceneAndSeedGiveTheSameDump) {
  testing_support::TempDir dir;
  const std::string a = dir.path() + "/a.json";
  const std::string b = dir.path() + "/b.json";
  for (const std::string& out : {a, b}) {
    const auto r = RunGame({"--headless", "--scene", "Demo", "--frames", "300", "--seed", "7", "--state-out", out});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  const std::string first = ReadFile(a);
  // Two empty files would also compare equal, so the dump must first be shown to have content.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, ReadFile(b));
  const auto dump = nlohmann::json::parse(first);
  EXPECT_EQ(dump["scene"], "Demo");
  EXPECT_EQ(dump["frame"], 300);
  EXPECT_NEAR(dump["time"].get<double>(), 5.0, 1e-3);
  EXPECT_FALSE(dump["objects"].empty());
}

// A path that is a folder must be refused before anything is written or replaced; the note inside
// is read back to show the folder's content survived.
TEST(ProgramTest, StoreNamingAFolderIsAnErrorAndTheFolderStays) {
  testing_support::TempDir dir;
  dir.Write("home/notes.txt", "mine");
  const auto r = RunGame({"--headless", "--scene", "Demo", "--frames", "1", "--store", dir.path() + "/home"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(dir.path() + "/home cannot be a progress store: it is a folder"), std::string::npos)
      << r.output;
  EXPECT_EQ(ReadFile(dir.path() + "/home/notes.txt"), "mine");
}

TEST(ProgramTest, WithoutADisplayAWindowRunSaysSoAndSuggestsHeadless) {
  // The child inherits this process's environment.
  std::map<std::string, std::string> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    // The value is copied into the map before unsetenv, which may invalidate the pointer getenv
    // returned. A variable that was not set gets no entry, and so stays unset afterwards.
    if (const char* value = std::getenv(name)) saved[name] = value;
    unsetenv(name);
  }
  const auto r = RunGame({"--scene", "Demo", "--frames", "1"});
  // Restored before the expectations, so the environment is whole again whatever they find.
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("there is no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// Reads the log line by line as frame, clip and volume. Frames may repeat, since several sounds
// can start in one frame, but must not go back.
TEST(ProgramTest, AudioLogListsEverySoundWithItsFrameAndVolume) {
  testing_support::TempDir dir;
  const std::string log = dir.path() + "/audio.txt";
  const auto r = RunGame({"--headless", "--scene", "Lv1", "--frames", "600", "--input",
                          std::string(GAME_SOURCE_DIR) + "/tests/replays/lv1_finish", "--audio-log", log});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::istringstream lines(ReadFile(log));
  std::string line;
  int landings = 0;
  long lastFrame = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    long frame = 0;
    std::string clip;
    float volume = -1;
    // A line that does not parse ends the test here, since its fields could not be judged.
    ASSERT_TRUE(fields >> frame >> clip >> volume) << line;
    EXPECT_GE(frame, lastFrame) << "in frame order";
    EXPECT_GE(volume, 0.0f);
    EXPECT_LE(volume, 1.0f);
    lastFrame = frame;
    // The comparison is a bool, so this adds 1 for a landing and 0 for another clip.
    landings += clip == "land";
  }
  // The expected line is exactly 20 characters with its newline, so this compares the whole first
  // line: frame 1, the clip, and the volume with three decimals.
  EXPECT_EQ(ReadFile(log).substr(0, 20), "1 music_level 0.500\n") << "the level's music from its first frame";
  EXPECT_GT(landings, 1) << ReadFile(log);
}

// The export takes neither --headless nor --frames: it writes the project file and ends with 0.
// The second run is independent of that file and shows that a map can be named like any other
// scene.
TEST(ProgramTest, ExportsTheTiledTypesAndPlaysAMapByItsSceneName) {
  testing_support::TempDir dir;
  const std::string project = dir.path() + "/game.tiled-project";
  const auto exported = RunGame({"--export-tiled-types", project});
  EXPECT_EQ(exported.exitCode, 0) << exported.output;
  EXPECT_NE(ReadFile(project).find("\"propertyTypes\""), std::string::npos);
  const auto played = RunGame({"--headless", "--scene", "Lv1Tiled", "--frames", "10"});
  EXPECT_EQ(played.exitCode, 0) << played.output;
}

// One wrong command line. The name becomes the test's suffix, so it must be unique and made of
// characters gtest accepts; the message is a part of the expected output, not the whole of it.
struct BadRun {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class ProgramErrors : public ::testing::TestWithParam<BadRun> {};

TEST_P(ProgramErrors, ExitNonZeroWithAClearReason) {
  const auto r = RunGame(GetParam().args);
  // Any failing code will do here; the message tells the cases apart.
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

// Every row must fail for its own reason, so the other arguments in a row are kept valid. For
// example, NoSuchScene still passes --frames 1, or the run would stop at the missing frame count
// instead. The rows with /nonexistent rely on that folder being absent.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramErrors,
    ::testing::Values(BadRun{"UnknownOption", {"--fly"}, "unknown option '--fly'"},
                      BadRun{"MissingValue", {"--headless", "--frames"}, "--frames needs a value"},
                      BadRun{"BadNumber", {"--headless", "--frames", "ten"}, "--frames needs a whole number"},
                      BadRun{"HeadlessWithoutFrames", {"--headless", "--scene", "Demo"}, "--headless needs --frames"},
                      BadRun{"NoSuchScene", {"--headless", "--scene", "Nowhere", "--frames", "1"}, "no scene 'Nowhere'"},
                      BadRun{"SceneNameEscapes", {"--headless", "--scene", "../x", "--frames", "1"}, "is not a scene name"},
                      BadRun{"AudioLogOfAWindowRun", {"--audio-log", "a.txt"}, "--audio-log needs --headless"},
                      BadRun{"WatchWithoutAWindow", {"--headless", "--scene", "Demo", "--frames", "1", "--watch"},
                             "--watch needs a window"},
                      BadRun{"TiledTypesUnwritable", {"--export-tiled-types", "/nonexistent/game.tiled-project"},
                             "cannot write '/nonexistent/game.tiled-project'"},
                      BadRun{"ReplayIsAFolder", {"--headless", "--scene", "Demo", "--frames", "1", "--input", "/tmp"},
                             "/tmp: is a folder, not a replay file"},
                      BadRun{"MissingReplay", {"--headless", "--scene", "Demo", "--frames", "1", "--input", "/nonexistent/r"},
                             "/nonexistent/r"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
