// Composite effects: sounds in order, script length, callback, self-removal
// and what each script spawns. Sounds and timing must not depend on the art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "HxEffect/EffectIceBreak.h"
#include "HxEffect/EffectManager.h"
#include "HxEffect/EffectMeteor.h"
#include "HxEffect/RandomOffset.h"

namespace {

using effects_test::Art;
using effects_test::EffectStage;
using effects_test::framesFor;
using Sounds = std::vector<std::string>;

// Needs `n` of zero or more, because the cast turns a negative count into a huge size. A run such
// as times(7, "Effect_Fire_2.wav") then stands as one part inside join().
Sounds times(int n, const std::string& sound) {
    return Sounds(static_cast<std::size_t>(n), sound);
}

// Copies the parts into a new list in argument order; an empty part adds nothing. The result is
// complete before it is returned, which lets scripts() pass iceBreaks in and assign the result
// back to it.
Sounds join(std::initializer_list<Sounds> parts) {
    Sounds all;
    for (const Sounds& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// `sounds` is the whole expected list, so a missing, extra or swapped sound fails the comparison.
// `length` is the time in seconds from effect() to the callback; it need not be a whole number of
// frames: 1.025 s is 61.5 frames, and framesFor() makes that frame 62.
struct Script {
    ComboEffects id;
    Sounds sounds;
    double length;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and loop over it.
const std::vector<Script>& scripts() {
    Sounds iceBreaks;
    // Each round appends the same pair, which gives 16 alternating sounds. The
    // kComboIcesBrokenFrozen row adds 1 + 8 + 1 more, 26 in all.
    for (int i = 0; i < 8; ++i) iceBreaks = join({iceBreaks, {"Effect_Ice_0.wav", "Ice_0.wav"}});
    static const std::vector<Script> all = {
        {kComboSingleFire, {"Effect_Fire_0.wav"}, 0.5},
        {kComboSingleWind, {"Effect_Wind_1.wav"}, 0.4},
        {kComboIceSwordBurn, {"Effect_Ice_1.wav", "Effect_Blast_0.wav"}, 0.9},
        {kComboSingleWater, {"Effect_Water_0.wav"}, 0.4},
        {kComboSingleIce, {"Effect_Ice_2.wav"}, 0.6},
        {kComboSingleLightning, {"Effect_Lightning_0.wav"}, 0.4},
        {kComboMeteor, {"Effect_Slash_0.wav", "Effect_Blast_1.wav"}, 1.7},
        {kComboIceBreak, {"Ice_0.wav", "Ice_2.wav"}, 1.5},
        {kComboCrossFire, {"Effect_Fire_1.wav", "Blast_1.wav"}, 0.95},
        {kComboTornado, {"Effect_Wind_1.wav", "Effect_Wind_1.wav", "Effect_Lightning_2.wav"}, 1.35},
        {kComboSowardBurst, {"Effect_Slash_0.wav", "Effect_Wind_0.wav"}, 1.025},
        {kComboFireBurst,
         join({{"Effect_Fire_1.wav"}, times(7, "Effect_Fire_2.wav"), {"Effect_Blast_1.wav"}}),
         1.75},
        {kComboDarkEye, {"Effect_Lightning_1.wav", "Dark_2.wav"}, 1.352},
        {kComboMeteorsCircle,
         join({times(9, "Effect_Slash_0.wav"), times(9, "Effect_Blast_1.wav")}), 2.35},
        {kComboDarkThunderMagic, {"Effect_Lightning_2.wav", "Effect_Lightning_0.wav"}, 0.96},
        {kComboIcesBrokenFrozen,
         join({iceBreaks, {"Effect_Ice_0.wav"}, times(8, "Ice_2.wav"), {"Effect_Ice_2.wav"}}),
         2.45},
        {kComboThunderMagic, {"Effect_Lightning_2.wav", "Effect_Lightning_0.wav"}, 1.1},
        {kComboSwordsRain,
         join({times(12, "Effect_Slash_0.wav"), {"Effect_Ice_2.wav", "Effect_Wind_0.wav"}}), 2.5},
        {kComboDarkThunders, join({{"Effect_Dark_3.wav"}, times(7, "Effect_Lightning_0.wav")}),
         1.96},
        {kComboFenixBurn,
         join({{"Effect_Fenix_0.wav"},
               times(27, "Effect_Slash_0.wav"),
               times(26, "Effect_Blast_1.wav")}),
         4.35},
    };
    return all;
}

// The frame fields count steps since the cast, starting at 1. A value of -1 means the event did
// not happen within the limit, and a callbackFrame of 0 would mean that the callback ran inside
// effect() itself.
struct CastResult {
    int callbackFrame = -1;
    int callbacks = 0;
    bool attachedInCallback = false;
    int removedAtFrame = -1;
};

// Casts `id` at the centre of the stage's layer and steps until it leaves.
CastResult cast(EffectStage& stage, ComboEffects id, int limit) {
    CastResult run;
    BaseEffectManager* magic = EffectManager::getComboEffect(id);
    // An id that builds nothing returns the untouched defaults; the zero callbacks and the -1
    // frames then fail the checks of a caller that looks at them.
    if (!magic) return run;
    // Holds a reference of its own, because the loop below still asks for the parent after the
    // layer has let go of the effect.
    engine::RefPtr<BaseEffectManager> keep(magic);
    magic->setPosition(160, 284);
    stage.layer()->addChild(magic, 6, 1);
    int frame = 0;
    // The callback writes to `run` and `frame` of this call by reference, so it must not fire
    // after cast() returns. Choose a limit beyond the script's length, and don't step the stage
    // further if the effect may still be attached.
    magic->setCallBack(engine::CallFunc::create([&, magic] {
        ++run.callbacks;
        run.callbackFrame = frame;
        run.attachedInCallback = magic->getParent() == stage.layer();
    }));
    magic->effect();
    // `frame` is set before the step, so a callback fired during the first step records 1. Removal
    // is looked for right after the same step, which makes the two numbers directly comparable.
    for (frame = 1; frame <= limit && magic->getParent(); ++frame) {
        stage.stepFrame();
        if (!magic->getParent()) run.removedAtFrame = frame;
    }
    return run;
}

// Holds no state; the parameter only selects where the stage gets its sheets, and each script
// below gets a new stage so that its sound list starts empty.
class CompositeScripts : public ::testing::TestWithParam<Art> {};

TEST_P(CompositeScripts, PlayTheirSoundsInOrderAndEndOnTime) {
    for (const Script& script : scripts()) {
        SCOPED_TRACE(script.id);
        EffectStage stage(GetParam());
        // The 60 extra frames give a late script one more second to finish, so it is reported with
        // its real frame number instead of -1. A script of 0.5 s is expected at frame 30 and
        // followed up to frame 90.
        CastResult run = cast(stage, script.id, framesFor(script.length) + 60);
        EXPECT_EQ(stage.soundFiles(), script.sounds);
        EXPECT_EQ(run.callbacks, 1);
        EXPECT_TRUE(run.attachedInCallback);
        EXPECT_EQ(run.callbackFrame, framesFor(script.length));
        // Together with attachedInCallback this fixes the order at the end: the callback runs
        // first, with the composite still in the layer, and the removal follows within the same
        // frame.
        EXPECT_EQ(run.removedAtFrame, run.callbackFrame);
        EXPECT_EQ(stage.layer()->getChildrenCount(), 0u) << "children leave with the composite";
    }
}

// The last argument turns each parameter into the suffix of its test name. GoogleTest needs these
// to be unique and made of letters, digits and underscores, which binds what artName() may return.
INSTANTIATE_TEST_SUITE_P(Art, CompositeScripts,
                         ::testing::Values(Art::Fixture, Art::Generated, Art::None),
                         [](const auto& info) { return effects_test::artName(info.param); });

// Counts come from the stage's sightings, which are taken after each step, so an effect must still
// be in the tree at the end of a step to be counted. Copies need not match the sounds one to one:
// kComboFenixBurn plays 27 slash sounds but shows 26 "SlashFire" effects.
TEST(CompositeEffect, SpawnsTheSimpleEffectsOfItsScript) {
    struct Spawns {
        ComboEffects id;
        std::map<std::string, std::size_t> counts;  // resource base name -> copies
        std::vector<std::string> batched;           // names drawn from a batch node
    };
    const std::vector<Spawns> cases = {
        {kComboTornado, {{"Wind_0", 2}, {"Wind_1", 17}}, {}},
        {kComboCrossFire, {{"Fire_1", 2}, {"Blast_1", 1}}, {}},
        {kComboFireBurst, {{"Blast_0", 1}, {"Blast_1", 6}, {"Blast_2", 1}}, {"Blast_1"}},
        {kComboDarkEye, {{"PurpleLight", 3}, {"Dark_2", 1}}, {}},
        {kComboMeteorsCircle, {{"SlashFire", 9}, {"Lightning_1", 9}}, {}},
        {kComboIcesBrokenFrozen, {{"ice", 8}, {"Ice_2", 5}}, {}},
        {kComboThunderMagic, {{"magicCircle", 1}, {"thunder", 1}, {"mokusei", 1}}, {}},
        {kComboSwordsRain, {{"sword", 12}, {"Water_2", 1}}, {"sword"}},
        {kComboDarkThunders, {{"DarkChara", 1}, {"darkthunder", 6}}, {}},
        {kComboFenixBurn,
         {{"fenix", 1}, {"SlashFire", 26}, {"Lightning_1", 26}},
         {"SlashFire", "Lightning_1"}},
    };
    for (const Spawns& c : cases) {
        SCOPED_TRACE(c.id);
        EffectStage stage;
        cast(stage, c.id, 600);
        std::size_t total = 0;
        for (const auto& [name, count] : c.counts) {
            auto seen = stage.simpleEffects(name);
            EXPECT_EQ(seen.size(), count) << name;
            total += seen.size();
            bool batched = std::find(c.batched.begin(), c.batched.end(), name) != c.batched.end();
            // Checks both directions: a name listed in `batched` must have all its copies in a
            // batch, and any other name must have none there.
            for (const auto* s : seen) EXPECT_EQ(s->inBatch, batched) << name;
        }
        // Compares with the sightings of all names, so an effect that the row forgets to list
        // fails here. For kComboCrossFire the total is 2 + 1 = 3. Composites are not in the sum,
        // which relies on their not being BaseEffects.
        EXPECT_EQ(stage.sightingsOf<BaseEffect>().size(), total) << "nothing else spawned";
    }
}

TEST(CompositeEffect, PlacesItsEffectsWhereTheScriptSays) {
    using engine::Size;
    using engine::Vec2;
    // The members with defaults may be left out of a row when the effect uses the plain value.
    // Designated initializers must follow the order of declaration, so a new member has to be
    // placed with the rows in mind.
    struct Placement {
        ComboEffects id;
        const char* name;
        std::size_t index;             // among the copies of that name
        // Offsets are relative to the parent, so the 160, 284 where cast() puts the composite does
        // not appear in them. A scale has to be multiplied in by hand, as in the row for the last
        // sword: a content height of 24 gives 24 * 2.5 * 0.75 = 45.
        std::function<Vec2(Size)> at;  // from the effect's unscaled size
        float scaleX = 1.f, scaleY = 1.f;
        bool flipX = false;
        float rotation = 0.f;
        float secondsPerFrame = 0.05f;
    };
    const std::vector<Placement> cases = {
        {.id = kComboSingleFire,
         .name = "Fire_0",
         .index = 0,
         .at = [](Size) { return Vec2(0, 25); },
         .scaleX = 1.2f,
         .scaleY = 1.2f},
        {.id = kComboSingleWind,
         .name = "Wind_1",
         .index = 0,
         .at = [](Size) { return Vec2(0, 35); }},
        {.id = kComboCrossFire,
         .name = "Fire_1",
         .index = 1,
         .at = [](Size) { return Vec2(0, 0); },
         .flipX = true},
        {.id = kComboCrossFire,
         .name = "Blast_1",
         .index = 0,
         .at = [](Size) { return Vec2(0, 0); },
         .scaleX = 1.25f,
         .scaleY = 1.25f},
        {.id = kComboMeteor,
         .name = "SlashFire",
         .index = 0,
         .at = [](Size s) { return Vec2(s.width * 0.5f, s.height * 0.5f); },
         .scaleX = 1.5f,
         .scaleY = 1.5f},
        {.id = kComboMeteor,
         .name = "Lightning_1",
         .index = 0,
         .at = [](Size s) { return Vec2(0, s.height * 0.25f); }},
        {.id = kComboFireBurst,
         .name = "Blast_0",
         .index = 0,
         .at = [](Size s) { return Vec2(0, -s.height * 0.49f); }},
        {.id = kComboFireBurst,
         .name = "Blast_2",
         .index = 0,
         .at = [](Size s) { return Vec2(0, -s.height * 0.01f); },
         .scaleX = 2.f,
         .scaleY = 2.f},
        {.id = kComboDarkEye,
         .name = "PurpleLight",
         .index = 1,
         .at = [](Size) { return Vec2(-25, -25); },
         .scaleX = 2.f,
         .scaleY = 2.f,
         .secondsPerFrame = 0.08f},
        {.id = kComboDarkEye,
         .name = "Dark_2",
         .index = 0,
         .at = [](Size) { return Vec2(0, 0); },
         .scaleX = 1.8f,
         .scaleY = 1.8f,
         .secondsPerFrame = 0.02f},
        {.id = kComboThunderMagic,
         .name = "magicCircle",
         .index = 0,
         .at = [](Size) { return Vec2(0, 0); },
         .scaleY = 0.75f},
        {.id = kComboThunderMagic,
         .name = "thunder",
         .index = 0,
         .at = [](Size s) { return Vec2(0, s.height * 0.4f); },
         .secondsPerFrame = 0.07f},
        {.id = kComboIcesBrokenFrozen,
         .name = "Ice_2",
         .index = 2,
         .at = [](Size) { return Vec2(0, 0); },
         .scaleX = 2.f,
         .scaleY = 2.f,
         .rotation = 144.f,
         .secondsPerFrame = 0.075f},
        {.id = kComboSowardBurst,
         .name = "sword",
         .index = 0,
         .at = [](Size s) { return Vec2(0, s.height * 0.5f); },
         .secondsPerFrame = 0.075f},
        {.id = kComboSwordsRain,
         .name = "sword",
         .index = 11,
         .at = [](Size s) { return Vec2(0, s.height * 2.5f * 0.75f); },
         .scaleX = 2.5f,
         .scaleY = 2.5f,
         .secondsPerFrame = 0.125f},
        {.id = kComboSwordsRain,
         .name = "Water_2",
         .index = 0,
         .at = [](Size) { return Vec2(0, 0); },
         .scaleX = 2.f,
         .scaleY = 2.f,
         .secondsPerFrame = 0.125f},
        {.id = kComboDarkThunders,
         .name = "DarkChara",
         .index = 0,
         .at = [](Size s) { return Vec2(0, s.height * 0.5f); },
         .scaleX = 2.75f,
         .scaleY = 2.75f,
         .secondsPerFrame = 0.1f},
        {.id = kComboFenixBurn,
         .name = "fenix",
         .index = 0,
         .at = [](Size s) { return Vec2(0, s.height); },
         .scaleX = 4.f,
         .scaleY = 4.f},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.id));
        EffectStage stage;
        cast(stage, c.id, 600);
        auto seen = stage.simpleEffects(c.name);
        // Stops before the index is used. As an ASSERT it ends the whole test, so the rows after a
        // missing effect are not checked.
        ASSERT_GT(seen.size(), c.index);
        auto* effect = static_cast<BaseEffect*>(seen[c.index]->node.get());
        // With a height of zero the offsets that depend on height would all shrink to zero, and a
        // wrong factor in a script could pass unnoticed.
        ASSERT_GT(effect->getContentSize().height, 0.f);
        Vec2 expected = c.at(effect->getContentSize());
        // Uses the position stored at first sight, since a moving effect has left it by now.
        // Scale, flip, rotation and speed are read from the node after the script has ended; the
        // sighting keeps that node alive.
        EXPECT_NEAR(seen[c.index]->position.x, expected.x, 1e-4);
        EXPECT_NEAR(seen[c.index]->position.y, expected.y, 1e-4);
        EXPECT_FLOAT_EQ(effect->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(effect->getScaleY(), c.scaleY);
        EXPECT_EQ(effect->isFlipX(), c.flipX);
        EXPECT_FLOAT_EQ(effect->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(effect->getSecondsPerFrame(), c.secondsPerFrame);
    }
}

// Takes the start from the sighting and the end from the node itself, which keeps its last
// position after removal. For the big sword, a content height of 24 at scale 2.5 is 60 high: it
// starts at 45, falls 30 and ends at 15.
TEST(CompositeEffect, FallingSwordsEndWhereTheScriptSays) {
    EffectStage stage;
    cast(stage, kComboSwordsRain, 600);
    auto swords = stage.simpleEffects("sword");
    ASSERT_EQ(swords.size(), 12u);
    for (std::size_t i = 0; i < swords.size(); ++i) {
        SCOPED_TRACE(i);
        auto* sword = static_cast<BaseEffect*>(swords[i]->node.get());
        float height = sword->getContentSize().height * sword->getScaleY();
        // Rain swords fall three quarters of their height; the big one half of its scaled height.
        float fall = i < 11 ? height * 0.75f : height * 0.5f;
        EXPECT_NEAR(sword->getPosition().x, swords[i]->position.x, 1e-4);
        EXPECT_NEAR(sword->getPosition().y, swords[i]->position.y - fall, 1e-3);
    }
}

// Checks when single sounds play, which the ordered lists of scripts() cannot show. In the
// kComboFenixBurn rows, the first and the 26th blast are 1.25 s apart, an average of 0.05 s for
// each of the 25 gaps.
TEST(CompositeEffect, KeySoundsComeAtTheirScriptedTimes) {
    struct Cue {
        ComboEffects id;
        std::string sound;
        int occurrence;  // 0 = first time it plays
        double seconds;  // after the start
    };
    const std::vector<Cue> cues = {
        {kComboTornado, "Effect_Wind_1.wav", 0, 0.0},
        {kComboTornado, "Effect_Wind_1.wav", 1, 0.4},
        {kComboTornado, "Effect_Lightning_2.wav", 0, 0.8},
        {kComboIceBreak, "Ice_2.wav", 0, 0.85},
        {kComboSwordsRain, "Effect_Ice_2.wav", 0, 0.9},
        {kComboSwordsRain, "Effect_Wind_0.wav", 0, 1.625},
        {kComboFenixBurn, "Effect_Slash_0.wav", 0, 0.65},
        {kComboFenixBurn, "Effect_Blast_1.wav", 0, 2.0},
        {kComboFenixBurn, "Effect_Blast_1.wav", 25, 3.25},
    };
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.sound + " of " + std::to_string(cue.id));
        EffectStage stage(Art::None);
        // Times are measured from this value, whatever the stage's frame counter holds before the
        // cast.
        const auto start = stage.frame();
        cast(stage, cue.id, 600);
        int seen = 0;
        double at = -1;
        for (const auto& s : stage.sounds()) {
            // The counter moves only when the name matches, because && skips the second part
            // otherwise, so the condition holds for one sound at most. A sound in the first step
            // has frame start + 1 and counts as 0 s; one at start + 25 gives 24 / 60 = 0.4 s.
            if (s.file == cue.sound && seen++ == cue.occurrence)
                at = static_cast<double>(s.frame - start - 1) / 60.0;
        }
        // Allows 1.5 frames, or 0.025 s, either way, as a cue such as 1.625 s falls at 97.5
        // frames, between two steps. A sound that did not play leaves -1, which is out of reach of
        // the cue times.
        EXPECT_NEAR(at, cue.seconds, 1.5 / 60.0);
    }
}

TEST(CompositeEffect, MeteorsCircleGoesClockwiseFromTheRight) {
    EffectStage stage;
    cast(stage, kComboMeteorsCircle, 600);
    auto meteors = stage.sightingsOf<EffectMeteor>();
    ASSERT_EQ(meteors.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Angles go down by 45 degrees: meteor 0 is at 360 degrees, (35, 0), and meteor 1 at 315
        // degrees, about (24.75, -24.75). Nine meteors share eight directions, so meteor 8 lands
        // at 0 degrees, where the first one was.
        double radians = (360 - 45 * i) * 3.14159265 / 180.0;
        EXPECT_NEAR(meteors[i]->position.x, 35 * std::cos(radians), 1e-3);
        EXPECT_NEAR(meteors[i]->position.y, 35 * std::sin(radians), 1e-3);
        if (i > 0) {
            EXPECT_EQ(meteors[i]->frame - meteors[i - 1]->frame, 3u) << "0.05 s apart";
        }
    }
    // States the direction without the angle formula: if both the script and the formula were
    // turned the other way, the loop would still pass but this would not.
    EXPECT_LT(meteors[1]->position.y, 0.f) << "the second meteor is below the first";
}

TEST(CompositeEffect, ScatteredEffectsStayWithinFiftyPoints) {
    EffectStage stage;
    cast(stage, kComboTornado, 600);
    auto gusts = stage.simpleEffects("Wind_1");
    ASSERT_EQ(gusts.size(), 17u);
    std::vector<engine::Vec2> offsets;
    // Starts at 1 and leaves the first gust out, so the range and the comparison below cover the
    // other 16.
    for (std::size_t i = 1; i < gusts.size(); ++i) offsets.push_back(gusts[i]->position);
    for (engine::Vec2 p : offsets) {
        EXPECT_GE(p.x, -50.f);
        EXPECT_LT(p.x, 50.f);
        EXPECT_GE(p.y, -50.f);
        EXPECT_LT(p.y, 50.f);
    }
    // Looks at just the first and last of the 16. One offset drawn once and shared by the gusts
    // would make them equal.
    EXPECT_NE(offsets.front(), offsets.back()) << "each gust has its own offset";
}

// The ends and the middle fix a linear scale: 0 gives -50 and 2^30, half the range, gives exactly
// 0.
TEST(RandomOffset, MapsTheThirtyOneBitRangeOntoMinusFiftyToFifty) {
    EXPECT_EQ(offsetFromRandom31(0), -50.f);
    EXPECT_EQ(offsetFromRandom31(1u << 30), 0.f);
    // Rounding is the hard part here. The exact result is about 0.00000005 below 50, while floats
    // near 50 are about 0.000004 apart, so plain rounding to the nearest float would give 50
    // itself.
    EXPECT_LT(offsetFromRandom31((1u << 31) - 1), 50.f) << "50 itself is excluded";
    EXPECT_GT(offsetFromRandom31((1u << 31) - 1), 49.999f);
}

// Every frame of every magic drawn as the headless game draws it, with the
// pack's own sheets: large flames once made SDL's software renderer read far
// outside a texture and crash.
TEST(CompositeEffect, EveryMagicIsDrawnInEveryFrameWithThePacksArt) {
    for (const Script& script : scripts()) {
        SCOPED_TRACE(script.id);
        EffectStage stage(Art::Generated);
        const engine::Image empty = stage.driver().render();
        BaseEffectManager* magic = EffectManager::getComboEffect(script.id);
        ASSERT_TRUE(magic);
        engine::RefPtr<BaseEffectManager> keep(magic);
        magic->setPosition(160, 284);
        stage.layer()->addChild(magic, 6, 1);
        magic->effect();
        int shown = 0;
        for (int frame = 0; frame < framesFor(script.length) && magic->getParent(); ++frame) {
            stage.stepFrame();
            shown += stage.driver().render().pixels() != empty.pixels() ? 1 : 0;
        }
        EXPECT_GT(shown, framesFor(script.length) / 2) << "frames that show the magic";
    }
}

// Removes the parent and not the composite, so the stop has to reach a node further down the tree.
TEST(CompositeEffect, RemovedWithItsParentItStopsForGood) {
    EffectStage stage;
    auto* holder = engine::Node::create();
    stage.layer()->addChild(holder);
    BaseEffectManager* magic = EffectManager::getComboEffect(kComboFenixBurn);
    ASSERT_TRUE(magic);
    holder->addChild(magic);
    magic->effect();
    // At 2.2 s the blasts, which run from 2.0 s to 3.25 s, have begun but not ended, so more
    // sounds are due at the moment of removal.
    stage.stepFrames(framesFor(2.2));
    const std::size_t soundsBefore = stage.sounds().size();
    holder->removeFromParent();
    // Reaches 5.2 s after the start, well past the script's 4.35 s, so a sound from any later
    // stage of it would have been recorded by now.
    stage.stepFrames(framesFor(3.0));
    EXPECT_EQ(stage.sounds().size(), soundsBefore) << "no stage runs after removal";
}

// No callback is set here, in contrast to cast(), where the same composite leaves at frame 90. The
// default one costs one more frame: still there after 90 steps, gone after 91.
TEST(CompositeEffect, DefaultCallbackIsAShortDelayBeforeRemoval) {
    EffectStage stage(Art::None);
    BaseEffectManager* magic = EffectManager::getComboEffect(kComboIceBreak);
    ASSERT_TRUE(magic);
    stage.layer()->addChild(magic);
    magic->effectInCenter();
    stage.stepFrames(framesFor(1.5));
    EXPECT_EQ(stage.layer()->getChildrenCount(), 1u);
    stage.stepFrame();
    EXPECT_EQ(stage.layer()->getChildrenCount(), 0u);
}

}  // namespace
