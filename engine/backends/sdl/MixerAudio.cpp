/*
 * Plays music and effects through SDL_mixer, loading each file on first use and keeping it in a
 * cache under its full path. A play or preload call goes through music() or effect(), which
 * resolve the name, look in the cache and only then load. Effects also pass through voices(),
 * which limits how many copies of one sound overlap. The open flag guards the mixer calls, so
 * without a device the volumes are still stored but nothing plays.
 */
#include "engine/backends/sdl/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Maps [0, 1] to the mixer's 0 to 128. With the headroom of 0.4, full volume gives 51.2, rounded
// to 51.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

int musicLevel(float volume) {
    return mixerVolume(volume * MixerAudio::kMusicHeadroom);
}

int effectLevel(float volume) {
    return mixerVolume(volume * MixerAudio::kEffectHeadroom);
}

}  // namespace

MixerAudio::MixerAudio() {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_) {
        log("Audio: no sound device, playing nothing: %s", Mix_GetError());
        return;
    }
    // Every channel starts at the effects' level: a channel's volume set after
    // it has started would come too late for its first block.
    Mix_Volume(-1, effectLevel(effectsVolume_));
}

// Playback halts before the music and chunks are freed, because the mixer may still be reading
// them. They are freed before the device closes, and the decoder libraries go last.
MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, m] : music_) Mix_FreeMusic(m);
    for (auto& [path, c] : effects_) Mix_FreeChunk(c);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
}

void MixerAudio::reportOnce(const std::string& file, const char* problem) {
    // insert() reports true only for a new name, so a file gets one log line even if a later call
    // meets a different problem.
    if (reported_.insert(file).second) log("Audio: %s: %s", problem, file.c_str());
}

std::string MixerAudio::locate(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) reportOnce(file, "file not found");
    return path;
}

Mix_Music* MixerAudio::music(const std::string& file) {
    if (!open_) return nullptr;
    const std::string path = locate(file);
    if (path.empty()) return nullptr;
    // The key is the resolved path, so two names that lead to the same file share one decoded
    // copy. Failed loads are not cached: a later call tries again.
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        reportOnce(file, "cannot decode music");
        return nullptr;
    }
    return music_[path] = m;
}

Mix_Chunk* MixerAudio::effect(const std::string& file) {
    if (!open_) return nullptr;
    const std::string path = locate(file);
    if (path.empty()) return nullptr;
    if (auto it = effects_.find(path); it != effects_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        reportOnce(file, "cannot decode effect");
        return nullptr;
    }
    return effects_[path] = c;
}

void MixerAudio::preloadBackgroundMusic(const std::string& file) {
    music(file);
}

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    if (!m) return;
    // Applies the headroom even if no volume was ever set; the mixer would otherwise start at its
    // own full level.
    Mix_VolumeMusic(musicLevel(musicVolume_));
    // SDL_mixer: -1 repeats forever, 1 plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) reportOnce(file, "cannot play music");
}

void MixerAudio::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerAudio::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

bool MixerAudio::isBackgroundMusicPlaying() const {
    // A paused track still counts as playing for Mix_PlayingMusic, hence the second test.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) Mix_VolumeMusic(musicLevel(musicVolume_));
}

void MixerAudio::preloadEffect(const std::string& file) {
    effect(file);
}

std::deque<int>& MixerAudio::voices(Mix_Chunk* chunk) {
    std::deque<int>& channels = voices_[chunk];
    // A channel may have ended and been taken by another sound since it was listed, so it must be
    // both active and still hold this chunk.
    std::erase_if(channels, [chunk](int channel) {
        return !Mix_Playing(channel) || Mix_GetChunk(channel) != chunk;
    });
    return channels;
}

unsigned int MixerAudio::playEffect(const std::string& file) {
    Mix_Chunk* c = effect(file);
    if (!c) return 0;
    std::deque<int>& channels = voices(c);
    // The oldest copy stops before the new one asks for a channel, so its channel is free again.
    // With channels 0 and 1 listed, 0 is halted, the list becomes 1, and the new channel goes to
    // the back.
    if (channels.size() >= kMaxInstances) {
        Mix_HaltChannel(channels.front());
        channels.pop_front();
    }
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    channels.push_back(channel);
    return static_cast<unsigned int>(channel) + 1;
}

std::size_t MixerAudio::playingInstances(const std::string& file) {
    // Looks in the cache directly instead of calling effect(), so asking about a sound neither
    // loads it nor logs a missing file.
    auto it =
        open_ ? effects_.find(FileUtils::getInstance().fullPathForFilename(file)) : effects_.end();
    return it == effects_.end() ? 0 : voices(it->second).size();
}

void MixerAudio::stopEffect(unsigned int id) {
    if (open_ && id > 0) Mix_HaltChannel(static_cast<int>(id) - 1);
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    // Channel -1 means all channels, so sounds already playing change level too.
    if (open_) Mix_Volume(-1, effectLevel(effectsVolume_));
}

}  // namespace engine
