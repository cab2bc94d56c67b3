// Every input in tests/fuzz/corpus goes through the ordinary loader, as the fuzz target takes it:
// each was a crash, a hang or a silent failure once, and must stay a clear error (or load).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "tests/fuzz/loader_input.h"

namespace {

namespace fs = std::filesystem;

// What each reproducer must say now; "" = it loads and plays its frames.
const std::map<std::string, std::string> kExpected = {
    {"name_of_wrong_kind", "/objects/0/name: expected a string"},
    {"position_1e39", "/objects/0/transform/position: expected [x, y] or [x, y, z]"},
    {"position_3_9e38", "/objects/0/transform/position: expected"},
    {"object_at_y_3e38", "/objects/0/transform/position: expected"},
    {"move_speed_3e38", "/GroundParameter.moveSpeed: expected a number (each number from 0 to 100)"},
    {"jump_apex_zero", "/GroundParameter.timeToJumpApex: expected a number (each number from 0.05 to 10)"},
    {"infinite_size", "/size: expected [x, y] (each number from"},
    {"infinite_scale", "/transform/scale: expected"},
    {"tile_size_zero", "/tileSize: expected a number (each number from 0.01 to 1000)"},
    {"tile_size_negative", "/tileSize: expected a number"},
    {"children_20000_deep", "values nest more than 200 levels deep"},
    {"children_5000_deep", "values nest more than 200 levels deep"},
    {"template_places_itself_through_legend", ""},
    {"template_four_times_itself", "templates nest more than 16 deep"},
    {"grid_100000_square", "the grid is 100000 x 100000 tiles"},
    {"legend_template_missing", "legend symbol 'c': no template called 'Ghost'"},
    {"two_roots_one_name", "/target: more than one object at path 'A'"},
    {"not_json", "Fuzz.json: line 2, column 12: not valid JSON"},
    {"project_is_a_list", "project.json: expected an object"},
    {"project_layer_twice", "/layers/2: 'Ground' is named twice"},
    {"project_layer_empty", "/layers/1: a layer needs a name"},
    {"long_name", "unknown component type 'xxxx"},
    {"next_level_missing", "/objects/0/components/0: nextLevel: there is no scene 'Lv99'"},
    {"map_gid_of_no_tileset", "assets/scenes/Fuzz.tmx: layer 'Level', tile at 1,0: gid 99 belongs to no tileset"},
    {"map_zstd_cut_short", "assets/scenes/Fuzz.tmj: layer 'Level': zstd data"},
    {"map_of_a_template_holding_itself", "templates nest more than 16 deep"},
};

// Binary mode keeps the bytes as they are, since line ends are part of the markers that split an
// input. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the folder rather than the table, so a file without an entry is still loaded. The order of
// directory entries is unspecified; that does not matter here, because RunLoaderInput puts the
// asset root, project file and cache back after each input.
TEST(LoaderCorpusTest, EveryReproducerIsAClearErrorOrLoads) {
  const fs::path corpus = fs::path(GAME_SOURCE_DIR) / "tests/fuzz/corpus";
  std::set<std::string> seen;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    seen.insert(name);
    const testing_support::FuzzOutcome outcome = testing_support::RunLoaderInput(Read(entry.path()));
    // Checked before the table lookup, so it also covers inputs that have no expected message.
    EXPECT_LT(outcome.problem.size(), 1000u) << "errors quote names shortened";
    auto expected = kExpected.find(name);
    if (expected == kExpected.end()) continue;  // found by the fuzzer later: not crashing is enough
    // The empty text needs its own branch: a search for it succeeds in any message, so the
    // substring check below would accept every error.
    if (expected->second.empty()) {
      EXPECT_EQ(outcome.problem, "");
      // Matches kFrames in loader_input.cpp and must change with it. It shows that the scene was
      // stepped, not merely that no error was reported.
      EXPECT_EQ(outcome.frames, 3);
    } else {
      // A substring is enough, so the table can leave out the varying ends of messages; the full
      // text is printed on a mismatch.
      EXPECT_NE(outcome.problem.find(expected->second), std::string::npos) << outcome.problem;
    }
  }
  // The reverse check: without it, deleting or renaming a reproducer would quietly drop its
  // expectation.
  for (const auto& [name, message] : kExpected) EXPECT_TRUE(seen.count(name)) << name << " is missing from the corpus";
}

}  // namespace
