// Music loops, composed from a chord progression, a seeded melody and a
// drum pattern. Each is rendered with its tail wrapped onto its start, so
// the end flows into the beginning without a click.
#include <algorithm>
#include <vector>

#include "../Rng.h"
#include "Sounds.h"

namespace assetgen::audio {

namespace {

struct Song {
    float bpm;
    int bars;
    int root;  // MIDI note of the key
    bool minor;
    std::vector<int> chords;  // scale degree per bar, repeated
    Wave lead;
    int drums;  // 0 none, 1 gentle, 2 driving, 3 double time
    bool arpeggio;
    uint64_t seed;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int scaleNote(const Song& s, int degree) {
    const int* scale = s.minor ? kMinor : kMajor;
    int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return s.root + scale[degree - octave * 7] + 12 * octave;
}

void drums(Track& t, const Song& s, float at, float beat) {
    if (s.drums == 0) return;
    for (int b = 0; b < 4; ++b) {
        float x = at + b * beat;
        bool kick = s.drums >= 2 || b % 2 == 0;
        if (kick) {
            Voice k;
            k.wave = Wave::Sine, k.from = 150, k.to = 45, k.seconds = 0.18f, k.decay = 0.08f,
            k.gain = 0.9f;
            t.add(k, x);
        }
        if (b % 2 == 1) t.noise(x, 0.16f, 1800, 1200, 0.8f, 0.55f, 0.06f, uint64_t(x * 100) + 1);
        int hats = s.drums == 3 ? 4 : 2;
        for (int h = 0; h < hats; ++h)
            t.noise(x + h * beat / hats, 0.04f, 9000, 9000, 1.5f, 0.18f, 0.015f,
                    uint64_t(x * 1000) + h, 0.3f);
    }
}

// One bar of melody as (offset in eighths, length in eighths, degree).
struct Note {
    int at, length, degree;
};
std::vector<Note> motif(Rng& rng, int chordDegree) {
    std::vector<Note> notes;
    int pos = 0, degree = chordDegree + 7 + 2 * rng.below(3);
    while (pos < 8) {
        int len = 1 + rng.below(3) / 2 + (rng.unit() < 0.2f ? 2 : 0);
        len = std::min(len, 8 - pos);
        if (rng.unit() < 0.85f) notes.push_back({pos, len, degree});
        pos += len;
        degree += rng.below(5) - 2;
        degree = std::clamp(degree, chordDegree + 4, chordDegree + 12);
    }
    return notes;
}

Track render(const Song& s) {
    const float beat = 60.0f / s.bpm, bar = beat * 4, eighth = beat / 2;
    const float loop = bar * s.bars;
    Track t(loop + 2.0f, true);
    Rng rng(s.seed);
    // Four two-bar phrases: A A' B A, so the tune is recognisable.
    std::vector<std::vector<Note>> phrases;
    phrases.reserve(6);
    for (int i = 0; i < 6; ++i) phrases.push_back(motif(rng, s.chords[i % s.chords.size()]));
    const int form[8] = {0, 1, 0, 2, 3, 4, 0, 5};
    for (int b = 0; b < s.bars; ++b) {
        const float at = b * bar;
        const int chord = s.chords[b % s.chords.size()];
        // Bass: root and fifth in eighths.
        for (int e = 0; e < 8; ++e) {
            int note = scaleNote(s, chord + (e % 4 == 2 ? 4 : 0)) - 24;
            Voice v;
            v.wave = Wave::Triangle, v.from = v.to = noteHz(note), v.seconds = eighth * 0.9f,
            v.decay = 0.3f, v.gain = 0.45f;
            t.add(v, at + e * eighth);
        }
        // Harmony: an arpeggio in sixteenths or a held chord.
        if (s.arpeggio) {
            for (int k = 0; k < 16; ++k) {
                int note = scaleNote(s, chord + (k % 4 == 3 ? 2 : (k % 4) * 2)) + 12;
                Voice v;
                v.wave = Wave::Pulse25, v.from = v.to = noteHz(note), v.seconds = beat / 4,
                v.decay = 0.08f, v.gain = 0.1f, v.pan = (k % 2 ? 0.4f : -0.4f);
                t.add(v, at + k * beat / 4);
            }
        } else {
            for (int k : {0, 2, 4}) {
                Voice v;
                v.wave = Wave::Saw, v.from = v.to = noteHz(scaleNote(s, chord + k)),
                v.seconds = bar, v.attack = 0.1f, v.decay = 2.0f, v.gain = 0.07f,
                v.pan = (k - 2) * 0.25f;
                t.add(v, at);
            }
        }
        // Lead.
        for (const Note& n : phrases[form[(b / 2) % 8]]) {
            if (b % 2 == 1 && n.at < 4) continue;  // the second bar breathes
            Voice v;
            v.wave = s.lead, v.from = v.to = noteHz(scaleNote(s, n.degree)),
            v.seconds = n.length * eighth * 0.95f, v.decay = 0.6f, v.gain = 0.22f,
            v.vibrato = n.length >= 2 ? 0.15f : 0, v.pan = 0.1f;
            t.add(v, at + n.at * eighth);
        }
        drums(t, s, at, beat);
    }
    t.wrapTail(int(loop * kSampleRate));
    t.normalize(0.8f);
    t.fadeEdges(0.004f);
    return t;
}

// Field: bright and easy. Fever: fast and excited. Battle: driving minor.
// Clear: a triumphant major. Lose: slow and sad.
Track field() {
    return render({112, 16, 67, false, {0, 3, 4, 0, 5, 3, 1, 4}, Wave::Pulse25, 1, true, 1});
}
Track fever() {
    return render({168, 16, 69, false, {0, 4, 5, 3}, Wave::Square, 3, true, 2});
}
Track battle() {
    return render({150, 16, 64, true, {0, 5, 3, 4}, Wave::Square, 2, true, 3});
}
Track clear() {
    return render({120, 12, 72, false, {0, 3, 4, 0, 3}, Wave::Triangle, 1, false, 4});
}
Track lose() {
    return render({76, 8, 57, true, {0, 5, 3, 4}, Wave::Triangle, 0, false, 5});
}

}  // namespace

const std::vector<MusicEntry>& musicTable() {
    static const std::vector<MusicEntry> table = {
        {"BGM_0.mp3", field},     {"BGM_1.mp3", fever},   {"BGM_2.mp3", battle},
        {"BGM_Clear.mp3", clear}, {"BGM_Lose.mp3", lose},
    };
    return table;
}

}  // namespace assetgen::audio
