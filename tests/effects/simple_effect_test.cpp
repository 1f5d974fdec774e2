// Simple effects: frames in order, play time, callback, self-removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "HxEffect/SimpleEffects.h"
#include "engine/render/SpriteFrame.h"

namespace {

using effects_test::EffectStage;
using effects_test::framesFor;

// Effects with sheets of the test's own making.
class OneFrameEffect : public BaseEffect {
  public:
    // Gives null if the sheet isn't there, so writeSheet() must have run for this stage first. The
    // result is autoreleased: a parent or a RefPtr has to take it before frames are stepped.
    static OneFrameEffect* create() { return engine::createAutoreleased<OneFrameEffect>(); }
    // The name must equal the one given to writeSheet(), and 1 frame of 0.1 s sets the play time.
    OneFrameEffect() : BaseEffect("oneFrame", 1, 0.1f) {}
};

// Its sheet lists only the first two of its five frames.
class GappyEffect : public BaseEffect {
  public:
    static GappyEffect* create() { return engine::createAutoreleased<GappyEffect>(); }
    // Still declares five frames, so the play time is 5 * 0.1 = 0.5 s although three of them can't
    // be shown.
    GappyEffect() : BaseEffect("gappy", 5, 0.1f) {}
};

// Frame numbers count steps from 1, and -1 means that the event did not happen within the limit.
struct Playback {
    int removedAtFrame = -1;
    int callbacks = 0;
    int callbackFrame = -1;
    bool attachedInCallback = false;
    std::vector<std::string> framesShown;  // distinct frames, in the order shown
};

// Plays `effect` in the stage's layer until it leaves (or `limit` frames).
Playback play(EffectStage& stage, BaseEffect* effect, int limit = 240) {
    Playback result;
    // Keeps the effect readable after it has left the layer; the last pass of the loop still asks
    // for its frames and its parent.
    engine::RefPtr<BaseEffect> keep(effect);
    stage.layer()->addChild(effect);
    int frame = 0;
    // Writes to locals of this call, so the effect has to finish within `limit`. Comparing
    // `target` also checks that the callback is run on the effect itself.
    effect->setCallBack(engine::CallFunc::create([&, effect](engine::Node* target) {
        ++result.callbacks;
        result.callbackFrame = frame;
        result.attachedInCallback = target == effect && effect->getParent() == stage.layer();
    }));
    effect->effectInPosition({10, 20});
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (frame = 1; frame <= limit && effect->getParent(); ++frame) {
        stage.stepFrame();
        // Looks up each declared frame by name and skips those the sheet does not list. A name is
        // added only if it differs from the last one, so a frame held for several steps counts
        // once, while a jump back to an earlier frame shows up as an extra entry.
        for (int i = 0; i < effect->getFrameCount(); ++i) {
            std::string name =
                std::string(effect->getResourceName()) + "_" + std::to_string(i) + ".png";
            auto* shown = cache.getSpriteFrameByName(name);
            if (shown && effect->isFrameDisplayed(shown) &&
                (result.framesShown.empty() || result.framesShown.back() != name))
                result.framesShown.push_back(name);
        }
        if (!effect->getParent()) result.removedAtFrame = frame;
    }
    return result;
}

TEST(SimpleEffect, ShowsEveryFrameInOrderThenCallsBackWhileAttachedThenLeaves) {
    EffectStage stage;
    auto* circle = EffectMagicCircle::create();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->getBlendMode(), engine::BlendMode::Additive);
    Playback p = play(stage, circle);

    std::vector<std::string> expected;
    expected.reserve(11);
    for (int i = 0; i < 11; ++i) expected.push_back("magicCircle_" + std::to_string(i) + ".png");
    EXPECT_EQ(p.framesShown, expected);
    EXPECT_EQ(circle->getPosition(), (engine::Vec2{10, 20}));
    EXPECT_EQ(p.callbacks, 1);
    EXPECT_TRUE(p.attachedInCallback);
    EXPECT_EQ(p.removedAtFrame, framesFor(0.55));
    EXPECT_EQ(p.callbackFrame, p.removedAtFrame);
}

