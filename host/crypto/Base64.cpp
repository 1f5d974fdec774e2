/*
 * Turns bytes into base64 text and back, working on blocks of three bytes held in the low 24 bits
 * of an integer. Encoding cuts each block into four 6-bit values; decoding rebuilds the block
 * through sextet and refuses any text the encoder could not have produced. Empty input gives empty
 * output both ways.
 */
#include "host/crypto/Base64.h"

#include <cstdint>

namespace host {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t block = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto byte = k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u;
            block = (block << 8) | byte;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n input bytes fill n + 1 characters and the rest is padding. One byte "A" makes
            // block 0x410000, whose first two sextets are both 16, giving "QQ==".
            out += k <= n ? kAlphabet[(block >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::size_t padding = 0;
        std::uint32_t block = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // A '=' anywhere else falls through to sextet, which answers -1, so the text is
            // refused.
            if (c == '=' && last && k >= 2) {
                ++padding;
                block <<= 6;
                continue;
            }
            const int value = sextet(c);
            // The padding test refuses data after a '=', as in "QQ=A".
            if (value < 0 || padding > 0) return std::nullopt;
            block = (block << 6) | static_cast<std::uint32_t>(value);
        }
        // Bits hidden under the padding must be zero, or two texts would
        // decode to the same bytes.
        const std::uint32_t unused = padding == 2 ? 0xFFFFu : padding == 1 ? 0xFFu : 0u;
        // "QQ==" leaves 0x410000 and passes; "QR==" leaves 0x411000, whose low 16 bits are not
        // zero.
        if ((block & unused) != 0) return std::nullopt;
        for (std::size_t k = 0; k < 3 - padding; ++k) {
            out += static_cast<char>((block >> (16 - 8 * k)) & 0xFF);
        }
    }
    return out;
}

}  // namespace host
