/*
 * Turns a component's clip, volume and mute fields into calls on the process-wide audio backend,
 * keeping only voice ids. One id belongs to the main clip and a ring of slots holds the one-shots,
 * so later volume changes and stops can reach them. Stopping, deactivation and destruction all end
 * in the same clearing of those ids.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/scene/asset_paths.h"

namespace engine {

REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
  // A scene torn down without destruction steps must not leave loops sounding; never create a
  // backend this late.
  if (AudioIfAny() != nullptr) StopVoices();
}

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clip);
  v("loop", loop);
  v("volume", volume);
  v("playOnAwake", playOnAwake);
  v("mute", mute);
}

std::string AudioSource::Validate() {
  // Negating the range test also rejects NaN, for which every comparison is false.
  if (!(volume >= 0.0f && volume <= 1.0f)) return "volume must be from 0 to 1";
  if (!clip.Empty() && !AssetPaths::IsValidAssetName(clip.name)) {
    return "clip '" + clip.name + "' is not a sound name (letters, digits, '_', '-' and '/')";
  }
  return {};
}

void AudioSource::OnStart() {
  if (clip.Empty()) return;
  Audio().Preload(clip.name);
  if (playOnAwake) Play();
}

void AudioSource::OnLateFrame(float) {
  if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
}

void AudioSource::OnDeactivated() { StopVoices(); }

void AudioSource::OnDestroyed() { StopVoices(); }

void AudioSource::Play() {
  AudioBackend& audio = Audio();
  // The old voice must end before its id is overwritten, or a loop could no longer be stopped.
  // This comes before the empty check, so clearing the clip and calling Play silences the source.
  if (mainVoice_ != 0) audio.Stop(mainVoice_);
  mainVoice_ = 0;
  if (clip.Empty()) return;
  PlayRequest request = Request(clip.name, EffectiveVolume());
  request.loop = loop;
  mainVoice_ = audio.Play(request);
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::PlayOneShot(const SoundRef& oneShotClip, float volumeScale) {
  if (oneShotClip.Empty()) return;
  const float scale = std::max(volumeScale, 0.0f);
  PlayRequest request = Request(oneShotClip.name, OneShotVolume(scale));
  request.oneShot = true;
  // The oldest tracked one-shot gives up its slot; it plays on, out of reach of volume and Stop.
  oneShots_[nextOneShot_] = {Audio().Play(request), scale};
  // After slot 31 the index wraps to 0, so the 33rd one-shot takes the first one's slot.
  nextOneShot_ = (nextOneShot_ + 1) % kTrackedOneShots;
}

bool AudioSource::isPlaying() const { return mainVoice_ != 0 && Audio().IsPlaying(mainVoice_); }

void AudioSource::SetVolume(float newVolume) {
  volume = Clamp01(newVolume);
  ApplyVolume();
}

void AudioSource::SetMute(bool newMute) {
  mute = newMute;
  ApplyVolume();
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : Clamp01(volume); }

// The scale is stored without an upper limit and only the product is clamped: scale 2 gives 0.8 at
// volume 0.4, but 1 at volume 0.75.
float AudioSource::OneShotVolume(float scale) const { return Clamp01(EffectiveVolume() * scale); }

PlayRequest AudioSource::Request(std::string_view clipName, float effective) const {
  PlayRequest request;
  request.clip = clipName;
  request.volume = effective;
  request.source = gameObject().name();
  request.frame = scene().time().frame;
  request.time = scene().time().time;
  return request;
}

void AudioSource::ApplyVolume() {
  appliedVolume_ = volume;
  appliedMute_ = mute;
  AudioBackend& audio = Audio();
  if (mainVoice_ != 0) audio.SetVolume(mainVoice_, EffectiveVolume());
  for (const OneShot& shot : oneShots_) {
    // A slot may still hold the id of a sound that has ended; ids are never reused, so this cannot
    // change someone else's sound.
    if (shot.voice != 0) audio.SetVolume(shot.voice, OneShotVolume(shot.scale));
  }
}

void AudioSource::StopVoices() {
  AudioBackend& audio = Audio();
  if (mainVoice_ != 0) audio.Stop(mainVoice_);
  mainVoice_ = 0;
  for (OneShot& shot : oneShots_) {
    if (shot.voice != 0) audio.Stop(shot.voice);
    shot = {};
  }
}

bool AudioSource::HandleMessage(std::string_view name) {
  if (name == "Play") Play();
  else if (name == "Stop") Stop();
  else return false;
  return true;
}

}  // namespace engine
