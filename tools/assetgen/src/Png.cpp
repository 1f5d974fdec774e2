/*
 * Converts between Image and PNG files with libpng. Writing uses the row-by-row interface, where
 * errors come back as a jump to a saved point, so the order of set-up matters. Reading uses the
 * simplified png_image interface, which returns plain success or failure. Both directions go
 * through straight 8-bit RGBA, and callers learn of a failure from false or an empty image.
 */
#include "Png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Log.h"

namespace assetgen {

namespace {
// Lets the File pointer close the stream on every return path, including those after a libpng
// error.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

bool writePng(const std::string& path, const Image& image, bool withAlpha) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        engine::log("assetgen: cannot write %s", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int channels = withAlpha ? 4 : 3;
    // Allocated before setjmp, so a jump back there skips no destructor and the buffer is still
    // freed on return.
    std::vector<png_byte> row(size_t(image.width()) * channels);
    // libpng reports an error in any later call by jumping here, where setjmp then returns
    // non-zero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        engine::log("assetgen: PNG encoding failed for %s", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_PAETH);
    png_set_IHDR(png, info, image.width(), image.height(), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Rgba p = image.at(x, y);
            png_byte* o = &row[size_t(x) * channels];
            // Without alpha the colour is stored as it is, not blended onto a background, so even
            // a fully transparent pixel shows its RGB.
            o[0] = p.r, o[1] = p.g, o[2] = p.b;
            if (withAlpha) o[3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

Image readPng(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        engine::log("assetgen: cannot read PNG %s", path.c_str());
        return {};
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
    img.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buffer.data(), 0, nullptr)) {
        engine::log("assetgen: cannot decode PNG %s", path.c_str());
        png_image_free(&img);
        return {};
    }
    Image out(int(img.width), int(img.height));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const png_byte* p = &buffer[(size_t(y) * out.width() + x) * 4];
            out.set(x, y, Rgba{p[0], p[1], p[2], p[3]});
        }
    return out;
}

}  // namespace assetgen
