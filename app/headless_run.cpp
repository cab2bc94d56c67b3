/*
 * Steps the first scene a set number of times, then writes the reports the command line asked for.
 * GameSetup comes first, then the scene load, then the frame loop. A failed setup returns 2; a
 * failed load or report returns 1.
 */
#include "app/headless_run.h"

#include <cstdio>

#include "app/game_setup.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/state_dump.h"

namespace app {

namespace {
// "<frame> <clip> <volume>" for every sound played, in order (volume as the mixer took it).
bool WriteAudioLog(const std::string& path) {
  const engine::RecordingAudioBackend* audio = engine::RecordingAudio();
  std::FILE* out = std::fopen(path.c_str(), "w");
  // Without a recording backend the file may already be open and emptied, so it is closed here.
  if (out == nullptr || audio == nullptr) {
    std::fprintf(stderr, "game: cannot write the audio log %s\n", path.c_str());
    if (out != nullptr) std::fclose(out);
    return false;
  }
  for (const engine::RecordedPlay& play : audio->Recorded()) {
    std::fprintf(out, "%llu %s %.3f\n", static_cast<unsigned long long>(play.frame), play.clip.c_str(), play.volume);
  }
  // Buffered text may reach the disk only at fclose, so a full disk can show up here.
  const bool ok = std::fclose(out) == 0;
  if (!ok) std::fprintf(stderr, "game: cannot write the audio log %s\n", path.c_str());
  return ok;
}
}  // namespace

int RunHeadless(const Options& options) {
  GameSetup setup(options);
  if (!setup.ok()) return 2;
  engine::SceneManager& manager = setup.Manager();
  const engine::LoadResult loaded = manager.LoadNow(setup.FirstScene());
  if (!loaded.ok()) return 1;

  engine::Input& input = engine::Input::Current();
  // Frames count from 1, as in a window run, so a replay lines up in both. With --frames 0 nothing
  // steps and the dump shows the scene as loaded.
  for (long frame = 1; frame <= options.frames; ++frame) {
    input.BeginFrame();
    setup.ApplyScriptedInput(frame, input);
    manager.Step(kFixedStep);
  }
  if (!options.stateOut.empty() && !engine::WriteSceneDump(*manager.Active(), options.stateOut)) return 1;
  if (!options.audioLog.empty() && !WriteAudioLog(options.audioLog)) return 1;
  std::fflush(stdout);
  return 0;
}

}  // namespace app
