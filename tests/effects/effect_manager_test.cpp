// The effect factory: every id builds its effect, unknown ids report "enum invalid".
#include <gtest/gtest.h>

#include <vector>

#include "DrawRecorder.h"
#include "EffectFixture.h"
#include "HxEffect/EffectCrossFire.h"
#include "HxEffect/EffectDarkEye.h"
#include "HxEffect/EffectDarkThunders.h"
#include "HxEffect/EffectFenixBurn.h"
#include "HxEffect/EffectFireBurst.h"
#include "HxEffect/EffectIceBreak.h"
#include "HxEffect/EffectIceSwordBurn.h"
#include "HxEffect/EffectIcesBrokenFrozen.h"
#include "HxEffect/EffectManager.h"
#include "HxEffect/EffectMeteor.h"
#include "HxEffect/EffectMeteorsCircle.h"
#include "HxEffect/EffectSowardBurst.h"
#include "HxEffect/EffectSwordsRain.h"
#include "HxEffect/EffectTornado.h"
#include "HxEffect/SingleShotEffects.h"
#include "HxEffect/ThunderMagicEffects.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"

namespace {

using effects_test::Art;
using effects_test::EffectStage;

// Gives each type a plain function with the same signature, so the checks can stand in one table
// of function pointers. A null effect gives false, and a class derived from T also passes.
template <class T>
bool isA(BaseEffectManager* effect) {
    return dynamic_cast<T*>(effect) != nullptr;
}

// All three texts must stand in the same log line; spread over several lines they don't count. The
// path is matched as text, so moving or renaming the factory's source file changes the result, and
// the function name tells its two lookups apart.
bool loggedInvalid(EffectStage& stage, const char* function) {
    for (const std::string& line : stage.driver().logLines()) {
        if (line.find("enum invalid") != std::string::npos &&
            line.find("Classes/HxEffect/EffectManager") != std::string::npos &&
            line.find(function) != std::string::npos)
            return true;
    }
    return false;
}

TEST(EffectManager, EveryEffectIdBuildsItsCatalogueEffect) {
    EffectStage stage;
    for (const auto& row : effects_test::catalogue()) {
        // Rows with id -1 have no number to ask the factory for.
        if (row.id < 0) continue;
        SCOPED_TRACE(row.name);
        BaseEffect* effect = EffectManager::getBaseEffect(static_cast<Effects>(row.id));
        ASSERT_TRUE(effect);
        EXPECT_STREQ(effect->getResourceName(), row.name);
        EXPECT_EQ(effect->getFrameCount(), row.frames);
        EXPECT_FLOAT_EQ(effect->getSecondsPerFrame(), row.secondsPerFrame);
        // The play time is derived from the other two values: 11 frames of 0.05 s last 0.55 s.
        EXPECT_FLOAT_EQ(effect->getAnimationTime(), row.frames * row.secondsPerFrame);
        // As drawn, on its own and inside the batch composite effects use.
        engine::SpriteBatchNode* batch = effect->getSpriteBatchNode();
        ASSERT_TRUE(batch);
        // A second effect of the same id is needed because a node has one parent, and the first is
        // drawn directly in the layer.
        BaseEffect* batched = EffectManager::getBaseEffect(static_cast<Effects>(row.id));
        batch->addChild(batched);
        stage.layer()->addChild(effect);
        stage.layer()->addChild(batch);
        test::DrawRecorder drawn;
        // Draws without stepping the stage, and effect() was not called, so the effects are drawn
        // as they were created.
        engine::Director::getInstance().drawScene(drawn);
        // The order of the draws follows the order of adding: the single effect first, then the
        // batch, whose one child makes one draw. The size is asserted before the indexes are used.
        ASSERT_EQ(drawn.draws.size(), 2u);
        EXPECT_EQ(drawn.draws[0].mode, row.blend);
        EXPECT_EQ(drawn.draws[0].texture, effect->getTexture());
        // The batch's own mode wins over the effect's, so this is expected even for rows whose
        // `blend` is something else.
        EXPECT_EQ(drawn.draws[1].mode, engine::BlendMode::Additive) << "in a batch";
        EXPECT_EQ(drawn.draws[1].texture, batch->getTexture());
        // Empties the layer for the next row, which again counts exactly two draws.
        effect->removeFromParent();
        batch->removeFromParent();
    }
    EXPECT_FALSE(stage.driver().logged("enum invalid"));
}

TEST(EffectManager, EveryComboIdBuildsItsMagic) {
    EffectStage stage;
    // The position in this table is the combo id, so the order must follow the enum and a new id
    // needs its check at the same place.
    const std::vector<bool (*)(BaseEffectManager*)> expected = {
        &isA<EffectSingleFire>,       &isA<EffectSingleWind>,    &isA<EffectIceSwordBurn>,
        &isA<EffectSingleWater>,      &isA<EffectSingleIce>,     &isA<EffectSingleLightning>,
        &isA<EffectMeteor>,           &isA<EffectIceBreak>,      &isA<EffectCrossFire>,
        &isA<EffectTornado>,          &isA<EffectSowardBurst>,   &isA<EffectFireBurst>,
        &isA<EffectDarkEye>,          &isA<EffectMeteorsCircle>, &isA<EffectDarkThunderMagic>,
        &isA<EffectIcesBrokenFrozen>, &isA<EffectThunderMagic>,  &isA<EffectSwordsRain>,
        &isA<EffectDarkThunders>,     &isA<EffectFenixBurn>,
    };
    // Guards the index in the loop: an id added to the enum without an entry here stops the test
    // instead of reading past the end.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kComboEffectsCount));
    for (int id = 0; id < kComboEffectsCount; ++id) {
        SCOPED_TRACE(id);
        BaseEffectManager* magic = EffectManager::getComboEffect(static_cast<ComboEffects>(id));
        ASSERT_TRUE(magic);
        EXPECT_TRUE(expected[id](magic));
    }
}

TEST(EffectManager, UnknownIdsReportEnumInvalidAndGiveNull) {
    // Each id gets a new stage, so a line logged for an earlier id cannot satisfy the check for a
    // later one.
    for (int id : {39, -1, 1000}) {
        SCOPED_TRACE(id);
        EffectStage stage;
        EXPECT_EQ(EffectManager::getBaseEffect(static_cast<Effects>(id)), nullptr);
        EXPECT_TRUE(loggedInvalid(stage, "getBaseEffect"));
    }
    // 20 is the first number past the twenty combos of the table above, and -1 lies below the
    // first.
    for (int id : {20, -1}) {
        SCOPED_TRACE(id);
        EffectStage stage;
        EXPECT_EQ(EffectManager::getComboEffect(static_cast<ComboEffects>(id)), nullptr);
        EXPECT_TRUE(loggedInvalid(stage, "getComboEffect"));
    }
}

// The id is valid here, yet a sheet that can't be loaded ends in the same message and the same
// null as an unknown id. Callers can't tell the two apart by the result.
TEST(EffectManager, MissingSheetReportsEnumInvalidAndGivesNull) {
    EffectStage stage(Art::None);
    EXPECT_EQ(EffectManager::getBaseEffect(kEffectArm8), nullptr);
    EXPECT_TRUE(loggedInvalid(stage, "getBaseEffect"));
    EXPECT_TRUE(EffectManager::getComboEffect(kComboFenixBurn)) << "composites need no sheet";
}

TEST(EffectManager, SameIdTwiceGivesTwoEffectsThatPlayTogether) {
    EffectStage stage;
    BaseEffect* first = EffectManager::getBaseEffect(kEffectIceMedium);
    BaseEffect* second = EffectManager::getBaseEffect(kEffectIceMedium);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Both effects start in the same frame and use the default callback, so they must also end
    // together: two children after 24 steps, none after 25. An effect that disturbed the other
    // would change one of these counts.
    for (BaseEffect* e : {first, second}) {
        stage.layer()->addChild(e);
        e->setScale(0.7f);
        e->effect();
    }
    stage.stepFrames(effects_test::framesFor(0.4));
    EXPECT_EQ(stage.layer()->getChildrenCount(), 2u);
    stage.stepFrame();
    EXPECT_EQ(stage.layer()->getChildrenCount(), 0u);
}

}  // namespace
