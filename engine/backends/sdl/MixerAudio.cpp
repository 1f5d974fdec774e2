#include "engine/backends/sdl/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudio::MixerAudio() {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_) log("Audio: no sound device, playing nothing: %s", Mix_GetError());
}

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
    Mix_VolumeMusic(mixerVolume(musicVolume_));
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
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void MixerAudio::preloadEffect(const std::string& file) {
    effect(file);
}

unsigned int MixerAudio::playEffect(const std::string& file) {
    Mix_Chunk* c = effect(file);
    if (!c) return 0;
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    return static_cast<unsigned int>(channel) + 1;
}

void MixerAudio::stopEffect(unsigned int id) {
    if (open_ && id > 0) Mix_HaltChannel(static_cast<int>(id) - 1);
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine
