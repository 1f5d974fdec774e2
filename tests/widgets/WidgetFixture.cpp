/*
 * Builds a temporary folder of generated pictures, two sprite sheets and a bitmap font, then
 * starts a small touch-enabled scene on top of it. assetDir() creates the folder on its first call
 * and returns the same path afterwards, and options() hands that path to the driver as its
 * resource root. Since driver is a member initialised from options(), the files exist before the
 * WidgetTest constructor body loads the sheets. The folder is shared by the tests of one process,
 * while driver, host and layer belong to a single test.
 */
#include "WidgetFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"

namespace widgets_test {
namespace {

namespace fs = std::filesystem;

// Every plain picture the widgets load, with its size in pixels (= points).
const std::vector<std::pair<std::string, engine::Size>> kPictures = {
    {"AlertView.png", {200, 120}},       {"AlertViewBtn.png", {60, 20}},
    {"Box_MainMenu.png", {100, 40}},     {"Icon_MainMenu_Boss.png", {30, 30}},
    {"Box_GameStateBox.png", {200, 40}}, {"Icon_Treasure.png", {30, 24}},
    {"Icon_Heart_0.png", {20, 18}},      {"Icon_Heart_1.png", {20, 18}},
    {"Icon_Badge.png", {16, 16}},        {"Icon_JewelBtn.png", {40, 40}},
    {"Icon_Star_0.png", {20, 20}},       {"Icon_Star_1.png", {20, 20}},
    {"MeterMax_0.png", {100, 10}},       {"MeterFrame_0.png", {104, 14}},
    {"MeterMax_1.png", {100, 10}},       {"MeterFrame_1.png", {104, 14}},
    {"MeterMax_2.png", {100, 10}},       {"MeterFrame_2.png", {104, 14}},
};

// One opaque colour is enough, because the tests look at sizes, frames and tints but not at
// picture content.
void savePicture(const fs::path& path, int width, int height) {
    engine::Image::filled(width, height, {200, 120, 40, 255}).save(path.string());
}

// The stream is a temporary, so the text is flushed and the file closed when the statement ends,
// before anything reads it.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A sheet of equal cells laid out in one row, one frame name per cell.
void writeSheet(const fs::path& dir, const std::string& base, const std::vector<std::string>& names,
                int cell) {
    // The sheet is as wide as its cells together: 30 monsters of 20 pixels give 600 x 20, 12
    // heroes of 16 give 192 x 16.
    savePicture(dir / (base + ".png"), cell * static_cast<int>(names.size()), cell);
    std::ostringstream plist;
    plist << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Frame i starts at x = i * cell, so with 20-pixel cells Monster_3.png (index 2) is
        // {{40,0},{20,20}}. Offset 0 and a source size equal to the cell mean an untrimmed frame,
        // so a sprite showing it measures exactly one cell.
        plist << "<key>" << names[i] << "</key><dict><key>frame</key><string>{{" << i * cell
              << ",0},{" << cell << "," << cell << "}}</string><key>offset</key><string>{0,0}"
              << "</string><key>rotated</key><false/><key>sourceSize</key><string>{" << cell << ","
              << cell << "}</string></dict>";
    }
    plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
          << "<key>textureFileName</key><string>" << base << ".png</string></dict></dict></plist>";
    writeText(dir / (base + ".plist"), plist.str());
}

// Writes a text-format BMFont description and its one texture page. The name in the page line must
// match the saved picture.
void writeFont(const fs::path& dir) {
    savePicture(dir / "LevelUp.png", 100, 100);
    std::ostringstream fnt;
    fnt << "info face=\"Fixture\" size=10\n"
        << "common lineHeight=12 base=10 scaleW=100 scaleH=100 pages=1\n"
        << "page id=0 file=\"LevelUp.png\"\nchars count=95\n";
    for (int c = 32; c < 127; ++c) {
        // Glyphs fill a grid of ten per row: 'A' is 65, so cell 33 and x = 30, y = 30. The 95
        // glyphs need ten rows, which just fit the 100 x 100 page.
        int cell = c - 32;
        fnt << "char id=" << c << " x=" << (cell % 10) * 10 << " y=" << (cell / 10) * 10
            << " width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    }
    writeText(dir / "LevelUp.fnt", fnt.str());
}

fs::path makeAssets() {
    std::string pattern = (fs::temp_directory_path() / "grazmoor-widgets-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, hence the named, writable string.
    // The unique name keeps test programs running side by side out of each other's files.
    fs::path dir = mkdtemp(pattern.data());
    for (const auto& [name, size] : kPictures) {
        savePicture(dir / name, static_cast<int>(size.width), static_cast<int>(size.height));
    }
    std::vector<std::string> monsters, heroes;
    // Kinds count from 1 to 30, while poses and directions below count from 0.
    for (int kind = 1; kind <= 30; ++kind)
        monsters.push_back("Monster_" + std::to_string(kind) + ".png");
    for (int pose = 0; pose < 3; ++pose) {
        for (int direction = 0; direction < 4; ++direction) {
            heroes.push_back("Player_" + std::to_string(pose) + "_" + std::to_string(direction) +
                             ".png");
        }
    }
    writeSheet(dir, "Monster", monsters, 20);
    writeSheet(dir, "Player", heroes, 16);
    writeFont(dir);
    return dir;
}

// Removes the folder when the test program ends.
struct AssetFolder {
    fs::path path = makeAssets();
    // The error_code overload reports a failed removal through its argument instead of throwing,
    // which would end the program if it happened in a destructor.
    ~AssetFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& assetDir() {
    // Function-local statics are built on the first call, in this order, so path can copy from a
    // finished folder. The returned reference stays valid until the statics are destroyed at
    // program exit.
    static AssetFolder folder;
    static const std::string path = folder.path.string();
    return path;
}

// Static because it runs while the members are still being initialised, before a complete
// WidgetTest exists.
test::Driver::Options WidgetTest::options() {
    test::Driver::Options options;
    options.resourceRoot = assetDir();
    return options;
}

WidgetTest::WidgetTest() {
    GameSettings settings;
    settings.valueKey = "0123456789abcdef0123456789ABCDEF";
    GameSettings::install(settings);
    HxHostLauncher::install(&host);
    // Set again for every test, since the search path is global and one alert test points it at a
    // folder that does not exist.
    engine::FileUtils::getInstance().setSearchPaths({""});
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The sheets go into the shared frame cache before any test body runs, as monsters and heroes
    // look their frames up there by name.
    frames.addSpriteFramesWithFile("Monster.plist");
    frames.addSpriteFramesWithFile("Player.plist");
    auto* scene = engine::Scene::create();
    layer = CountingLayer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    driver.runScene(scene);
    // One frame with the scene running comes before the test body, so tests begin with the layer
    // already on stage.
    driver.stepFrames(1);
}

WidgetTest::~WidgetTest() {
    // The launcher was given a pointer to host. It is withdrawn here because host is destroyed
    // right after this body, and before driver, which was declared first.
    HxHostLauncher::uninstall();
}

}  // namespace widgets_test
