// Pictures of drawn scenes: placement with exact fit, blending, clipping,
// flips, tint, nine-patches, label alignment and saved screenshots.
#include <gtest/gtest.h>

#include <fstream>

#include "TestDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Pixels are compared with these on all four channels, alpha included. Opaque black doubles as the
// colour of places where nothing was drawn.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kOpaqueBlack{0, 0, 0, 255};
constexpr Color4B kGrey{100, 100, 100, 255};

// Clips its children to a world rectangle, as a scroll view does.
class ClipNode : public Node {
  public:
    static ClipNode* create(Rect r) {
        // The node comes back autoreleased, so callers add it to a parent, which keeps it.
        auto* n = createAutoreleased<ClipNode>();
        n->rect = r;
        return n;
    }
    void visit(Renderer& renderer, const DrawState& parent) override {
        // The clip must be pushed before the children are visited and popped straight after, or it
        // would also cut whatever is drawn next. The rectangle is passed on as it is, without
        // applying the node's own position.
        renderer.pushClip(rect);
        Node::visit(renderer, parent);
        renderer.popClip();
    }
    Rect rect;
};

// Gives each test a running scene and a few small pictures in the driver's folder. Tests add nodes
// to the scene in points, capture it with shot() and compare single pixels.
class RasterTest : public ::testing::Test {
  protected:
    RasterTest() {
        FileUtils::getInstance().setResourceRoot(driver.writableDir().string());
        FileUtils::getInstance().setSearchPaths({""});
        // At scale 2 the 40-pixel pictures below are 20 points wide, so a sprite reaches 10 points
        // to each side of its centre.
        Director::getInstance().setContentScaleFactor(2);
        clearRenderCaches();
        Image::filled(40, 40, kRed).save(path("Red.png"));
        Image::filled(40, 40, kOpaqueBlack).save(path("Black.png"));
        Image halves = Image::filled(40, 40, kRed);  // left red, right green
        for (int y = 0; y < 40; ++y)
            for (int x = 20; x < 40; ++x) halves.setPixel(x, y, kGreen);
        halves.save(path("Halves.png"));
        scene = Scene::create();
        driver.runScene(scene);
    }
    ~RasterTest() override {
        // Caches and scale factor are shared beyond this fixture, so both are reset to keep this
        // test's pictures from leaking into the next one.
        clearRenderCaches();
        Director::getInstance().setContentScaleFactor(1);
    }
    std::string path(const std::string& name) const {
        return (driver.writableDir() / name).string();
    }
    Sprite* place(const char* file, Vec2 at, Node* parent = nullptr) {
        // The result is used without a null check, so the file must be one that the test has
        // already written. The position is in the coordinates of the chosen parent.
        Sprite* s = Sprite::create(file);
        (parent ? parent : scene)->addChild(s);
        s->setPosition(at);
        return s;
    }
    // The default size is two pixels per point for a scene of 320 x 568 points. Image rows count
    // downwards, so point (100, 200) is read at column 200, row 1136 - 400 = 736.
    Image shot(int w = 640, int h = 1136) {
        auto image = captureScene(w, h);
        EXPECT_TRUE(image);
        // A failed capture is recorded as a test failure, and an empty image is returned instead
        // of dereferencing a missing one.
        return image ? *image : Image();
    }
    // The z order of -1 puts the layer behind sprites added at the default order, whether they
    // come before or after it.
    void greyBackground() { scene->addChild(LayerColor::create(kGrey), -1); }

    test::Driver driver;
    Scene* scene = nullptr;
};

