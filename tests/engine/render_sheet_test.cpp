// Sprite sheets, sprite frames, sprites, frame animations and batch nodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestDriver.h"
#include "engine/actions/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Name and rectangle are pasted in without escaping or checking, which lets tests build broken
// entries on purpose. The source size stays 32 x 32 whatever the rectangle says.
std::string frameEntry(const std::string& name, const std::string& rect) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{32,32}</string></dict>";
}

// Wraps any number of joined frame entries into a complete descriptor. The texture name is not
// checked here, so a test can name a picture that does not exist.
std::string sheet(const std::string& frames, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           texture + "</string><key>size</key><string>{96,32}</string></dict></dict></plist>";
}

// Sheet.png: three 32 x 32 blocks A (red), B (green), C (blue), and its
// descriptor Sheet.plist, written into the test's folder.
class SheetTest : public ::testing::Test {
  protected:
    SheetTest() {
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(driver.writableDir().string());
        files.setSearchPaths({""});
        Director::getInstance().setContentScaleFactor(2);
        // The frame and texture caches are shared between tests, and adding a sheet that is
        // already loaded does nothing. Without clearing, frames from an earlier test could be used
        // instead of the files written below.
        clearRenderCaches();
        Image img = Image::filled(96, 32, {255, 0, 0, 255});
        // The image starts out red, so only columns 32 and up need painting: green to 63, blue
        // from 64.
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 96; ++x)
                img.setPixel(x, y, x < 64 ? Color4B{0, 255, 0, 255} : Color4B{0, 0, 255, 255});
        img.save(path("Sheet.png"));
        write("Sheet.plist", sheet(frameEntry("A.png", "{{0,0},{32,32}}") +
                                       frameEntry("B.png", "{{32,0},{32,32}}") +
                                       frameEntry("C.png", "{{64,0},{32,32}}"),
                                   "Sheet.png"));
    }
    ~SheetTest() override {
        clearRenderCaches();
        Director::getInstance().setContentScaleFactor(1);
    }
    std::string path(const std::string& name) const {
        return (driver.writableDir() / name).string();
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name)) << text;
    }
    SpriteFrame* frame(const char* name) {
        // Looking up a missing name returns null and also logs a line, so tests that count log
        // lines must mind where they call this.
        return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    Scene* runningScene() {
        Scene* scene = Scene::create();
        driver.runScene(scene);
        // A step of zero seconds runs a frame without advancing time, so the timings in the tests
        // start from zero.
        driver.stepFrame(0);
        return scene;
    }

    test::Driver driver;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};

TEST_F(SheetTest, FramesComeFromTheSheetByNameInPoints) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist")) << "a second add is a no-op";
    SpriteFrame* b = frame("B.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getRectInPixels(), Rect(32, 0, 32, 32));
    // Sprites can share a batch only if they use the same texture, so frames of one sheet must not
    // load it separately.
    EXPECT_EQ(b->getTexture(), frame("A.png")->getTexture()) << "one texture per sheet";

    Sprite* sprite = Sprite::createWithSpriteFrameName("B.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16)) << "32 pixels at content scale 2";
    EXPECT_TRUE(sprite->isFrameDisplayed(b));
    sprite->setSpriteFrame("C.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("C.png")));
    EXPECT_TRUE(driver.logLines().empty());
}

TEST_F(SheetTest, TexturesAreCachedByFullPathWithPointSizes) {
    std::filesystem::create_directory(driver.writableDir() / "Image");
    std::filesystem::copy_file(path("Sheet.png"), path("Image/Pic.png"));
    // The new folder is searched first, which lets the bare name "Pic.png" resolve to the copy.
    FileUtils::getInstance().setSearchPaths({"Image", ""});
    TextureCache& textures = TextureCache::getInstance();
    Texture* byName = textures.addImage("Pic.png");
    ASSERT_NE(byName, nullptr);
    // The full path gives the same object as the short name, so the cache must compare resolved
    // paths and not the names as passed.
    EXPECT_EQ(textures.addImage(path("Image/Pic.png")), byName);
    EXPECT_EQ(byName->getContentSize(), Size(48, 16));
    // The two files hold identical pixels but are different textures: sharing goes by path, not by
    // content.
    EXPECT_NE(textures.addImage("Sheet.png"), byName);
}

TEST_F(SheetTest, MalformedDescriptorLogsOnceAndLoadsNothing) {
    // In the cases with a bad entry this good one comes first, so a loader that stored frames
    // while still reading would leave it in the cache.
    const std::string good = frameEntry("Good.png", "{{0,0},{32,32}}");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not xml", "frames: Good.png"},
        {"unclosed element", sheet(good, "Sheet.png").substr(0, 200)},
        {"no frames dict", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"bad rectangle", sheet(good + frameEntry("Bad.png", "{{0,0},{32}}"), "Sheet.png")},
        {"outside the texture",
         sheet(good + frameEntry("Bad.png", "{{80,0},{32,32}}"), "Sheet.png")},
        {"unknown entity", sheet(good + frameEntry("B&x;.png", "{{0,0},{1,1}}"), "Sheet.png")},
    };
    // Every cut-short copy of a good sheet is refused, never read past its end.
    const std::string whole = sheet(good, "Sheet.png");
    // Steps through cut lengths 7 characters apart, starting from an empty file and stopping short
    // of the full text, which would load.
    for (size_t n = 0; n < whole.size(); n += 7) {
        write("Cut.plist", whole.substr(0, n));
        // Emptied on every round, so that no frames or loaded sheets are carried over from one cut
        // length to the next.
        cache.removeSpriteFrames();
        EXPECT_FALSE(cache.addSpriteFramesWithFile("Cut.plist")) << n;
    }
    for (const Case& c : cases) {
        write("Bad.plist", c.text);
        // Also drops the lines logged by the cut-short copies above, whose number is not checked.
        driver.clearLog();
        EXPECT_FALSE(cache.addSpriteFramesWithFile("Bad.plist")) << c.what;
        // The log has to be counted before the next check, because looking up the missing
        // "Good.png" adds a line of its own.
        EXPECT_EQ(driver.logLines().size(), 1u) << c.what;
        EXPECT_EQ(frame("Good.png"), nullptr) << c.what;
    }
}

TEST_F(SheetTest, MissingPiecesLogOneLineAndGiveNull) {
    write("NoTexture.plist", sheet(frameEntry("Lonely.png", "{{0,0},{8,8}}"), "Gone.png"));
    // Loaded first, so the missing-frame cases search a cache that does hold frames and not merely
    // an empty one.
    cache.addSpriteFramesWithFile("Sheet.plist");
    struct Case {
        const char* what;
        // Wraps loaders that return a flag and factories that return a pointer in one form, so a
        // single loop can check them.
        std::function<bool()> succeeded;
    } cases[] = {
        {"missing sheet", [&] { return cache.addSpriteFramesWithFile("Nope.plist"); }},
        {"missing sheet texture", [&] { return cache.addSpriteFramesWithFile("NoTexture.plist"); }},
        {"missing frame", [&] { return frame("Monster_99.png") != nullptr; }},
        {"sprite of a missing frame",
         [] { return Sprite::createWithSpriteFrameName("X") != nullptr; }},
        {"sprite of a missing picture", [] { return Sprite::create("Nope.png") != nullptr; }},
        {"batch of a missing picture",
         [] { return SpriteBatchNode::create("Nope.png") != nullptr; }},
    };
    for (const Case& c : cases) {
        driver.clearLog();
        EXPECT_FALSE(c.succeeded()) << c.what;
        EXPECT_EQ(driver.logLines().size(), 1u) << c.what;
    }
}

TEST_F(SheetTest, RemovingUnusedFramesKeepsThoseInUseAndAllowsReload) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist"));
    // No scene holds this sprite, so without the RefPtr the next step would free it along with the
    // pool, and its frame would count as unused.
    RefPtr<Sprite> keep = Sprite::createWithSpriteFrameName("A.png");
    driver.stepFrame(0);  // drains the pool: only the cache and the sprite hold frames
    cache.removeUnusedSpriteFrames();
    EXPECT_NE(frame("A.png"), nullptr);
    driver.clearLog();
    EXPECT_EQ(frame("B.png"), nullptr);
    // Losing B and C is enough for the sheet to stop counting as loaded. Otherwise the add below
    // would be a no-op and B could not come back.
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("Sheet.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist"));
    EXPECT_NE(frame("B.png"), nullptr);
}

