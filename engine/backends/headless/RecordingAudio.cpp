/*
 * Turns each audio call into one line of text appended to a list, while a track name and a playing
 * flag follow the music calls. The queries read those fields, so a test can check both the call
 * history and the resulting state.
 */
#include "engine/backends/headless/RecordingAudio.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Two decimals give text that can be compared exactly: 0.5 becomes "0.50".
std::string withVolume(const char* name, float volume) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f", name, volume);
    return text;
}

}  // namespace

// Compares whole strings, so "playEffect" without a file name does not match "playEffect a.wav".
std::size_t RecordingAudio::count(const std::string& event) const {
    return static_cast<std::size_t>(std::count(events_.begin(), events_.end(), event));
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file) {
    events_.push_back("preloadBackgroundMusic " + file);
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    events_.push_back("playBackgroundMusic " + file + (loop ? " loop" : " once"));
    music_ = file;
    playing_ = true;
}

void RecordingAudio::stopBackgroundMusic() {
    events_.push_back("stopBackgroundMusic");
    music_.clear();
    playing_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    events_.push_back("pauseBackgroundMusic");
    playing_ = false;
}

void RecordingAudio::resumeBackgroundMusic() {
    events_.push_back("resumeBackgroundMusic");
    // Stopping clears the name and pausing keeps it, so the name alone tells whether there is a
    // track to resume.
    playing_ = !music_.empty();
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    // Clamped before it is recorded, so a request for 1.5 appears as "1.00".
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    events_.push_back(withVolume("setBackgroundMusicVolume", musicVolume_));
}

void RecordingAudio::preloadEffect(const std::string& file) {
    events_.push_back("preloadEffect " + file);
}

unsigned int RecordingAudio::playEffect(const std::string& file) {
    events_.push_back("playEffect " + file);
    return nextEffect_++;
}

void RecordingAudio::stopEffect(unsigned int id) {
    events_.push_back("stopEffect " + std::to_string(id));
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    events_.push_back(withVolume("setEffectsVolume", effectsVolume_));
}

}  // namespace engine
