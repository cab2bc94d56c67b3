/*
 * Plays one main clip and a ring of overlapping one-shots for a game object through the shared
 * audio backend. Play and PlayOneShot keep the voice ids the backend returns, and later volume
 * changes and stops go through those ids, with 0 meaning no voice. Every late frame recomputes the
 * listener's distance factor, which starts or ends a wanted loop or pushes changed volumes to the
 * voices. Stop, deactivation and destruction all end in StopVoices.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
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
  v("hearingDistance", hearingDistance);
}

std::string AudioSource::Validate() {
  // The range test is negated so that NaN, which fails both comparisons, is rejected too.
  if (!(volume >= 0.0f && volume <= 1.0f)) return "volume must be from 0 to 1";
  if (!(hearingDistance >= 0.0f && hearingDistance <= 1000.0f)) return "hearingDistance must be from 0 to 1000";
  if (!clip.Empty() && !AssetPaths::IsValidAssetName(clip.name)) {
    return "clip '" + clip.name + "' is not a sound name (letters, digits, '_', '-' and '/')";
  }
  return {};
}

void AudioSource::OnStart() {
  if (clip.Empty()) return;
  Audio().Preload(clip.name);
  // Must come before Play, which reads the stored factor to decide whether a loop starts now or
  // waits for the listener.
  distanceFactor_ = ComputeDistanceFactor();
  if (playOnAwake) Play();
}

void AudioSource::OnLateFrame(float) {
  const float factor = ComputeDistanceFactor();
  const bool moved = factor != distanceFactor_;
  distanceFactor_ = factor;
  if (loopWanted_) {
    // A loop out of earshot holds no voice; it starts afresh as the listener comes near.
    if (factor <= 0.0f && mainVoice_ != 0) {
      Audio().Stop(mainVoice_);
      mainVoice_ = 0;
    } else if (factor > 0.0f && mainVoice_ == 0) {
      StartMain();
      return;
    }
  }
  if (moved || volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
}

float AudioSource::ComputeDistanceFactor() const {
  // Returning here also keeps half above zero for the division below.
  if (hearingDistance <= 0.0f) return 1.0f;
  const Camera* listener = Camera::Main(scene());
  if (listener == nullptr) return 1.0f;
  const Vec2 offset = listener->gameObject().transform().Position().XY() - gameObject().transform().Position().XY();
  const float distance = offset.Magnitude();
  const float half = hearingDistance * 0.5f;
  if (distance <= half) return 1.0f;
  // With hearingDistance 10, half is 5: a distance of 7.5 gives 0.5, 10 gives 0, and anything
  // farther is negative and clamps to 0.
  return Clamp01((hearingDistance - distance) / half);
}

void AudioSource::OnDeactivated() { StopVoices(); }

void AudioSource::OnDestroyed() { StopVoices(); }

void AudioSource::Play() {
  AudioBackend& audio = Audio();
  if (mainVoice_ != 0) audio.Stop(mainVoice_);
  mainVoice_ = 0;
  // Cleared before the early returns, so Play with an empty clip also cancels a loop that was
  // waiting.
  loopWanted_ = false;
  if (clip.Empty()) return;
  if (loop && hearingDistance > 0.0f) {
    loopWanted_ = true;
    // loopWanted_ stays set without a voice, and OnLateFrame starts the loop once the factor rises
    // above 0.
    if (distanceFactor_ <= 0.0f) return;
  }
  StartMain();
}

void AudioSource::StartMain() {
  PlayRequest request = Request(clip.name, EffectiveVolume());
  request.loop = loop;
  mainVoice_ = Audio().Play(request);
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::PlayOneShot(const SoundRef& oneShotClip, float volumeScale) {
  if (oneShotClip.Empty()) return;
  // Negative scales become silence; scales above 1 are kept, since OneShotVolume clamps only the
  // final product.
  const float scale = std::max(volumeScale, 0.0f);
  PlayRequest request = Request(oneShotClip.name, OneShotVolume(scale));
  request.oneShot = true;
  // The oldest tracked one-shot gives up its slot; it plays on, out of reach of volume and Stop.
  oneShots_[nextOneShot_] = {Audio().Play(request), scale};
  nextOneShot_ = (nextOneShot_ + 1) % kTrackedOneShots;
}

// mainVoice_ keeps its id after a clip runs out by itself, so the backend has to be asked as well.
bool AudioSource::isPlaying() const { return mainVoice_ != 0 && Audio().IsPlaying(mainVoice_); }

void AudioSource::SetVolume(float newVolume) {
  volume = Clamp01(newVolume);
  ApplyVolume();
}

void AudioSource::SetMute(bool newMute) {
  mute = newMute;
  ApplyVolume();
}

// Clamped here because volume can be written directly; volume 0.5 at factor 0.5 gives 0.25.
float AudioSource::EffectiveVolume() const { return mute ? 0.0f : Clamp01(volume) * distanceFactor_; }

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
    if (shot.voice != 0) audio.SetVolume(shot.voice, OneShotVolume(shot.scale));
  }
}

void AudioSource::StopVoices() {
  // Without this, OnLateFrame would start a stopped loop again while the listener is in earshot.
  loopWanted_ = false;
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
