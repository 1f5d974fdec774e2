// Sound effects: short mono sounds that say what happened.
#include "Sounds.h"

namespace assetgen::audio {

namespace {

// Voice gains set the balance within a sound; the final level is left to normalize and the peak
// given here. Quieter cues pass a lower peak.
Track finish(Track t, float peak = 0.8f) {
    t.normalize(peak);
    return t;
}

// Sets the common fields and leaves the others at their Voice defaults. Callers that want vibrato
// set it on the returned voice before adding it.
Voice tone(Wave w, float from, float to, float seconds, float decay, float gain = 0.5f) {
    Voice v;
    v.wave = w, v.from = from, v.to = to, v.seconds = seconds, v.decay = decay, v.gain = gain;
    return v;
}

// Stacks three sines whose ratios, 1, 2.76 and 5.4, are not whole numbers, which gives a metallic
// ring. Higher partials are shorter and weaker: with 0.6 seconds and gain 0.5, the second lasts
// 0.3 seconds at gain 0.15 and the third 0.18 seconds at 0.075.
void bell(Track& t, float at, int midi, float seconds, float gain) {
    float f = noteHz(midi);
    t.add(tone(Wave::Sine, f, f, seconds, seconds * 0.4f, gain), at);
    t.add(tone(Wave::Sine, f * 2.76f, f * 2.76f, seconds * 0.5f, seconds * 0.12f, gain * 0.3f), at);
    t.add(tone(Wave::Sine, f * 5.4f, f * 5.4f, seconds * 0.3f, seconds * 0.05f, gain * 0.15f), at);
}

// System sounds
Track btnPush() {
    Track t(0.09f, false);
    t.add(tone(Wave::Sine, 1100, 600, 0.08f, 0.025f), 0);
    // A tick of 12 milliseconds gives the falling sine a hard start.
    t.add(tone(Wave::Square, 1800, 1800, 0.012f, 0.005f, 0.2f), 0);
    return finish(t, 0.7f);
}
Track alert() {
    Track t(0.7f, false);
    bell(t, 0, 88, 0.6f, 0.5f);
    // Seven semitones above the first bell and 0.09 seconds later. It ends at 0.69, just inside
    // the 0.7 second track, so a longer bell needs a longer track.
    bell(t, 0.09f, 95, 0.6f, 0.45f);
    return finish(t);
}
Track cancel() {
    Track t(0.3f, false);
    t.add(tone(Wave::Square, noteHz(69), noteHz(69), 0.11f, 0.1f, 0.4f), 0);
    // Starts exactly where the first tone stops, then slides down two semitones from 62 to 60.
    t.add(tone(Wave::Square, noteHz(62), noteHz(60), 0.17f, 0.1f, 0.4f), 0.11f);
    return finish(t, 0.7f);
}
Track levelUp() {
    Track t(0.9f, false);
    // A major arpeggio climbing from 72; the fifth note is held for 0.45 seconds while the others
    // get 0.09.
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        t.add(tone(Wave::Pulse25, noteHz(notes[i]), noteHz(notes[i]), i == 4 ? 0.45f : 0.09f, 0.3f,
                   0.4f),
              i * 0.08f);
    // The remainder cycles the bells through 96, 99 and 102 twice, entering while the held note
    // still sounds.
    for (int i = 0; i < 6; ++i) bell(t, 0.35f + i * 0.06f, 96 + (i % 3) * 3, 0.3f, 0.12f);
    return finish(t);
}
Track battleStart() {
    Track t(1.2f, false);
    t.add(tone(Wave::Sine, 140, 40, 0.4f, 0.15f, 0.9f), 0);
    t.noise(0, 0.3f, 3000, 400, 0.7f, 0.6f, 0.1f, 11);
    // Notes 57, 64, 69 and 73 form an open A major chord, delayed by 0.12 seconds so that the
    // opening thump is heard first.
    for (int m : {57, 64, 69, 73})
        t.add(tone(Wave::Saw, noteHz(m), noteHz(m), 0.8f, 0.5f, 0.25f), 0.12f);
    t.noise(0.1f, 1.0f, 300, 6000, 2, 0.2f, 0.6f, 12);
    return finish(t);
}
Track adventMonster() {
    Track t(0.3f, false);
    // The pitch triples over the sweep, from 260 to 780, and the vibrato makes it wobble on the
    // way up.
    Voice v = tone(Wave::Triangle, 260, 780, 0.22f, 0.15f, 0.6f);
    v.vibrato = 1.5f;
    t.add(v, 0);
    return finish(t, 0.6f);
}
Track eventFanfare() {
    Track t(0.8f, false);
    const int notes[] = {79, 84, 88};
    // Notes start 0.11 seconds apart but last 0.12, so each runs slightly into the next; the last
    // is held and ends at 0.72, within the track.
    for (int i = 0; i < 3; ++i)
        t.add(tone(Wave::Triangle, noteHz(notes[i]), noteHz(notes[i]), i == 2 ? 0.5f : 0.12f, 0.4f,
                   0.5f),
              i * 0.11f);
    return finish(t);
}
Track itemGet() {
    Track t(0.45f, false);
    t.add(tone(Wave::Square, noteHz(83), noteHz(83), 0.07f, 0.2f, 0.35f), 0);
    // Five semitones higher, and started at 0.07 just as the first note ends.
    t.add(tone(Wave::Square, noteHz(88), noteHz(88), 0.35f, 0.15f, 0.35f), 0.07f);
    return finish(t, 0.7f);
}
Track ping() {
    Track t(0.4f, false);
    bell(t, 0, 91, 0.35f, 0.6f);
    return finish(t, 0.6f);
}

// Element hits: strength 0 (light) to 2 (heavy) lengthens and deepens them.
Track fire(int s) {
    Track t(0.5f + s * 0.3f, false);
    t.noise(0, 0.45f + s * 0.3f, 800, 2500, 0.8f, 0.8f, 0.2f + s * 0.12f, 20 + s);
    t.noise(0, 0.3f + s * 0.2f, 150, 90, 1.5f, 0.5f + s * 0.2f, 0.15f, 30 + s);
    // Strength adds crackles, 5, 9 or 13 of them. Each gets its own seed from 40 up, so the bursts
    // differ from one another yet repeat from run to run.
    for (int i = 0; i < 5 + s * 4; ++i)
        t.noise(0.03f + i * 0.05f, 0.02f, 4000, 4000, 3, 0.5f, 0.01f, 40 + i);
    return finish(t);
}
Track blast(int s) {
    Track t(0.7f + s * 0.3f, false);
    // Strength lowers the starting pitch, 120, 100 or 80, and lengthens the fall to 35.
    t.add(tone(Wave::Sine, 120 - s * 20, 35, 0.5f + s * 0.2f, 0.2f + s * 0.1f, 1.0f), 0);
    t.noise(0, 0.6f + s * 0.3f, 4000, 200, 0.6f, 0.9f, 0.15f + s * 0.08f, 50 + s);
    return finish(t, 0.85f);
}
Track ice(int s) {
    Track t(0.6f + s * 0.3f, false);
    const int notes[] = {96, 100, 103, 107, 98, 102};
    // Plays 4, 5 or 6 bells. The table holds six notes, so the remainder matters only for a
    // strength above 2.
    for (int i = 0; i < 4 + s; ++i) bell(t, i * 0.045f, notes[i % 6], 0.4f + s * 0.1f, 0.25f);
    if (s >= 1) t.noise(0, 0.15f, 6000, 9000, 2, 0.5f, 0.05f, 60 + s);  // crack
    if (s == 2)
        for (int i = 0; i < 8; ++i)
            t.noise(0.1f + i * 0.04f, 0.05f, 7000, 5000, 4, 0.3f, 0.02f, 70 + i);
    return finish(t);
}
Track water(int s) {
    Track t(0.5f + s * 0.25f, false);
    t.noise(0, 0.4f + s * 0.2f, 1200, 400, 1.2f, 0.6f, 0.15f + s * 0.05f, 80 + s);
    for (int i = 0; i < 4 + s * 3; ++i) {
        // Spreads the droplet pitches without a random generator: 137 leaves 2 when divided by 5,
        // so i from 0 to 4 gives 300, 540, 780, 420 and 660, and then the cycle repeats.
        float f = 300 + (i * 137 % 5) * 120;
        t.add(tone(Wave::Sine, f, f * 2.2f, 0.06f, 0.05f, 0.4f), 0.05f + i * 0.06f);
    }
    return finish(t);
}
Track wind(int s) {
    Track t(0.6f + s * 0.3f, false);
    // Total length of the gust, always 0.05 seconds shorter than the track. The two noises split
    // it in half, the first sweeping up to 2500 and the second starting there, so the sweep has no
    // jump in the middle.
    float d = 0.55f + s * 0.3f;
    t.noise(0, d * 0.5f, 300, 2500, 3, 0.7f, 1.0f, 90 + s);
    t.noise(d * 0.5f, d * 0.5f, 2500, 500, 3, 0.7f, 0.2f, 95 + s);
    return finish(t, 0.7f);
}
// The table uses strengths up to 4 here, not 2. At 4 the sweep runs from about 78 down to 39 and
// lasts 1.25 seconds in a 1.3 second track.
Track dark(int s) {
    Track t(0.7f + s * 0.15f, false);
    // Three saws start 1.5 apart and slide to the same end pitch, so they beat against each other
    // and the beating slows as they converge.
    for (int k : {-1, 0, 1}) {
        Voice v =
            tone(Wave::Saw, 110 - s * 8 + k * 1.5f, 55 - s * 4, 0.65f + s * 0.15f, 0.4f, 0.3f);
        t.add(v, 0);
    }
    t.noise(0, 0.6f, 600, 150, 2, 0.4f, 0.3f, 100 + s);
    return finish(t);
}
Track lightning(int s) {
    Track t(0.5f + s * 0.25f, false);
    // A sharp crack, then electric crackle over a falling buzz and thunder.
    t.noise(0, 0.06f, 6000, 3000, 0.7f, 0.7f, 0.02f, 110 + s);
    // Gives 6, 10 or 14 bursts. They start 0.035 seconds apart and last 0.03, and those short gaps
    // make the crackle.
    for (int i = 0; i < 6 + s * 4; ++i)
        t.noise(0.04f + i * 0.035f, 0.03f, 3500, 2500, 1.5f, 0.5f, 0.012f, 115 + i);
    // The starting pitch drops by 150 per strength, from 900 to 600 at strength 2, while the end
    // stays at 110.
    Voice buzz = tone(Wave::Square, 900 - s * 150, 110, 0.35f + s * 0.2f, 0.25f, 0.6f);
    buzz.vibrato = 3;
    t.add(buzz, 0.02f);
    t.add(tone(Wave::Sine, 80, 40, 0.45f + s * 0.2f, 0.25f, 0.8f), 0.03f);
    return finish(t);
}
Track slash() {
    Track t(0.3f, false);
    t.noise(0, 0.22f, 1500, 7000, 2.5f, 0.9f, 0.09f, 120);
    return finish(t, 0.75f);
}
Track fenix() {
    Track t(1.3f, false);
    Voice cry = tone(Wave::Saw, 600, 1500, 0.7f, 0.6f, 0.4f);
    cry.vibrato = 2;
    t.add(cry, 0);
    // A second voice at about twice the pitch of the cry, entering 0.05 seconds later and rising
    // with it.
    t.add(tone(Wave::Sine, 1200, 2600, 0.6f, 0.5f, 0.3f), 0.05f);
    t.noise(0, 1.2f, 900, 2500, 0.8f, 0.6f, 0.6f, 130);
    return finish(t);
}

// Fixes the strength at compile time, which turns a function taking an int into one without
// arguments, as the table needs. level<fire, 2> is a plain function that returns fire(2).
template <Track (*F)(int), int S>
Track level() {
    return F(S);
}

}  // namespace

// Pairs each file name with the function that makes its sound; building the table renders nothing.
// It is created on the first call and shared by reference afterwards. Some functions appear under
// two names, such as Effect_Blast_1.wav and Blast_1.wav, so changing blast alters both files.
const std::vector<SoundEntry>& soundTable() {
    static const std::vector<SoundEntry> table = {
        {"System_BtnPush.wav", btnPush},
        {"System_Alert.wav", alert},
        {"System_Cancel.wav", cancel},
        {"System_LevelUp.wav", levelUp},
        {"System_BattleStart.wav", battleStart},
        {"System_AdventMonster.wav", adventMonster},
        {"System_Event.wav", eventFanfare},
        {"System_ItemGet.wav", itemGet},
        {"System_Ping.wav", ping},
        {"Effect_Fire_0.wav", level<fire, 0>},
        {"Effect_Fire_1.wav", level<fire, 1>},
        {"Effect_Fire_2.wav", level<fire, 2>},
        {"Effect_Blast_0.wav", level<blast, 0>},
        {"Effect_Blast_1.wav", level<blast, 1>},
        {"Effect_Blast_2.wav", level<blast, 2>},
        {"Blast_1.wav", level<blast, 1>},
        {"Effect_Ice_0.wav", level<ice, 0>},
        {"Effect_Ice_1.wav", level<ice, 1>},
        {"Effect_Ice_2.wav", level<ice, 2>},
        {"Ice_0.wav", level<ice, 0>},
        {"Ice_2.wav", level<ice, 2>},
        {"Effect_Water_0.wav", level<water, 0>},
        {"Effect_Water_1.wav", level<water, 1>},
        {"Effect_Water_2.wav", level<water, 2>},
        {"Effect_Wind_0.wav", level<wind, 0>},
        {"Effect_Wind_1.wav", level<wind, 1>},
        {"Effect_Wind_2.wav", level<wind, 2>},
        {"Effect_Dark_0.wav", level<dark, 0>},
        {"Effect_Dark_1.wav", level<dark, 1>},
        {"Effect_Dark_2.wav", level<dark, 2>},
        {"Effect_Dark_3.wav", level<dark, 3>},
        {"Effect_Dark_4.wav", level<dark, 4>},
        {"Dark_2.wav", level<dark, 2>},
        {"Effect_Lightning_0.wav", level<lightning, 0>},
        {"Effect_Lightning_1.wav", level<lightning, 1>},
        {"Effect_Lightning_2.wav", level<lightning, 2>},
        {"Effect_Slash_0.wav", slash},
        {"Effect_Fenix_0.wav", fenix},
    };
    return table;
}

}  // namespace assetgen::audio
