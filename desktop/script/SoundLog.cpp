/*
 * Notes each music or effect start in a short list, then passes the call to the wrapped engine;
 * recent() copies the list.
 */
#include "SoundLog.h"

namespace desktop::script {

void SoundLog::install() {
    // A second wrapper would start with an empty list and hide the sounds already kept.
    if (dynamic_cast<SoundLog*>(&engine::AudioEngine::getInstance())) return;
    engine::AudioEngine::setInstance(
        std::make_unique<SoundLog>(engine::AudioEngine::takeInstance()));
}

std::vector<std::string> SoundLog::recent() {
    auto* log = dynamic_cast<SoundLog*>(&engine::AudioEngine::getInstance());
    if (!log) return {};
    return {log->recent_.begin(), log->recent_.end()};
}

void SoundLog::playBackgroundMusic(const std::string& file, bool loop) {
    remember("music " + file);
    inner_->playBackgroundMusic(file, loop);
}

unsigned int SoundLog::playEffect(const std::string& file) {
    remember("effect " + file);
    return inner_->playEffect(file);
}

void SoundLog::remember(std::string entry) {
    recent_.push_back(std::move(entry));
    // The 51st entry pushes out the oldest.
    if (recent_.size() > kKept) recent_.pop_front();
}

}  // namespace desktop::script
