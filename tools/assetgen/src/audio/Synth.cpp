/*
 * Renders sound by adding samples into float buffers, one for mono and two for stereo. Notes and
 * filtered noise are built sample by sample from an oscillator or noise source, a geometric
 * frequency glide and an envelope, then pass through one bounds-checked mixing step. Samples
 * aren't clipped, so levels are settled afterwards: wrapping the tail or adding more voices can
 * raise peaks and belongs before normalizing. Noise comes from seeded generators, so equal calls
 * give equal samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "../Rng.h"

namespace assetgen::audio {

namespace {
constexpr float kTwoPi = 6.2831853f;

// Phase counts cycles, not radians, and only its fraction matters: 2.75 reads the wave at 0.75.
// The generator advances for noise alone.
float oscillate(Wave w, float phase, Rng& rng) {
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(p * kTwoPi);
        case Wave::Square:
            return p < 0.5f ? 0.6f : -0.6f;
        case Wave::Pulse25:
            return p < 0.25f ? 0.6f : -0.6f;
        case Wave::Triangle:
            return 4 * std::abs(p - 0.5f) - 1;
        case Wave::Saw:
            return (2 * p - 1) * 0.7f;
        case Wave::Noise:
            return rng.unit() * 2 - 1;
    }
    return 0;
}
}  // namespace

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
float noteHz(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

Track::Track(float seconds, bool stereo)
    : stereo_(stereo), left_(size_t(seconds * kSampleRate), 0.0f) {
    if (stereo) right_.assign(left_.size(), 0.0f);
}

// Frames outside the track are dropped, so a voice may run past the end. Panning only lowers the
// far side: 0.5 gives left 0.5 and right 1.0, while the centre leaves both at full level.
void Track::mix(int i, float v, float pan) {
    if (i < 0 || i >= frames()) return;
    if (!stereo_) {
        left_[i] += v;
        return;
    }
    left_[i] += v * std::min(1.0f, 1 - pan);
    right_[i] += v * std::min(1.0f, 1 + pan);
}

// The glide divides by `from`, so frequencies must be above zero; halfway from 200 to 800 Hz is
// 400 Hz.
void Track::add(const Voice& v, float at) {
    Rng rng(uint64_t(at * 1000) + uint64_t(v.from));
    const int start = int(at * kSampleRate), n = int(v.seconds * kSampleRate);
    const int release = std::min(n / 4, int(0.01f * kSampleRate));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kSampleRate, k = n > 1 ? float(i) / (n - 1) : 0;
        float hz = v.from * std::pow(v.to / v.from, k);
        if (v.vibrato > 0) hz *= std::pow(2.0f, v.vibrato / 12 * std::sin(kTwoPi * 5.5f * t));
        // Summing the phase keeps the wave continuous while the frequency changes.
        phase += hz / kSampleRate;
        float env = std::min(1.0f, v.attack > 0 ? t / v.attack : 1.0f) * std::exp(-t / v.decay);
        // With fewer than four samples `release` is 0, and this test then keeps the division from
        // running.
        if (i > n - release) env *= float(n - i) / release;
        mix(start + i, oscillate(v.wave, float(phase), rng) * env * v.gain, v.pan);
    }
}

void Track::noise(float at, float seconds, float fromHz, float toHz, float q, float gain,
                  float decay, uint64_t seed, float pan) {
    Rng rng(seed);
    const int start = int(at * kSampleRate), n = int(seconds * kSampleRate);
    const int release = std::min(n / 4, int(0.01f * kSampleRate));
    float low = 0, band = 0;  // state-variable filter
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kSampleRate, k = n > 1 ? float(i) / (n - 1) : 0;
        float hz = fromHz * std::pow(toHz / fromHz, k);
        float f = 2 * std::sin(3.14159265f * std::min(hz, 16000.0f) / kSampleRate);
        float in = rng.unit() * 2 - 1;
        low += f * band;
        float high = in - low - band / q;
        band += f * high;
        float env = std::min(1.0f, t / 0.003f) * std::exp(-t / decay);
        if (i > n - release) env *= float(n - i) / release;
        mix(start + i, band * env * gain, pan);
    }
}

void Track::normalize(float peak) {
    // The floor avoids dividing by zero on a silent track. One gain for both channels keeps the
    // stereo balance.
    float m = 1e-6f;
    for (float s : left_) m = std::max(m, std::abs(s));
    for (float s : right_) m = std::max(m, std::abs(s));
    float g = peak / m;
    for (float& s : left_) s *= g;
    for (float& s : right_) s *= g;
}

void Track::fadeEdges(float seconds) {
    // Half the track is the limit, so the two fades never overlap.
    int n = std::min(frames() / 2, int(seconds * kSampleRate));
    for (int i = 0; i < n; ++i) {
        float g = float(i) / n;
        left_[i] *= g, left_[frames() - 1 - i] *= g;
        if (stereo_) right_[i] *= g, right_[frames() - 1 - i] *= g;
    }
}

void Track::wrapTail(int loopFrames) {
    for (int i = loopFrames; i < frames(); ++i) {
        // The modulo lets a tail longer than the loop wrap repeatedly: with a loop of 100, frame
        // 250 lands on 50. `loopFrames` must be positive.
        left_[i % loopFrames] += left_[i];
        if (stereo_) right_[i % loopFrames] += right_[i];
    }
    left_.resize(std::min<size_t>(left_.size(), loopFrames));
    if (stereo_) right_.resize(left_.size());
}

}  // namespace assetgen::audio