TEST_F(RasterTest, SpriteLandsWhereItWasPlacedWithExactFit) {
    place("Red.png", {100, 200});  // 20 x 20 points centred there
    struct Case {
        int w, h;
    } outputs[] = {{640, 1136}, {320, 1136}, {960, 568}};
    for (auto [w, h] : outputs) {
        const float sx = w / 320.f, sy = h / 568.f;
        Image img = shot(w, h);
        ASSERT_EQ(img.width(), w);
        auto px = [&, height = h](float x, float y) {
            return img.pixelAt(int(x * sx), int(height - y * sy));
        };
        EXPECT_EQ(px(100, 200), kRed) << w << "x" << h;
        EXPECT_EQ(px(91, 191), kRed) << "inside the bottom-left corner";
        EXPECT_EQ(px(109, 209), kRed) << "inside the top-right corner";
        EXPECT_EQ(px(88, 200), kOpaqueBlack);
        EXPECT_EQ(px(112, 200), kOpaqueBlack);
        EXPECT_EQ(px(100, 212), kOpaqueBlack) << "y grows upwards";
        EXPECT_EQ(px(100, 188), kOpaqueBlack);
    }
}

TEST_F(RasterTest, AdditiveBlackAddsNothing) {
    greyBackground();
    // Additive blending sums the channels, so black over grey gives 100 + 0 = 100 and the sprite
    // cannot be seen. Red gives 100 + 255, which is capped at 255, and leaves the other two
    // channels at 100.
    place("Black.png", {50, 50})->setBlendMode(BlendMode::Additive);
    place("Red.png", {150, 50})->setBlendMode(BlendMode::Additive);
    place("Black.png", {250, 50});
    SpriteBatchNode* batch = SpriteBatchNode::create("Black.png");
    batch->setBlendMode(BlendMode::Additive);
    scene->addChild(batch);
    // The sprite keeps its own normal blend mode, which would paint the grey black. Seeing grey at
    // (50, 150) therefore proves that the batch's mode was used.
    place("Black.png", {50, 150}, batch);  // normal sprite, additive batch
    Image img = shot();
    EXPECT_EQ(img.pixelAt(100, 1036), kGrey) << "additive black";
    EXPECT_EQ(img.pixelAt(300, 1036), (Color4B{255, 100, 100, 255})) << "additive red";
    EXPECT_EQ(img.pixelAt(500, 1036), kOpaqueBlack) << "normal black covers";
    EXPECT_EQ(img.pixelAt(100, 836), kGrey) << "the batch's blend mode wins";
}

TEST_F(RasterTest, ClipRectCutsSpritesAndNests) {
    // The right edge of this clip runs through the middle of the sprite at x = 100, so one sprite
    // shows both sides: column 190 is 95 points, column 210 is 105.
    ClipNode* outer = ClipNode::create(Rect(0, 0, 100, 568));
    scene->addChild(outer);
    place("Red.png", {100, 200}, outer);
    ClipNode* inner = ClipNode::create(Rect(200, 0, 100, 568));  // disjoint from outer
    outer->addChild(inner);
    // The sprite lies inside the inner rectangle but outside the outer one. It must stay hidden,
    // because a nested clip can only narrow the area already allowed.
    place("Red.png", {210, 200}, inner);
    // Added to the scene after the clip node, so it is drawn once both clips have been popped.
    place("Red.png", {300, 400});  // outside every clip
    Image img = shot();
    EXPECT_EQ(img.pixelAt(190, 736), kRed) << "left of the clip edge";
    EXPECT_EQ(img.pixelAt(210, 736), kOpaqueBlack) << "right of the clip edge";
    EXPECT_EQ(img.pixelAt(420, 736), kOpaqueBlack) << "inner clip intersected with outer";
    EXPECT_EQ(img.pixelAt(600, 336), kRed) << "clip popped after its node";
}

