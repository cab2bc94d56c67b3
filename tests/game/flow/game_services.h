#pragma once
// The services a level or the main menu runs on, set up fresh for each test and taken down after
// it: a temporary progress store, the recording audio backend, the local ad service, both
// switches on, level 1 chosen and no key held.

#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/ad_service.h"
#include "engine/ads/local_ad_service.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/input/input.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "game/flow/global_value.h"

namespace game::testing {

class GameServicesTest : public ::testing::Test {
 protected:
  GameServicesTest() {
    store_ = engine::KeyValueStore::OpenTemporary();
    engine::SetActiveStore(store_.get());
    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    audio_ = audio.get();
    engine::SetAudioBackend(std::move(audio));
    auto ads = std::make_unique<engine::LocalAdService>();
    ads_ = ads.get();
    engine::SetAdService(std::move(ads));
    GlobalValue::levelPlaying = 1;
    GlobalValue::levelChosen = 1;
    GlobalValue::isSound = true;
    GlobalValue::isMusic = true;
    ResetInput();
  }

  // Runs after the derived fixture has ended its scene.
  ~GameServicesTest() override {
    ResetInput();
    GlobalValue::isSound = true;
    GlobalValue::isMusic = true;
    engine::SetAdService(nullptr);
    engine::SetAudioBackend(nullptr);
    engine::SetActiveStore(nullptr);
  }

  static void ResetInput() {
    engine::Input& input = engine::Input::Current();
    input.ReleaseAll();
    input.BeginFrame();
  }

  std::unique_ptr<engine::KeyValueStore> store_;
  engine::RecordingAudioBackend* audio_ = nullptr;
  engine::LocalAdService* ads_ = nullptr;
};

}  // namespace game::testing
