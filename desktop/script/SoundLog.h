// Wraps the installed audio engine and remembers the last sounds played
// ("effect System_BtnPush.wav", "music BGM_0.mp3"), for the state dump.
//
//     SoundLog::install();          // after the backend installed its engine
//     SoundLog::recent();           // oldest first, at most kKept
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace desktop::script {

class SoundLog : public engine::AudioEngine {
  public:
    static constexpr std::size_t kKept = 50;

    // Wraps the current engine once; later calls do nothing.
    static void install();
    // Empty when no log is installed.
    static std::vector<std::string> recent();

    explicit SoundLog(std::unique_ptr<AudioEngine> inner) : inner_(std::move(inner)) {}

    void preloadBackgroundMusic(const std::string& f) override {
        inner_->preloadBackgroundMusic(f);
    }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override { inner_->stopBackgroundMusic(); }
    void pauseBackgroundMusic() override { inner_->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { inner_->resumeBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float v) override { inner_->setBackgroundMusicVolume(v); }
    float getBackgroundMusicVolume() const override { return inner_->getBackgroundMusicVolume(); }
    void preloadEffect(const std::string& file) override { inner_->preloadEffect(file); }
    unsigned int playEffect(const std::string& file) override;
    void stopEffect(unsigned int id) override { inner_->stopEffect(id); }
    void setEffectsVolume(float v) override { inner_->setEffectsVolume(v); }
    float getEffectsVolume() const override { return inner_->getEffectsVolume(); }

  private:
    void remember(std::string entry);

    std::unique_ptr<AudioEngine> inner_;
    std::deque<std::string> recent_;
};

}  // namespace desktop::script