// A picture drawn large, with texels far from the texture's origin: SDL's
// software renderer overflowed there and read texels a thousand away, or
// outside the texture.
TEST_F(RasterTest, AHugePictureShowsEachStripeInItsPlace) {
    const Color4B stripes[3] = {kRed, kGreen, kBlue};  // 100 pixels wide each
    Image picture = Image::filled(1300, 1300, kRed);
    for (int y = 0; y < 1300; ++y)
        for (int x = 0; x < 1300; ++x) picture.setPixel(x, y, stripes[x / 100 % 3]);
    picture.save(path("Stripes.png"));
    place("Stripes.png", {160, 284});  // 650 x 650 points, its centre at pixel (320, 568)
    Image img = shot();
    for (auto [dx, dy] : {std::pair{-250, -250}, {-30, 200}, {25, 100}, {125, 300}, {225, 50}}) {
        SCOPED_TRACE(testing::Message() << dx << "," << dy);
        EXPECT_EQ(img.pixelAt(320 + dx, 568 + dy), stripes[(650 + dx) / 100 % 3]);
    }
}

TEST_F(RasterTest, FlipsTintAndOpacityChangeThePicture) {
    struct Case {
        const char* what;
        std::function<void(Sprite*)> setUp;
        Color4B left, right;
    } cases[] = {
        {"plain", [](Sprite*) {}, kRed, kGreen},
        {"flip x", [](Sprite* s) { s->setFlipX(true); }, kGreen, kRed},
        {"flip y keeps columns", [](Sprite* s) { s->setFlipY(true); }, kRed, kGreen},
        {"tint",
         [](Sprite* s) {
             s->setColor({0, 255, 255});
         },
         kOpaqueBlack, kGreen},
        {"half opacity", [](Sprite* s) { s->setOpacity(128); }, Color4B{128, 0, 0, 255},
         Color4B{0, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        // Removes the sprite of the previous case, which stood at the same place and could show
        // through the half-transparent one.
        scene->removeAllChildren();
        c.setUp(place("Halves.png", {100, 200}));
        Image img = shot();
        // Columns 190 and 210 are 95 and 105 points, on either side of the sprite's centre at 100.
        EXPECT_EQ(img.pixelAt(190, 736), c.left) << c.what;
        EXPECT_EQ(img.pixelAt(210, 736), c.right) << c.what;
    }
}

TEST_F(RasterTest, RotatedAndTrimmedSheetFramesShowTheWholePicture) {
    // A 32 x 16 picture (left red, right green) stored turned clockwise in a
    // 16 x 32 area, and a 32 x 32 picture trimmed to its red top-right quarter.
    Image sheet = Image::filled(64, 32, {0, 0, 0, 0});
    // Turning the picture clockwise brings its left side to the top, so red fills rows 0 to 15 and
    // green the rows below.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) sheet.setPixel(x, y, y < 16 ? kRed : kGreen);
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 48; ++x) sheet.setPixel(x, y, kRed);
    sheet.save(path("Packed.png"));
    // The frame size of a rotated entry is that of the upright picture, 32 x 16, although it
    // occupies 16 x 32 on the sheet. The trimmed entry's offset of (8, 8) runs from the centre of
    // the 32 x 32 original to the centre of the kept part, which puts that part at the top right.
    std::ofstream(path("Packed.plist"))
        << "<plist><dict><key>frames</key><dict>"
           "<key>Turned.png</key><dict><key>frame</key><string>{{0,0},{32,16}}</string>"
           "<key>rotated</key><true/><key>sourceSize</key><string>{32,16}</string></dict>"
           "<key>Trimmed.png</key><dict><key>frame</key><string>{{32,0},{16,16}}</string>"
           "<key>offset</key><string>{8,8}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{32,32}</string></dict>"
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>Packed.png</string>"
           "</dict></dict></plist>";
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Packed.plist"));
    Sprite* turned = Sprite::createWithSpriteFrameName("Turned.png");
    Sprite* trimmed = Sprite::createWithSpriteFrameName("Trimmed.png");
    ASSERT_TRUE(turned && trimmed);
    EXPECT_EQ(turned->getContentSize(), Size(16, 8));
    EXPECT_EQ(trimmed->getContentSize(), Size(16, 16)) << "the untrimmed footprint";
    scene->addChild(turned);
    turned->setPosition(100, 200);
    scene->addChild(trimmed);
    trimmed->setPosition(200, 200);
    Image img = shot();
    auto px = [&](float x, float y) { return img.pixelAt(int(x * 2), int(1136 - y * 2)); };
    EXPECT_EQ(px(94, 200), kRed) << "left of the turned picture";
    EXPECT_EQ(px(106, 200), kGreen) << "right of the turned picture";
    // The upright picture reaches 4 points above its centre, so 205 is just outside it. Drawn
    // without undoing the turn, it would reach 8 points up and cover this place.
    EXPECT_EQ(px(100, 205), kOpaqueBlack) << "it is 8 points high";
    EXPECT_EQ(px(204, 204), kRed) << "kept quarter, top right";
    // Inside the 16-point footprint, but in the quarter opposite to the kept one, which covers 200
    // to 208 on both axes.
    EXPECT_EQ(px(196, 196), kOpaqueBlack) << "trimmed away";

    // A quarter turn of a node keeps the picture's orientation too.
    scene->removeAllChildren();
    place("Halves.png", {100, 200})->setRotation(90);  // clockwise: left half on top
    img = shot();
    EXPECT_EQ(px(100, 205), kRed);
    EXPECT_EQ(px(100, 195), kGreen);
    scene->removeAllChildren();
    place("Halves.png", {100, 200})->setRotation(-90);
    img = shot();
    EXPECT_EQ(px(100, 205), kGreen);
    EXPECT_EQ(px(100, 195), kRed);
}

TEST_F(RasterTest, NinePatchStretchesTheCentreOnly) {
    Image box = Image::filled(30, 30, kBlue);  // 10-pixel blue border, red centre
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) box.setPixel(x, y, kRed);
    box.save(path("Box.png"));
    // The centre rectangle is given in points, so (5, 5, 5, 5) selects pixels 10 to 19, the red
    // square.
    Scale9Sprite* patch = Scale9Sprite::create("Box.png", Rect(5, 5, 5, 5));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->getOriginalSize(), Size(15, 15));
    // Placed at (100, 100), the patch spans 100 to 200 across and 100 to 140 up. The caps keep 5
    // points at each edge, so red starts at 105. Plain stretching would make the left border 100 /
    // 3, about 33 points, and the probe at 106 would be blue.
    patch->setPreferredSize({100, 40});
    patch->setAnchorPoint({0, 0});
    patch->setPosition(100, 100);
    scene->addChild(patch);
    Image img = shot();
    auto px = [&](float x, float y) { return img.pixelAt(int(x * 2), int(1136 - y * 2)); };
    EXPECT_EQ(px(102, 120), kBlue) << "left cap keeps 5 points";
    EXPECT_EQ(px(106, 120), kRed) << "centre starts after the cap";
    EXPECT_EQ(px(194, 120), kRed) << "centre stretched across";
    EXPECT_EQ(px(198, 120), kBlue) << "right cap";
    EXPECT_EQ(px(150, 138), kBlue) << "top cap";
    EXPECT_EQ(px(150, 102), kBlue) << "bottom cap";
    EXPECT_EQ(px(202, 120), kOpaqueBlack) << "nothing past the preferred size";
}