TEST(SimpleEffect, PlaysForItsPlayTimeWhateverTheFramesAndSpeed) {
    struct Case {
        const char* what;
        std::function<BaseEffect*()> make;
        float slowMotion;
        float playTime;
    };
    const std::vector<Case> cases = {
        {"one frame", [] { return OneFrameEffect::create(); }, 1.f, 0.1f},
        {"slowed sword", [] { return EffectSowrd::create(); }, 2.f, 0.9f},
        {"slowed ice", [] { return EffectIceHigher::create(); }, 1.5f, 0.9f},
        {"later frames missing", [] { return GappyEffect::create(); }, 1.f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectStage stage;
        // Written before make() is called, since creating an effect without its sheet fails.
        effects_test::writeSheet(stage.artDir(), "oneFrame", 1, 1);
        effects_test::writeSheet(stage.artDir(), "gappy", 5, 2);
        BaseEffect* effect = c.make();
        ASSERT_TRUE(effect);
        // Must come before play(), which starts the effect. The sword's own 0.45 s doubles to 0.9
        // s, and the ice goes from 0.6 s to 0.9 s.
        effect->setSecondsPerFrame(effect->getSecondsPerFrame() * c.slowMotion);
        EXPECT_FLOAT_EQ(effect->getAnimationTime(), c.playTime);
        Playback p = play(stage, effect);
        // 0.1f is slightly more than 0.1 once widened to double; the small margin in framesFor()
        // keeps the result at 6 frames instead of 7.
        EXPECT_EQ(p.removedAtFrame, framesFor(c.playTime));
        EXPECT_EQ(p.callbacks, 1);
        EXPECT_TRUE(p.attachedInCallback);
    }
}

// The default callback of 0.01 s is shorter than a frame of about 0.0167 s, so it adds just one
// step: attached after 24, gone after 25.
TEST(SimpleEffect, DefaultCallbackEndsTheEffectJustAfterItsLastFrame) {
    EffectStage stage;
    auto* effect = EffectWindJunior::create();
    ASSERT_TRUE(effect);
    engine::RefPtr<BaseEffect> keep(effect);
    stage.layer()->addChild(effect);
    effect->effect();
    stage.stepFrames(framesFor(0.4));
    EXPECT_EQ(effect->getParent(), stage.layer()) << "the 0.01 s default callback still runs";
    stage.stepFrame();
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(stage.layer()->getChildrenCount(), 0u);
}

TEST(SimpleEffect, PlaysInTheCentreOfItsParent) {
    struct Case {
        engine::Size parentSize;
        engine::Vec2 centre;
    };
    for (const Case& c : {Case{{100, 60}, {50, 30}}, Case{{0, 0}, {0, 0}}}) {
        EffectStage stage;
        auto* parent = engine::Node::create();
        parent->setContentSize(c.parentSize);
        stage.layer()->addChild(parent);
        auto* effect = EffectMagicCircle::create();
        ASSERT_TRUE(effect);
        // A start away from the centre makes the second case meaningful: with a parent of size
        // zero the effect must be moved to (0, 0), not left where it was.
        effect->setPosition(7, 7);
        parent->addChild(effect);
        effect->effectInCenter();
        // Checked before any step, so the move has to happen inside effectInCenter() itself.
        EXPECT_EQ(effect->getPosition(), c.centre);
        // 0.55 s of frames plus the 0.01 s default callback is 33.6 frames, rounded up to 34.
        stage.stepFrames(framesFor(0.56));
        EXPECT_EQ(parent->getChildrenCount(), 0u);
    }
}

TEST(SimpleEffect, CentreWithoutParentIsLoggedAndPlaysNothing) {
    EffectStage stage;
    auto* effect = EffectMagicCircle::create();
    ASSERT_TRUE(effect);
    effect->effectInCenter();
    EXPECT_TRUE(stage.driver().logged("effectInCenter without a parent"));
    // No frame is stepped before this, so the autoreleased effect, which has no parent to own it,
    // is still there to be asked.
    EXPECT_EQ(effect->getNumberOfRunningActions(), 0u);
}

TEST(SimpleEffect, BatchNodeSharesTheSheetAndTakesCopies) {
    EffectStage stage;
    auto* sword = EffectSowrd::create();
    ASSERT_TRUE(sword);
    engine::SpriteBatchNode* batch = sword->getSpriteBatchNode();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(batch->getBlendMode(), engine::BlendMode::Additive);
    // The batch draws its children with one texture, so it can take the sword only because both
    // use the same one.
    EXPECT_EQ(batch->getTexture(), sword->getTexture());
    batch->addChild(sword);
    EXPECT_EQ(sword->getParent(), batch);
}

// Failure shows as a null from create() plus a log line, so callers have to check the pointer
// before use.
TEST(SimpleEffect, MissingSheetFailsCreationWithALogLine) {
    EffectStage stage(effects_test::Art::None);
    EXPECT_EQ(EffectMagicCircle::create(), nullptr);
    EXPECT_FALSE(stage.driver().logLines().empty());
}

}  // namespace
