// Image decoding by content and saving as PNG (no alpha) or JPEG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace {

using engine::Color4B;
using engine::Image;

// Reads raw bytes without decoding, so a test can look into the file format itself.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture whose left half is red and right half is blue, half transparent.
Image twoColours() {
    Image img = Image::filled(8, 4, {255, 0, 0, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) img.setPixel(x, y, {0, 0, 255, 128});
    return img;
}

class ImageTest : public ::testing::Test {
  protected:
    // Makes the directory that tests save into also the one Image::load searches, so a picture
    // saved by full path can be loaded by its bare name.
    ImageTest() {
        engine::FileUtils::getInstance().setResourceRoot(driver.writableDir().string());
        engine::FileUtils::getInstance().setSearchPaths({""});
    }
    std::filesystem::path file(const char* name) const { return driver.writableDir() / name; }
    test::Driver driver;
};

TEST_F(ImageTest, PngIsWrittenAsRgbWithoutAlphaAndReadsBack) {
    ASSERT_TRUE(twoColours().save(file("a.png").string()));
    const std::string bytes = readBytes(file("a.png"));
    ASSERT_GT(bytes.size(), 26u);
    // Offset 25 follows the 8-byte signature, the chunk's length and type (8), width and height
    // (8) and the bit depth (1).
    EXPECT_EQ(bytes[25], 2) << "IHDR colour type 2 is RGB, 6 would be RGBA";

    auto back = Image::load("a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 8);
    EXPECT_EQ(back->height(), 4);
    EXPECT_EQ(back->pixelAt(1, 1), (Color4B{255, 0, 0, 255}));
    // This pixel was saved with alpha 128; it comes back opaque because the file holds no alpha.
    EXPECT_EQ(back->pixelAt(6, 2), (Color4B{0, 0, 255, 255})) << "alpha dropped, colour kept";
}

TEST_F(ImageTest, DecodesByContentWhateverTheName) {
    ASSERT_TRUE(twoColours().save(file("real.jpg").string(), 95));
    std::filesystem::rename(file("real.jpg"), file("named.png"));
    ASSERT_TRUE(twoColours().save(file("real.png").string()));
    std::filesystem::rename(file("real.png"), file("named.jpg"));

    auto jpegCalledPng = Image::load("named.png");
    auto pngCalledJpeg = Image::load("named.jpg");
    ASSERT_TRUE(jpegCalledPng);
    ASSERT_TRUE(pngCalledJpeg);
    // Only the size is compared for the JPEG, whose lossy compression may shift colours; the PNG
    // must match exactly.
    EXPECT_EQ(jpegCalledPng->width(), 8);
    EXPECT_EQ(pngCalledJpeg->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    // A name that disagrees with the content is not worth a log line.
    EXPECT_TRUE(driver.logLines().empty());
}

TEST_F(ImageTest, JpegQualityChangesTheFile) {
    Image noise(64, 64, std::vector<std::uint8_t>(std::size_t{64} * 64 * 4));
    for (int i = 0; i < 64 * 64; ++i)
        noise.setPixel(i % 64, i / 64,
                       {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91),
                        static_cast<std::uint8_t>(i * 13), 255});
    ASSERT_TRUE(noise.save(file("low.jpeg").string(), 10));
    ASSERT_TRUE(noise.save(file("high.JPG").string(), 95));
    EXPECT_LT(std::filesystem::file_size(file("low.jpeg")),
              std::filesystem::file_size(file("high.JPG")));
}

TEST_F(ImageTest, FailuresLogOneLineAndGiveNothing) {
    std::ofstream(file("junk.png")) << "this is not a picture";
    // Each function returns whether the operation succeeded, so loading, decoding and saving can
    // share one loop.
    struct Case {
        const char* what;
        std::function<bool()> run;
    } cases[] = {
        {"missing file", [] { return Image::load("nowhere.png").has_value(); }},
        {"undecodable file", [] { return Image::load("junk.png").has_value(); }},
        {"undecodable bytes", [] { return Image::decode("GIF? no").has_value(); }},
        {"unknown extension", [&] { return twoColours().save(file("a.bmp").string()); }},
        {"empty image", [&] { return Image().save(file("e.png").string()); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one belongs to that failure alone.
        driver.clearLog();
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_EQ(driver.logLines().size(), 1u) << c.what;
    }
}

}  // namespace