TEST_F(RasterTest, LabelAlignmentPlacesLinesInTheWidth) {
    Image::filled(64, 32, {255, 255, 255, 255}).save(path("Font_0.png"));
    std::ofstream(path("F.fnt")) << "common lineHeight=32 base=26 scaleW=64 scaleH=32 pages=1\n"
                                    "page id=0 file=\"Font_0.png\"\n"
                                    "char id=97 x=0 y=0 width=16 height=20 xoffset=2 yoffset=4 "
                                    "xadvance=20 page=0\n";
    // One 10-point glyph in a 100-point box at (0, 300): its middle is at
    // x = 5 (left), 50 (centre) or 95 (right) points, y = 309.
    struct Case {
        TextAlignment alignment;
        float glyphX;
    } cases[] = {{TextAlignment::Left, 5}, {TextAlignment::Center, 50}, {TextAlignment::Right, 95}};
    for (auto [alignment, glyphX] : cases) {
        scene->removeAllChildren();
        // The width of 100 gives the 10-point line room to move; without a limit the label would
        // be as wide as its text and the alignments would look the same.
        LabelBMFont* label = LabelBMFont::create("a", "F.fnt", 100, alignment);
        ASSERT_NE(label, nullptr);
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 300);
        scene->addChild(label);
        Image img = shot();
        // The line fills 300 to 316. The glyph starts 2 points below its top and is 10 points
        // high, so it covers 304 to 314 with its middle at 309.
        const int y = 1136 - 309 * 2;
        EXPECT_EQ(img.pixelAt(int(glyphX * 2), y), (Color4B{255, 255, 255, 255})) << glyphX;
        // Checking that the other two places are empty rules out a glyph that is drawn in more
        // than one position.
        for (float other : {5.f, 50.f, 95.f}) {
            if (other != glyphX) {
                EXPECT_EQ(img.pixelAt(int(other * 2), y), kOpaqueBlack) << other;
            }
        }
    }
}

