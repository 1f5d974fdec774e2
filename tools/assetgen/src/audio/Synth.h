// A small deterministic synthesiser: oscillators, noise, a resonant filter
// and envelopes, mixing into float buffers at 44.1 kHz.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen::audio {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Pulse25, Triangle, Saw, Noise };

// A note or sweep: frequency glides from `from` to `to` (Hz, exponential);
// the amplitude rises over `attack`, then decays exponentially with
// `decay` (seconds to fall to about a third) and is cut smoothly at the end.
struct Voice {
    Wave wave = Wave::Sine;
    float from = 440, to = 440;
    float seconds = 0.2f;
    float attack = 0.005f;
    float decay = 1.0f;
    float gain = 0.5f;
    float vibrato = 0;  // depth in semitones, at 5.5 Hz
    float pan = 0;      // -1 left .. 1 right (stereo buffers only)
};

class Track {
  public:
    Track(float seconds, bool stereo);
    void add(const Voice& v, float at);
    // Noise through a band-pass whose centre glides from `lowHz` to `highHz`.
    void noise(float at, float seconds, float fromHz, float toHz, float q, float gain, float decay,
               uint64_t seed, float pan = 0);
    int frames() const { return int(left_.size()); }
    bool stereo() const { return stereo_; }
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }
    // Scales so the loudest sample is `peak`.
    void normalize(float peak);
    // Short fades at both ends so a loop boundary never clicks.
    void fadeEdges(float seconds);
    // Adds the part past `loopFrames` back onto the start (a circular tail),
    // then cuts the track to `loopFrames`.
    void wrapTail(int loopFrames);

  private:
    void mix(int i, float v, float pan);
    bool stereo_;
    std::vector<float> left_, right_;
};

float noteHz(int midi);

}  // namespace assetgen::audio
