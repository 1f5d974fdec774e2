#include "Encoders.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"

namespace assetgen::audio {

namespace {

// Clamping first keeps the cast in range, and scaling by 32767 makes both extremes symmetric: -1
// gives -32767, 0.5 gives 16384.
int16_t toPcm(float s) {
    return int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}
// Low half first, to keep the little-endian order that RIFF requires: 0x12345678 is stored as 78
// 56 34 12.
void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

bool writeFile(const std::string& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(data, std::streamsize(size));
    // One test covers both steps, since a failed open leaves the stream in an error state that
    // write does not clear.
    if (!out) {
        engine::log("assetgen: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeWav(const std::string& path, const Track& track) {
    const uint16_t channels = track.stereo() ? 2 : 1;
    const uint32_t dataBytes = uint32_t(track.frames()) * channels * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. For 1000 stereo frames, dataBytes is 4000 and this field 4036.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * channels * 2);
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int i = 0; i < track.frames(); ++i) {
        put16(out, uint16_t(toPcm(track.left()[i])));
        if (track.stereo()) put16(out, uint16_t(toPcm(track.right()[i])));
    }
    return writeFile(path, out.data(), out.size());
}

bool writeMp3(const std::string& path, const Track& track) {
    lame_global_flags* lame = lame_init();
    if (!lame) {
        engine::log("assetgen: the MP3 encoder failed to start (Debian package libmp3lame-dev)");
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 5);
    // The info frame carries the encoder delay and padding, so players that
    // read it loop the music without a gap; it holds no dates.
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        engine::log("assetgen: bad MP3 encoder settings for %s", path.c_str());
        return false;
    }
    std::vector<int16_t> left(track.frames()), right(track.frames());
    for (int i = 0; i < track.frames(); ++i) {
        left[i] = toPcm(track.left()[i]);
        right[i] = toPcm(track.stereo() ? track.right()[i] : track.left()[i]);
    }
    std::vector<unsigned char> mp3(size_t(1.25 * track.frames() + 7200 + 16384));
    int n = lame_encode_buffer(lame, left.data(), right.data(), track.frames(), mp3.data(),
                               int(mp3.size()));
    int tail = n >= 0 ? lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n) : -1;
    // The encoder left room for the info frame at the start; fill it in.
    size_t tag = tail >= 0 ? lame_get_lametag_frame(lame, mp3.data(), mp3.size()) : 0;
    lame_close(lame);
    if (tag == 0 || tag > mp3.size()) tail = -1;
    if (n < 0 || tail < 0) {
        engine::log("assetgen: MP3 encoding failed for %s", path.c_str());
        return false;
    }
    return writeFile(path, reinterpret_cast<const char*>(mp3.data()), size_t(n) + size_t(tail));
}

}  // namespace assetgen::audio
