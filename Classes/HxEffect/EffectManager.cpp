/*
 * Turns an effect number into a freshly built effect object. Two switches, one for simple effects
 * and one for combos, map an id to the create() of its class and yield null when no case matches.
 * Both getters pass the result through one shared check, which reports a null and then hands it
 * on, so a caller still has to test the pointer before adding or playing it. No state is kept
 * between calls, so two requests for the same id give two separate objects.
 */
#include "HxEffect/EffectManager.h"

#include "HxEffect/EffectCrossFire.h"
#include "HxEffect/EffectDarkEye.h"
#include "HxEffect/EffectDarkThunders.h"
#include "HxEffect/EffectFenixBurn.h"
#include "HxEffect/EffectFireBurst.h"
#include "HxEffect/EffectIceBreak.h"
#include "HxEffect/EffectIceSwordBurn.h"
#include "HxEffect/EffectIcesBrokenFrozen.h"
#include "HxEffect/EffectMeteor.h"
#include "HxEffect/EffectMeteorsCircle.h"
#include "HxEffect/EffectSowardBurst.h"
#include "HxEffect/EffectSwordsRain.h"
#include "HxEffect/EffectTornado.h"
#include "HxEffect/SimpleEffects.h"
#include "HxEffect/SingleShotEffects.h"
#include "HxEffect/ThunderMagicEffects.h"
#include "engine/base/Log.h"

namespace {

// The engine's assertion, placed in this file and the calling function.
template <class T>
T* checked(T* effect, const char* function, int line) {
    // For a simple effect a null means either an id without a class or a create() that failed, and
    // the same message covers both. The function name and line are passed in because __func__ and
    // __LINE__ written here would name this helper instead of the getter.
    if (!effect)
        engine::assertionFailed(function, "enum invalid", "Classes/HxEffect/EffectManager", line);
    return effect;
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// at an id added to the enum without a case here.
BaseEffect* makeBaseEffect(Effects id) {
    switch (id) {
        case kEffectMagicCircle:
            return EffectMagicCircle::create();
        case kEffectDarkChara:
            return EffectDarkChara::create();
        case kEffectDarkMagicCircle:
            return EffectDarkMagicCircle::create();
        case kEffectDarkMokusei:
            return EffectDarkMokusei::create();
        case kEffectDarkThunder:
            return EffectDarkThunder::create();
        case kEffectPurpleLight:
            return EffectPurpleLight::create();
        case kEffectSlashFire:
            return EffectSlashFire::create();
        case kEffectFenix:
            return EffectFenix::create();
        case kEffectSowrd:
            return EffectSowrd::create();
        case kEffectIce:
            return EffectIce::create();
        // Ids 10 to 30 are seven families of three, in the order Junior, Medium, Higher: Ice
        // starts at 16, so its Higher grade is 18. kEffectIce above is separate and has its own
        // sheet.
        case kEffectFireJunior:
            return EffectFireJunior::create();
        case kEffectFireMedium:
            return EffectFireMedium::create();
        case kEffectFireHigher:
            return EffectFireHigher::create();
        case kEffectBlastJunior:
            return EffectBlastJunior::create();
        case kEffectBlastMedium:
            return EffectBlastMedium::create();
        case kEffectBlastHigher:
            return EffectBlastHigher::create();
        case kEffectIceJunior:
            return EffectIceJunior::create();
        case kEffectIceMedium:
            return EffectIceMedium::create();
        case kEffectIceHigher:
            return EffectIceHigher::create();
        case kEffectWaterJunior:
            return EffectWaterJunior::create();
        case kEffectWaterMedium:
            return EffectWaterMedium::create();
        case kEffectWaterHigher:
            return EffectWaterHigher::create();
        case kEffectWindJunior:
            return EffectWindJunior::create();
        case kEffectWindMedium:
            return EffectWindMedium::create();
        case kEffectWindHigher:
            return EffectWindHigher::create();
        case kEffectDarkJunior:
            return EffectDarkJunior::create();
        case kEffectDarkMedium:
            return EffectDarkMedium::create();
        case kEffectDarkHigher:
            return EffectDarkHigher::create();
        case kEffectLightningJunior:
            return EffectLightningJunior::create();
        case kEffectLightningMedium:
            return EffectLightningMedium::create();
        case kEffectLightningHigher:
            return EffectLightningHigher::create();
        case kEffectArm1:
            return Effect_Arm_1::create();
        case kEffectArm2:
            return Effect_Arm_2::create();
        case kEffectArm3:
            return Effect_Arm_3::create();
        case kEffectArm4:
            return Effect_Arm_4::create();
        case kEffectArm5:
            return Effect_Arm_5::create();
        case kEffectArm6:
            return Effect_Arm_6::create();
        case kEffectArm7:
            return Effect_Arm_7::create();
        case kEffectArm8:
            return Effect_Arm_8::create();
        // The count is an enumerator too. Listing it keeps the switch complete, and it yields null
        // like an unknown id.
        case kEffectsCount:
            break;
    }
    // Also reached by a number outside the enum, such as static_cast<Effects>(50). The enum has
    // int as its fixed underlying type, so that cast is well defined and simply matches no case.
    return nullptr;
}

// A sheet missing inside a combo does not show up as null here: EffectMeteor, for instance, tests
// the pointer when it adds its slash and keeps its script running.
BaseEffectManager* makeComboEffect(ComboEffects id) {
    switch (id) {
        // The five Single combos differ in the grade they play: fire, water and lightning use the
        // Junior effect, wind the Medium and ice the Higher.
        case kComboSingleFire:
            return EffectSingleFire::create();
        case kComboSingleWind:
            return EffectSingleWind::create();
        case kComboIceSwordBurn:
            return EffectIceSwordBurn::create();
        case kComboSingleWater:
            return EffectSingleWater::create();
        case kComboSingleIce:
            return EffectSingleIce::create();
        case kComboSingleLightning:
            return EffectSingleLightning::create();
        case kComboMeteor:
            return EffectMeteor::create();
        case kComboIceBreak:
            return EffectIceBreak::create();
        case kComboCrossFire:
            return EffectCrossFire::create();
        case kComboTornado:
            return EffectTornado::create();
        case kComboSowardBurst:
            return EffectSowardBurst::create();
        case kComboFireBurst:
            return EffectFireBurst::create();
        case kComboDarkEye:
            return EffectDarkEye::create();
        case kComboMeteorsCircle:
            return EffectMeteorsCircle::create();
        // One of the two ThunderMagicScript versions. kComboDarkThunders below is a different
        // class, and kEffectDarkThunder is just the simple bolt used in this one.
        case kComboDarkThunderMagic:
            return EffectDarkThunderMagic::create();
        case kComboIcesBrokenFrozen:
            return EffectIcesBrokenFrozen::create();
        case kComboThunderMagic:
            return EffectThunderMagic::create();
        case kComboSwordsRain:
            return EffectSwordsRain::create();
        case kComboDarkThunders:
            return EffectDarkThunders::create();
        case kComboFenixBurn:
            return EffectFenixBurn::create();
        case kComboEffectsCount:
            break;
    }
    return nullptr;
}

}  // namespace

// __func__ and __LINE__ are expanded here, so the report names this getter.
BaseEffect* EffectManager::getBaseEffect(Effects id) {
    return checked(makeBaseEffect(id), __func__, __LINE__);
}

BaseEffectManager* EffectManager::getComboEffect(ComboEffects id) {
    return checked(makeComboEffect(id), __func__, __LINE__);
}
