// Encodes a picture of one colour as a PNG with an alpha channel (colour
// type 6), so a test can tell whether a saved copy dropped the alpha.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

inline std::string rgbaPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                           std::uint8_t a) {
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        std::string typed = type + data;
        auto crc =
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        return be32(static_cast<std::uint32_t>(data.size())) + typed +
               be32(static_cast<std::uint32_t>(crc));
    };
    std::string header = be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < width; ++x)
            raw += std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b),
                               static_cast<char>(a)};
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", "");
}

// The colour type byte of a PNG file's header: 2 for RGB, 6 for RGBA.
inline int pngColourType(const std::string& png) {
    return png.size() > 25 ? static_cast<unsigned char>(png[25]) : -1;
}
