/*
 * Turns one text input into files in a scratch assets folder, loads them through the project and
 * scene loaders, and steps the result. The input is split into scene or map, template and project;
 * the asset root then points at the scratch folder while settings, parsing and scene loading run
 * in turn, each only if the one before gave no error. The root, the cache and the project file are
 * shared by the whole process, so each run puts them back before it returns.
 */
#include "tests/fuzz/loader_input.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_file.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_loader.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 3;
// The leading newline makes the marker match only at the start of a line, and it is cut away with
// the marker. The two map markers have none because they are compared at offset 0.
constexpr std::string_view kTemplateLine = "\n--- template\n";
constexpr std::string_view kTmxLine = "--- tmx\n";
constexpr std::string_view kTmjLine = "--- tmj\n";
constexpr std::string_view kProjectLine = "\n--- project\n";

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A scratch assets folder: the game's templates, animations and project file as they are, and an
// empty file for each sound (only their names matter to the loader). Made once per process.
const fs::path& ScratchAssets() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "loader-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; afterwards
    // pattern holds the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const fs::path from = GAME_ASSET_DIR;
    const fs::path to = pattern;
    for (const char* folder : {"templates", "animations", "scenes", "sprites", "tilesets"}) {
      fs::copy(from / folder, to / folder, fs::copy_options::recursive);
    }
    fs::create_directories(to / "sounds");
    for (const auto& entry : fs::directory_iterator(from / "sounds")) WriteText(to / "sounds" / entry.path().filename(), "");
    fs::copy_file(from / "project.json", to / "project.json");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ScratchAssets(), ignored);
    });
    return to;
  }();
  return root;
}

bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

FuzzOutcome RunLoaderInput(std::string_view input) {
  FuzzOutcome outcome;
  // These are views into the caller's text, narrowed step by step without copying.
  std::string_view scene = input, templ, project;
  std::string mapExtension;
  if (scene.substr(0, kTmxLine.size()) == kTmxLine || scene.substr(0, kTmjLine.size()) == kTmjLine) {
    // Both map markers are 8 characters long and differ only at index 6, so one length serves to
    // strip either.
    mapExtension = scene[6] == 'x' ? ".tmx" : ".tmj";
    scene.remove_prefix(kTmxLine.size());
  }
  // The project is cut off first because it comes last. From "S, template T, project P" this takes
  // P and leaves "S, template T", which the next search splits into S and T. With the sections the
  // other way round, the template would stay inside the project text.
  if (const auto at = scene.find(kProjectLine); at != std::string_view::npos) {
    project = scene.substr(at + kProjectLine.size());
    scene = scene.substr(0, at);
  }
  if (const auto at = scene.find(kTemplateLine); at != std::string_view::npos) {
    templ = scene.substr(at + kTemplateLine.size());
    scene = scene.substr(0, at);
  }

  const fs::path& root = ScratchAssets();
  const std::string oldRoot = engine::AssetPaths::Root();
  engine::AssetPaths::SetRoot(root.string());
  engine::SceneLoader::ClearCache();
  std::error_code ignored;
  // T.json is either rewritten or removed, so a template from the previous input cannot leak into
  // this one.
  if (!templ.empty()) WriteText(root / "templates" / "T.json", templ);
  else fs::remove(root / "templates" / "T.json", ignored);
  const std::string shippedProject = (fs::path(GAME_ASSET_DIR) / "project.json").string();
  if (!project.empty()) WriteText(root / "project.json", project);

  engine::LogCapture quiet;
  engine::ProjectSettings settings;
  outcome.problem = engine::ProjectSettings::Load(settings);
  const fs::path map = root / "scenes" / ("Fuzz" + mapExtension);
  if (!mapExtension.empty()) WriteText(map, scene);
  if (outcome.problem.empty()) {
    // A map is read from the file written above, by scene name. The "{}" stands in for a parsed
    // scene so that both kinds pass the same check.
    const engine::ParsedFile parsed =
        mapExtension.empty() ? engine::ParseJson(scene, "Fuzz.json") : engine::ParseJson("{}", "Fuzz.json");
    if (!parsed.ok) {
      outcome.problem = parsed.error;
    } else {
      engine::Scene built("Fuzz", 1);
      const engine::LoadResult result = mapExtension.empty()
                                            ? engine::SceneLoader::LoadSceneJson(built, parsed.document, "Fuzz.json")
                                            : engine::SceneLoader::LoadScene(built, "Fuzz");
      if (!result.ok()) {
        outcome.problem = result.errors.front();
      } else {
        // The counter lives in the outcome, so it reports the frames completed and stays 0 after a
        // failed load.
        for (; outcome.frames < kFrames; ++outcome.frames) built.Step(1.0f / 60.0f);
        for (const auto& object : built.Objects()) {
          if (!Finite(object->transform().Position())) {
            std::fprintf(stderr, "non-finite position of %s\n", object->Path().c_str());
            // Aborting turns a bad position into a crash, which the fuzzer records, where a
            // returned error would pass as an ordinary outcome.
            std::abort();
          }
        }
      }
    }
  }
  // A leftover map would still be there under the name "Fuzz" for the next input.
  if (!mapExtension.empty()) fs::remove(map, ignored);
  // The next input starts from the shipped layers.
  if (!project.empty()) fs::copy_file(shippedProject, root / "project.json", fs::copy_options::overwrite_existing);
  engine::ProjectSettings shipped;
  // Must follow the restored project file and come before the root is switched back, since it
  // reads the scratch copy.
  engine::ProjectSettings::Load(shipped);
  engine::AssetPaths::SetRoot(oldRoot);
  engine::SceneLoader::ClearCache();
  return outcome;
}

}  // namespace testing_support
