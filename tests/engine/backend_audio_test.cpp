// The SDL_mixer backend on SDL's dummy audio driver: what reaches the
// output, caught after the mix. Effects play below full scale, and a burst
// of one loud sound never clips: at most two instances of it play.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/backends/sdl/MixerAudio.h"
#include "engine/platform/FileUtils.h"

namespace {

// The loudest sample the output has carried since the last reset.
std::atomic<int> loudest{0};

void catchPeak(void*, Uint8* stream, int bytes) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    int peak = loudest.load();
    for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    loudest.store(peak);
}

// A mono 16-bit WAV: a square wave at `amplitude`, `seconds` long.
void writeSquareWave(const std::filesystem::path& path, std::int16_t amplitude, double seconds) {
    const std::uint32_t rate = 44100, frames = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + frames * 2);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::int16_t s = (i / 50) % 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
        out.write(reinterpret_cast<const char*>(&s), 2);
    }
}

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        dir_ =
            std::filesystem::temp_directory_path() / ("graz-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writeSquareWave(dir_ / "Loud.wav", 32000, 3.0);
        writeSquareWave(dir_ / "Other.wav", 32000, 3.0);
        engine::FileUtils::getInstance().setResourceRoot(dir_.string());
        engine::FileUtils::getInstance().setSearchPaths({""});
    }
    void TearDown() override {
        SDL_Quit();
        std::filesystem::remove_all(dir_);
    }
    // Lets the output run for a while, then gives its loudest sample.
    static int peakOver(std::chrono::milliseconds time) {
        loudest = 0;
        std::this_thread::sleep_for(time);
        return loudest.load();
    }

    std::filesystem::path dir_;
};

TEST_F(MixerAudioTest, BurstsOfOneSoundPlayTwiceAtMostAndNeverClip) {
    engine::MixerAudio audio;
    ASSERT_TRUE(audio.isOpen());
    Mix_SetPostMix(catchPeak, nullptr);
    audio.playEffect("Loud.wav");
    const int one = peakOver(std::chrono::milliseconds(200));
    EXPECT_NEAR(one, 32000 * engine::MixerAudio::kEffectHeadroom, 400) << "below full scale";

    for (int i = 0; i < 6; ++i) audio.playEffect("Loud.wav");
    EXPECT_EQ(audio.playingInstances("Loud.wav"), engine::MixerAudio::kMaxInstances);
    EXPECT_LT(peakOver(std::chrono::milliseconds(200)), 32767) << "the burst clipped";

    audio.playEffect("Other.wav");  // another sound has its own two
    EXPECT_EQ(audio.playingInstances("Other.wav"), 1u);
    EXPECT_EQ(audio.playingInstances("Loud.wav"), engine::MixerAudio::kMaxInstances);
    Mix_SetPostMix(nullptr, nullptr);
}

}  // namespace
