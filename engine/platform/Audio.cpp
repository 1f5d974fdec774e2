/*
 * Holds the one audio engine that callers reach through getInstance(). The slot starts with a
 * silent engine and gets a new silent one whenever the real one is taken out or replaced by null,
 * so callers need no null check.
 */
#include "engine/platform/Audio.h"

#include <utility>

namespace engine {

namespace {

// Used until a backend installs a real engine: plays nothing but remembers
// the volumes, so settings screens read back what they set.
class SilentAudioEngine : public AudioEngine {
  public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string&) override {}
    // Zero is the interface's id for an effect that is not playing.
    unsigned int playEffect(const std::string&) override { return 0; }
    void stopEffect(unsigned int) override {}
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    float getEffectsVolume() const override { return effectsVolume_; }

  private:
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

// Built on first use, so it is ready even for a call made during static initialisation.
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudioEngine>();
    return engine;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    return *installed();
}

// Destroys the engine it replaces, so a reference kept from an earlier getInstance() must not be
// used afterwards.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    installed() = engine ? std::move(engine) : std::make_unique<SilentAudioEngine>();
}

// Passes ownership to the caller, so the engine outlives its time in the slot.
std::unique_ptr<AudioEngine> AudioEngine::takeInstance() {
    return std::exchange(installed(), std::make_unique<SilentAudioEngine>());
}

}  // namespace engine
