// The AudioEngine on SDL2_mixer, for the window backend.
//
// Opens the audio device when made (SDL's audio subsystem must be
// initialised); without a device every call does nothing, after one log line.
// Music and effects are found through FileUtils and decoded once, then kept;
// a file that is missing or cannot be decoded is logged the first time only.
// Effect ids are mixer channel + 1, so 0 means nothing plays.
//
// Levels: music and effects play below full scale (kMusicHeadroom,
// kEffectHeadroom times their volumes), and one sound plays at most
// kMaxInstances times at once (a new one stops its oldest), so a burst of
// effects over the music does not clip.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>

#include "engine/platform/Audio.h"

struct Mix_Chunk;
// SDL_mixer's own tag name, declared here so that SDL stays out of this header.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudio : public AudioEngine {
  public:
    static constexpr float kMusicHeadroom = 0.4f;
    static constexpr float kEffectHeadroom = 0.4f;
    static constexpr std::size_t kMaxInstances = 2;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    bool isOpen() const { return open_; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    unsigned int playEffect(const std::string& file) override;
    void stopEffect(unsigned int id) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // How many instances of `file` are playing now.
    std::size_t playingInstances(const std::string& file);

  private:
    // The channels playing `chunk`, oldest first, after dropping ended ones.
    std::deque<int>& voices(Mix_Chunk* chunk);
    Mix_Music* music(const std::string& file);
    Mix_Chunk* effect(const std::string& file);
    // Full path of `file`, or "" after logging (once) that it is missing.
    std::string locate(const std::string& file);
    void reportOnce(const std::string& file, const char* problem);

    bool open_ = false;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::map<Mix_Chunk*, std::deque<int>> voices_;
    std::set<std::string> reported_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace engine
