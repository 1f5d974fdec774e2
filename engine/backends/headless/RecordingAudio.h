// An AudioEngine that plays nothing and records every call.
//
// Each call becomes one readable event, in order:
//   "preloadBackgroundMusic Main.mp3"   "playBackgroundMusic Main.mp3 loop"
//   "playBackgroundMusic Win.mp3 once"  "stopBackgroundMusic"
//   "pauseBackgroundMusic"              "resumeBackgroundMusic"
//   "setBackgroundMusicVolume 0.50"     "preloadEffect System_BtnPush.wav"
//   "playEffect System_BtnPush.wav"     "stopEffect 3"
//   "setEffectsVolume 0.00"
// Volumes are kept (clamped to [0, 1]) and music state follows the calls:
// playing after play or resume, not after pause or stop (a stopped track
// does not resume). Effect ids count
// up from 1. Files are not opened, so tests need no sound assets.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

class RecordingAudio : public AudioEngine {
  public:
    const std::vector<std::string>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // How many events equal `event`.
    std::size_t count(const std::string& event) const;
    const std::string& currentMusic() const { return music_; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    unsigned int playEffect(const std::string& file) override;
    void stopEffect(unsigned int id) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

  private:
    std::vector<std::string> events_;
    std::string music_;
    bool playing_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned int nextEffect_ = 1;
};

}  // namespace engine
