// The effect factory: simple effects and magic attacks by number.
//
// Every call builds a new, initialised, autoreleased effect; the caller adds
// it to a parent and plays it. The ComboEffects ids are the magic ids.
//
//     BaseEffect* circle = EffectManager::getBaseEffect(kEffectMagicCircle);
//     BaseEffectManager* magic = EffectManager::getComboEffect(
//         static_cast<ComboEffects>(DataKeeper::getInstance()->getMagic()));
//
// An unknown id, or a simple effect whose sheet is missing, logs the
// assertion "enum invalid" and gives null.
#pragma once

#include "HxEffect/BaseEffect.h"
#include "HxEffect/BaseEffectManager.h"

enum Effects : int {
    kEffectMagicCircle = 0,
    kEffectDarkChara = 1,
    kEffectDarkMagicCircle = 2,
    kEffectDarkMokusei = 3,
    kEffectDarkThunder = 4,
    kEffectPurpleLight = 5,
    kEffectSlashFire = 6,
    kEffectFenix = 7,
    kEffectSowrd = 8,
    kEffectIce = 9,
    kEffectFireJunior = 10,
    kEffectFireMedium = 11,
    kEffectFireHigher = 12,
    kEffectBlastJunior = 13,
    kEffectBlastMedium = 14,
    kEffectBlastHigher = 15,
    kEffectIceJunior = 16,
    kEffectIceMedium = 17,
    kEffectIceHigher = 18,
    kEffectWaterJunior = 19,
    kEffectWaterMedium = 20,
    kEffectWaterHigher = 21,
    kEffectWindJunior = 22,
    kEffectWindMedium = 23,
    kEffectWindHigher = 24,
    kEffectDarkJunior = 25,
    kEffectDarkMedium = 26,
    kEffectDarkHigher = 27,
    kEffectLightningJunior = 28,
    kEffectLightningMedium = 29,
    kEffectLightningHigher = 30,
    kEffectArm1 = 31,
    kEffectArm2 = 32,
    kEffectArm3 = 33,
    kEffectArm4 = 34,
    kEffectArm5 = 35,
    kEffectArm6 = 36,
    kEffectArm7 = 37,
    kEffectArm8 = 38,
    kEffectsCount = 39,
};

enum ComboEffects : int {
    kComboSingleFire = 0,
    kComboSingleWind = 1,
    kComboIceSwordBurn = 2,
    kComboSingleWater = 3,
    kComboSingleIce = 4,
    kComboSingleLightning = 5,
    kComboMeteor = 6,
    kComboIceBreak = 7,
    kComboCrossFire = 8,
    kComboTornado = 9,
    kComboSowardBurst = 10,
    kComboFireBurst = 11,
    kComboDarkEye = 12,
    kComboMeteorsCircle = 13,
    kComboDarkThunderMagic = 14,
    kComboIcesBrokenFrozen = 15,
    kComboThunderMagic = 16,
    kComboSwordsRain = 17,
    kComboDarkThunders = 18,
    kComboFenixBurn = 19,
    kComboEffectsCount = 20,
};

class EffectManager {
  public:
    static BaseEffect* getBaseEffect(Effects id);
    static BaseEffectManager* getComboEffect(ComboEffects id);
};
