/*
 * Plays a scene's music and effects through two audio sources that OnCreate adds to the manager's
 * own object. The static calls go through Instance and, without one, do nothing or report volume
 * 0. Playing ends in one of the PlaySound overloads, which choose by target: the music source
 * swaps its clip and restarts, the effects source gets an overlapping one-shot.
 */
#include "game/ui/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/flow/global_value.h"

namespace game {

REGISTER_COMPONENT(SoundManager);

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Fields(engine::FieldVisitor& v) {
  v("musicsGame", musicsGame);
  v("musicsGameVolume", musicsGameVolume);
  v("soundClick", soundClick);
  v("soundGamefinish", soundGamefinish);
  v("soundGameover", soundGameover);
  v("soundPause", soundPause);
  v("soundCheckpoint", soundCheckpoint);
}

void SoundManager::OnCreate() {
  Instance = this;
  // The static calls use both sources unchecked once Instance is set, so they are added in the
  // same step.
  musicAudio = &gameObject().AddComponent<engine::AudioSource>();
  musicAudio->loop = true;
  // Holds until OnStart plays the music at its own volume; with musicsGame empty, that call leaves
  // it alone.
  musicAudio->SetVolume(0.5f);
  soundFx = &gameObject().AddComponent<engine::AudioSource>();
}

void SoundManager::OnStart() {
  // Must run before the switches are applied: it sets the source's volume and would undo the mute.
  PlayMusic(musicsGame, musicsGameVolume);
  // The switches of this app run hold across scene loads: the music starts, muted if it is off.
  if (!GlobalValue::isMusic) MusicVolume(0.0f);
  if (!GlobalValue::isSound) SoundVolume(0.0f);
}

void SoundManager::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

// Without a sound manager in the scene (tests of single behaviours) every sound is simply not heard.
float SoundManager::MusicVolume() { return Instance != nullptr ? Instance->musicAudio->volume : 0.0f; }

void SoundManager::MusicVolume(float volume) {
  if (Instance != nullptr) Instance->musicAudio->SetVolume(volume);
}

float SoundManager::SoundVolume() { return Instance != nullptr ? Instance->soundFx->volume : 0.0f; }

void SoundManager::SoundVolume(float volume) {
  if (Instance != nullptr) Instance->soundFx->SetVolume(volume);
}

void SoundManager::PlaySfx(const engine::SoundRef& clip) {
  if (Instance != nullptr) Instance->PlaySound(clip, *Instance->soundFx);
}

void SoundManager::PlaySfx(const engine::SoundRef& clip, float volume) {
  if (Instance != nullptr) Instance->PlaySound(clip, *Instance->soundFx, volume);
}

void SoundManager::PlayMusic(const engine::SoundRef& clip) {
  if (Instance != nullptr) Instance->PlaySound(clip, *Instance->musicAudio);
}

void SoundManager::PlayMusic(const engine::SoundRef& clip, float volume) {
  if (Instance != nullptr) Instance->PlaySound(clip, *Instance->musicAudio, volume);
}

void SoundManager::Click() {
  if (Instance != nullptr) PlaySfx(Instance->soundClick);
}

void SoundManager::PlaySound(const engine::SoundRef& clip, engine::AudioSource& target) {
  // An empty clip leaves the current music playing.
  if (clip.Empty()) return;
  if (&target != musicAudio) {
    // The source's own volume applies on top of the factor, as for every one-shot.
    target.PlayOneShot(clip, SoundVolume());
    return;
  }
  target.clip = clip;
  target.Play();
}

void SoundManager::PlaySound(const engine::SoundRef& clip, engine::AudioSource& target, float volume) {
  if (clip.Empty()) return;
  if (&target != musicAudio) {
    // With the effects source at 0.5 and volume 0.8 the factor is 0.4, which the source's own 0.5
    // brings down to 0.2.
    target.PlayOneShot(clip, SoundVolume() * volume);
    return;
  }
  // The volume stays on the source, so a later PlayMusic without a volume keeps it.
  target.SetVolume(volume);
  target.clip = clip;
  target.Play();
}

}  // namespace game
