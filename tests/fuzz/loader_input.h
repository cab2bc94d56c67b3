#pragma once
// One input of the loader's fuzz target, as text: a scene file, then optionally a template file
// and a project file, each after a line of its own:
//
//     {"objects": [{"template": "T"}]}
//     --- template
//     {"object": {"name": "T"}}
//     --- project
//     {"layers": ["Default", "Ground"], "scenes": ["Lv1"]}
//
// The template is installed as assets/templates/T.json of a scratch copy of the game's data files.
// An input whose first line is "--- tmx" or "--- tmj" holds a map drawn in Tiled instead of a
// scene file; it is installed as assets/scenes/Fuzz.tmx (.tmj) and loaded by its scene name.
// The fuzz target and the corpus replay test share this, so a reproducer means the same in both.

#include <string>
#include <string_view>

namespace testing_support {

struct FuzzOutcome {
  std::string problem;  // the first error or reason ("" when everything loaded)
  int frames = 0;       // frames stepped after a good load
};

// Loads the input through the ordinary loader and steps a good scene a few frames. Crashes,
// hangs, sanitizer reports and non-finite positions are the faults being looked for.
FuzzOutcome RunLoaderInput(std::string_view input);

}  // namespace testing_support
