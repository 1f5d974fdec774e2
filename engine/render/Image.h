// Decoded pictures in memory.
//
// An Image is a plain value: width x height pixels, 4 bytes each in R, G, B,
// A order, rows top to bottom. It is what textures are made from and what
// screenshots come back as.
//
//     std::optional<Image> img = Image::load("Icon_Heart_1.png");  // search paths
//     img->save("/tmp/shot.jpg", 85);                              // JPEG by extension
//
// Decoding looks at the bytes, never at the file name, so a JPEG called
// "x.png" still loads. Saving picks the format from the extension: ".png"
// writes RGB without an alpha channel, ".jpg" / ".jpeg" writes JPEG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Image {
  public:
    Image() = default;
    // `rgba` must hold width * height * 4 bytes; otherwise the image is empty.
    Image(int width, int height, std::vector<std::uint8_t> rgba);
    // A picture filled with one colour.
    static Image filled(int width, int height, Color4B color);

    // Decodes PNG, JPEG or any other format SDL_image knows, by content.
    // Logs one line and returns nullopt when the bytes are not a picture.
    static std::optional<Image> decode(std::string_view bytes);
    // Reads a file found through the search paths (or an absolute path) and
    // decodes it. Logs one line and returns nullopt when missing or bad.
    static std::optional<Image> load(const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    // Pixel at (x, y), origin top-left; transparent black outside the image.
    Color4B pixelAt(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    // Writes ".png" (RGB, alpha dropped) or ".jpg"/".jpeg" (quality 1..100).
    // False, with one log line, for another extension or a write failure.
    bool save(const std::string& path, int jpegQuality = 90) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