TEST_F(RasterTest, LabelGlyphsDrawFromTheirOwnPage) {
    Image::filled(16, 20, {255, 255, 255, 255}).save(path("P_0.png"));
    Image::filled(16, 20, kRed).save(path("P_1.png"));
    // Both glyphs use the same rectangle and differ only in their page, so the colour alone tells
    // which picture each was drawn from.
    std::ofstream(path("P.fnt")) << "common lineHeight=20 base=16 scaleW=16 scaleH=20 pages=2\n"
                                    "page id=0 file=\"P_0.png\"\npage id=1 file=\"P_1.png\"\n"
                                    "char id=97 x=0 y=0 width=16 height=20 xoffset=0 yoffset=0 "
                                    "xadvance=16 page=0\n"
                                    "char id=98 x=0 y=0 width=16 height=20 xoffset=0 yoffset=0 "
                                    "xadvance=16 page=1\n";
    LabelBMFont* label = LabelBMFont::create("ab", "P.fnt");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 100);
    scene->addChild(label);
    Image img = shot();
    // The glyphs fill the whole 20-pixel line, from 100 to 110 points, so 105 is the middle.
    // Column 8 is the middle of 'a' and column 24 that of 'b'.
    const int y = 1136 - 105 * 2;
    EXPECT_EQ(img.pixelAt(8, y), (Color4B{255, 255, 255, 255})) << "a from page 0";
    EXPECT_EQ(img.pixelAt(24, y), kRed) << "b from page 1";
}

TEST_F(RasterTest, ScreenshotsOfTheSceneAndOfOneNode) {
    Sprite* red = place("Red.png", {100, 200});
    place("Halves.png", {250, 400});
    const std::string saved = saveScreenshot("screenshot.jpg");
    ASSERT_EQ(saved, path("screenshot.jpg"));
    auto back = Image::load(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 640);
    EXPECT_EQ(back->height(), 1136);
    Color4B c = back->pixelAt(200, 736);
    // JPEG is lossy, so the red is checked against loose bounds and not for an exact match.
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 60);

    // This capture uses one pixel per point. The red sprite keeps its place in the scene and is
    // found at row 568 - 200 = 368, while the left half of the other sprite would have shown at
    // (240, 168).
    auto onlyRed = captureNode(*red, 320, 568);
    ASSERT_TRUE(onlyRed);
    EXPECT_EQ(onlyRed->pixelAt(100, 368), kRed);
    EXPECT_EQ(onlyRed->pixelAt(240, 168), kOpaqueBlack) << "the other sprite is left out";
}

TEST_F(RasterTest, ScreenshotWithoutSceneFails) {
    Director::getInstance().reset();
    // Cleared after the reset, so that the single expected line can only come from the failed
    // screenshot.
    driver.clearLog();
    EXPECT_EQ(saveScreenshot("none.png"), "");
    EXPECT_EQ(driver.logLines().size(), 1u);
}

}  // namespace