// A sheet's place is remembered, but not past a change of the search paths,
// and a sheet missing once is found when it appears.
TEST_F(SheetTest, RememberedSheetPlacesFollowTheSearchPaths) {
    EXPECT_FALSE(cache.addSpriteFramesWithFile("Late.plist"));
    write("Late.plist", sheet(frameEntry("Late.png", "{{0,0},{32,32}}"), "Sheet.png"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Late.plist"));
    EXPECT_NE(frame("Late.png"), nullptr);

    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist"));
    std::filesystem::create_directory(driver.writableDir() / "Other");
    write("Other/Sheet.plist", sheet(frameEntry("D.png", "{{0,0},{32,32}}"), "Sheet.png"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist"));
    driver.clearLog();
    EXPECT_EQ(frame("D.png"), nullptr) << "the root's sheet stays the one loaded";
    FileUtils::getInstance().setSearchPaths({"Other", ""});
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("Sheet.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist"));
    EXPECT_NE(frame("D.png"), nullptr);
}

TEST_F(SheetTest, AnimateFlipsFramesAndRestoresTheOriginal) {
    cache.addSpriteFramesWithFile("Sheet.plist");
    Scene* scene = runningScene();
    for (bool restore : {true, false}) {
        // Starts on C, which is not part of the animation, so the final check can tell a restored
        // frame from the last animated one.
        Sprite* sprite = Sprite::createWithSpriteFrameName("C.png");
        scene->addChild(sprite);
        sprite->runAction(
            Animate::create(Animation::create({frame("A.png"), frame("B.png")}, 0.1f, restore)));
        driver.stepFrames(3);  // 0.05 s
        EXPECT_TRUE(sprite->isFrameDisplayed(frame("A.png")));
        // Steps add up across the checks: 3 + 4 = 7 frames at 60 per second is 0.117 s, past the
        // 0.1 s of the first frame.
        driver.stepFrames(4);  // 0.117 s
        EXPECT_TRUE(sprite->isFrameDisplayed(frame("B.png")));
        driver.stepFrames(6);  // 0.217 s: done
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(sprite->isFrameDisplayed(frame(restore ? "C.png" : "B.png"))) << restore;
    }
}

TEST_F(SheetTest, AnimationRepeatsForeverAndSkipsMissingFrames) {
    cache.addSpriteFramesWithFile("Sheet.plist");
    Scene* scene = runningScene();
    Sprite* sprite = Sprite::createWithSpriteFrameName("C.png");
    scene->addChild(sprite);
    // The lookup of the missing frame yields null, and the animation drops it instead of keeping a
    // gap: two frames of 0.1 s give a duration of 0.2 s.
    Animation* anim =
        Animation::create({frame("A.png"), frame("Missing.png"), frame("B.png")}, 0.1f);
    EXPECT_EQ(anim->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.2f);
    sprite->runAction(RepeatForever::create(Animate::create(anim)));
    // One round lasts 0.2 s, so 0.25 s is 0.05 s into the second round, where A shows. Six more
    // steps reach 0.15 s into it, which is B's turn.
    driver.stepFrames(15);  // 0.25 s: second round, first frame
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("A.png")));
    driver.stepFrames(6);  // 0.35 s
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("B.png")));
}

TEST_F(SheetTest, BatchNodeTakesOnlySpritesOfItsTexture) {
    cache.addSpriteFramesWithFile("Sheet.plist");
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(frame("A.png")->getTexture(), 256);
    ASSERT_NE(batch, nullptr);
    Image::filled(4, 4, {1, 2, 3, 255}).save(path("Other.png"));
    // Cleared just before the children are added, so the lines counted below come from the batch
    // alone.
    driver.clearLog();
    batch->addChild(Sprite::createWithSpriteFrameName("A.png"));
    // A different frame is accepted because it lies on the same sheet and so uses the batch's
    // texture.
    batch->addChild(Sprite::createWithSpriteFrameName("B.png"), 1, 7);
    EXPECT_TRUE(driver.logLines().empty());
    // A sprite with another texture and a plain node are both turned away with one log line each,
    // and the child count stays at two.
    batch->addChild(Sprite::create("Other.png"));
    batch->addChild(Node::create(), 2);
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_EQ(driver.logLines().size(), 2u);
    EXPECT_NE(batch->getChildByTag(7), nullptr);
}

}  // namespace
