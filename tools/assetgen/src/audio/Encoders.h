// Sound files: 16-bit PCM WAV (mono or stereo) and MP3 through libmp3lame
// with fixed settings (128 kbit/s CBR joint stereo, no ID3 tag; the LAME
// info frame records the encoder delay for gapless loops), so
// the same track always gives the same bytes. Both log one line and return
// false when the file cannot be written.
#pragma once

#include <string>

#include "Synth.h"

namespace assetgen::audio {

bool writeWav(const std::string& path, const Track& track);
bool writeMp3(const std::string& path, const Track& track);

}  // namespace assetgen::audio
