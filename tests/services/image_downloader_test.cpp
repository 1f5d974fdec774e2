// Icon downloads from a loopback HTTP server into the writable directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientTestSupport.h"
#include "GameSession.h"
#include "LoopbackHttpServer.h"
#include "RgbaPng.h"
#include "engine/render/Image.h"
#include "framework/ImageDownloader.h"

namespace {

// Serves three fixed answers: a picture, a page that arrives with status 200 but is no picture,
// and a .png path that fails with status 500. Files land in the driver's writable directory, where
// the tests look for them by name.
class ImageDownloaderTest : public GameSession {
  protected:
    void SetUp() override {
        // The picture has an alpha of 128, so a saved copy that kept its alpha can be told from
        // one that lost it.
        web.serve("/icon.png", rgbaPng(4, 3, 200, 100, 50, 128), "image/png");
        web.serve("/page.html", "<html>not a picture</html>", "text/html");
        web.serve("/gone.png", R"({"detail":"gone"})", "application/json", 500);
    }

    std::string pathOf(const std::string& name) const {
        return (driver->writableDir() / name).string();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(pathOf(name)); }
    std::string read(const std::string& name) const {
        // Binary mode, because a PNG contains line-ending bytes that text mode would translate on
        // some platforms.
        std::ifstream in(pathOf(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Only starts the download; the file appears in a later frame, so callers wait before they
    // look for it.
    static void download(const std::string& url, const std::string& name) {
        ImageDownloader::createImageDownloader()->downloadImageIfNotExist(url, name);
    }
    // Waits for `count` answers from the server to have been handled.
    void waitForAnswers(const std::string& path, int count) {
        // A failed ASSERT leaves this helper only, and the test goes on after it.
        ASSERT_TRUE(driver->waitFor([&] { return web.hits(path) >= count; }));
        driver->step(0.2);  // the callback runs in a later frame
    }

    LoopbackHttpServer web;
};

TEST_F(ImageDownloaderTest, FetchesOnceAndSavesWithoutAlpha) {
    // Two asks while the first is out: both go out (the last answer writes).
    download(web.url("/icon.png"), "AppToAppIcon_a.png");
    download(web.url("/icon.png"), "AppToAppIcon_a.png");
    // Waits for both answers, so that no late write can fall into the reading of the file below.
    waitForAnswers("/icon.png", 2);
    ASSERT_TRUE(exists("AppToAppIcon_a.png"));
    EXPECT_EQ(web.hits("/icon.png"), 2);

    std::string saved = read("AppToAppIcon_a.png");
    EXPECT_EQ(pngColourType(saved), 2);  // RGB
    std::optional<engine::Image> image = engine::Image::decode(saved);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 4);
    EXPECT_EQ(image->height(), 3);
    engine::Color4B pixel = image->pixelAt(1, 1);
    EXPECT_EQ(pixel.r, 200);
    EXPECT_EQ(pixel.g, 100);
    EXPECT_EQ(pixel.b, 50);
    // The served alpha was 128. The colours above are unchanged, so they were not multiplied by
    // it: 200 would have become about 100.
    EXPECT_EQ(pixel.a, 255);

    // An existing file is never fetched again.
    download(web.url("/icon.png"), "AppToAppIcon_a.png");
    // There is no event to wait for when no request is expected, so half a second is stepped to
    // let a stray one be counted.
    driver->step(0.5);
    EXPECT_EQ(web.hits("/icon.png"), 2);
    // The second argument is the fallback, which comes back when the first file is not there.
    EXPECT_EQ(ImageDownloader::getImageFullPath("AppToAppIcon_a.png", "Icon_Arrow.png"),
              pathOf("AppToAppIcon_a.png"));
}

TEST_F(ImageDownloaderTest, FailedDownloadWritesNothing) {
    const std::pair<const char*, const char*> failures[] = {
        {"/gone.png", "responseImage error : "},     // status 500
        {"/missing.png", "responseImage error : "},  // 404
        {"/page.html", "no picture saved"},          // 200 but not a picture
    };
    for (const auto& [path, logLine] : failures) {
        SCOPED_TRACE(path);
        driver->clearLog();
        download(web.url(path), "icon.png");
        waitForAnswers(path, 1);
        // The server counts its hit before the game has the answer.
        EXPECT_TRUE(driver->waitFor([&, line = logLine] { return driver->logged(line); }));
        EXPECT_FALSE(exists("icon.png"));
        EXPECT_EQ(ImageDownloader::getImageFullPath("icon.png", "Icon_Arrow.png"),
                  "Icon_Arrow.png");
    }
    // Nobody listening: the transfer fails and nothing is written.
    int closedPort = LoopbackHttpServer().port();
    driver->clearLog();
    download("http://127.0.0.1:" + std::to_string(closedPort) + "/icon.png", "icon.png");
    ASSERT_TRUE(driver->waitFor([&] { return driver->logged("responseImage error : "); }));
    EXPECT_FALSE(exists("icon.png"));
}

TEST_F(ImageDownloaderTest, RefusesNamesOutsideTheFolderAndOtherSchemes) {
    const std::pair<std::string, std::string> refused[] = {
        {web.url("/icon.png"), "../x.png"},
        {web.url("/icon.png"), "sub/x.png"},
        {web.url("/icon.png"), ".x.png"},
        {web.url("/icon.png"), ""},
        {"file:///etc/hostname", "x.png"},
        {"ftp://127.0.0.1/icon.png", "x.png"},
        {"", "x.png"},
    };
    for (const auto& [url, name] : refused) {
        SCOPED_TRACE(testing::Message() << url << " -> " << name);
        driver->clearLog();
        download(url, name);
        EXPECT_TRUE(driver->logged("ImageDownloader: refused"));
    }
    driver->step(0.5);
    EXPECT_EQ(web.hits("/icon.png"), 0);
    EXPECT_FALSE(exists("x.png"));
    EXPECT_FALSE(std::filesystem::exists(driver->writableDir().parent_path() / "x.png"));
    EXPECT_EQ(ImageDownloader::getImageFullPath("../x.png", "Icon_Arrow.png"), "Icon_Arrow.png");
}

}  // namespace
