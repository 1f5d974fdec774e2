// Plays a scenario of the game's sounds through the SDL_mixer backend, as
// the game plays them (the field's music, then sound effects at their
// moments), for SDL's disk audio driver to write to a file. The driver
// paces the mix in real time, so the moments land where they are meant to.
//
//     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw audio_levels_bench RESOURCES quick|normal
//
// "quick": six purchases 0.25 s apart (button, alert and level-up sounds
// each) over the music. "normal": ten seconds of play: a monster tapped
// every two seconds, an advent every five, a button now and then. "music":
// the music alone for as long.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/backends/sdl/MixerAudio.h"
#include "engine/platform/FileUtils.h"

namespace {

using Cue = std::pair<double, const char*>;  // seconds from the start, effect

std::vector<Cue> quickPurchases() {
    std::vector<Cue> cues;
    for (int i = 0; i < 6; ++i) {
        const double at = 1.0 + 0.25 * i;
        cues.push_back({at, "System_BtnPush.wav"});
        cues.push_back({at + 0.02, "System_Alert.wav"});
        cues.push_back({at + 0.03, "System_LevelUp.wav"});
    }
    return cues;
}

std::vector<Cue> normalPlay() {
    std::vector<Cue> cues;
    for (double at = 1.0; at < 11.0; at += 2.0) cues.push_back({at, "Effect_Fire_0.wav"});
    for (double at = 1.5; at < 11.0; at += 5.0) cues.push_back({at, "System_AdventMonster.wav"});
    cues.push_back({4.2, "System_BtnPush.wav"});
    cues.push_back({8.7, "System_BtnPush.wav"});
    std::sort(cues.begin(), cues.end());
    return cues;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc == 3 ? argv[2] : "";
    if (scenario != "quick" && scenario != "normal" && scenario != "music") {
        std::fprintf(stderr, "usage: %s RESOURCE_DIR quick|normal|music\n", argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
        return 1;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(argv[1]);
    files.setSearchPaths({"HD", "HD/Sound"});
    int status = 0;
    {
        engine::MixerAudio audio;
        if (!audio.isOpen()) return 1;
        const bool quick = scenario == "quick";
        const std::vector<Cue> cues = quick                  ? quickPurchases()
                                      : scenario == "normal" ? normalPlay()
                                                             : std::vector<Cue>{};
        const double length = quick ? 4.0 : 12.0;
        for (const Cue& cue : cues) audio.preloadEffect(cue.second);
        audio.playBackgroundMusic("BGM_0.mp3", true);
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        for (const Cue& cue : cues) {
            while (elapsed() < cue.first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (audio.playEffect(cue.second) == 0) status = 1;
        }
        while (elapsed() < length) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SDL_Quit();
    return status;
}
