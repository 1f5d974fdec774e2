// The sound effects and music loops of the pack, by file name.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace assetgen::audio {

struct SoundEntry {
    const char* name;  // "System_BtnPush.wav"
    Track (*make)();
};
struct MusicEntry {
    const char* name;  // "BGM_0.mp3"
    Track (*make)();
};

const std::vector<SoundEntry>& soundTable();
const std::vector<MusicEntry>& musicTable();

}  // namespace assetgen::audio
