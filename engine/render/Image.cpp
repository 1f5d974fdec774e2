/*
 * Turns encoded picture bytes into tightly packed RGBA arrays and writes such arrays back out as
 * PNG or JPEG. decode() and load() share one silent decoding step, so that each can log its own
 * message, with the byte count or the file name. SDL surfaces live just for the length of a
 * conversion; the pixels are copied out after decoding and copied in again for saving. The
 * constructor ties the size to the array length, and the pixel accessors rely on that for their
 * offsets.
 */
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Decodes without logging; on failure leaves SDL's reason in `error`.
std::optional<Image> decodeQuietly(std::string_view bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it on success and on failure alike, so it
    // must not be closed here.
    SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!decoded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 names a byte order in memory, R first, on little and big endian machines, which is
    // the order Image promises.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are copied singly because a surface's pitch may exceed w * 4, while Image has no
        // padding between rows.
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    }
    return Image(w, h, std::move(pixels));
}

std::string lowerExtension(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string ext = path.substr(dot);
    // tolower() is undefined for negative values, so the bytes of a non-ASCII name must pass
    // through unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Both savers want RGB: PNG so that no alpha channel is written, JPEG
// because it has none.
SurfacePtr rgbSurface(const Image& image) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 24,
                                                SDL_PIXELFORMAT_RGB24));
    if (!s) return nullptr;
    const std::uint8_t* src = image.pixels().data();
    for (int y = 0; y < image.height(); ++y) {
        // Three-byte pixels rarely fill a row to SDL's alignment: at width 3 the data takes 9
        // bytes but the pitch is 12, so each row starts from the pitch.
        auto* row =
            static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < image.width(); ++x, src += 4) {
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 3, src, 3);
        }
    }
    return s;
}

}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba) {
    // Widening before the multiplication keeps large sizes from overflowing int. A mismatch leaves
    // the members at their defaults, a 0 x 0 image for which empty() is true.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

Image Image::filled(int width, int height, Color4B color) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = color.r;
        px[i + 1] = color.g;
        px[i + 2] = color.b;
        px[i + 3] = color.a;
    }
    return Image(width, height, std::move(px));
}

std::optional<Image> Image::decode(std::string_view bytes) {
    std::string error;
    auto image = decodeQuietly(bytes, error);
    if (!image) log("Image: cannot decode %zu bytes: %s", bytes.size(), error.c_str());
    return image;
}

std::optional<Image> Image::load(const std::string& name) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        log("Image: file not found: %s", name.c_str());
        return std::nullopt;
    }
    auto bytes = files.getContents(path);
    if (!bytes) return std::nullopt;  // FileUtils logged the read error
    std::string error;
    auto image = decodeQuietly(*bytes, error);
    if (!image) log("Image: cannot decode %s: %s", name.c_str(), error.c_str());
    return image;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are contiguous: at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
    // Writes outside the image are ignored, so callers may draw shapes that cross its edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool Image::save(const std::string& path, int jpegQuality) const {
    const std::string ext = lowerExtension(path);
    const bool png = ext == ".png";
    if (!png && ext != ".jpg" && ext != ".jpeg") {
        log("Image: cannot save %s: use .png, .jpg or .jpeg", path.c_str());
        return false;
    }
    if (empty()) {
        log("Image: cannot save %s: the image is empty", path.c_str());
        return false;
    }
    SurfacePtr rgb = rgbSurface(*this);
    // Stays -1 when no surface could be made, so that case shares the failure branch below with a
    // failed write.
    int result = -1;
    if (rgb) {
        // The quality is forced into range, not rejected: 0 becomes 1 and 250 becomes 100. PNG
        // ignores it.
        result = png ? IMG_SavePNG(rgb.get(), path.c_str())
                     : IMG_SaveJPG(rgb.get(), path.c_str(), std::clamp(jpegQuality, 1, 100));
    }
    if (result != 0) {
        log("Image: cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
