// Background music and sound effects.
//
// One looping music track at a time, with pause / resume / volume, and any
// number of short effects. The backend installs the implementation (SDL_mixer
// in the window, a recorder when headless); without one, calls do nothing.
// A missing file is logged once and ignored.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    static AudioEngine& getInstance();
    // Installs the backend's implementation; null restores the silent one.
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Volumes in [0, 1].
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Returns an id for stopEffect, 0 when nothing plays.
    virtual unsigned int playEffect(const std::string& file) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

}  // namespace engine
