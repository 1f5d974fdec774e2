// The catalogue of simple effects: one class per sheet, each fixing its
// resource base name, frame count, seconds per frame and blend mode.
//
// EffectX::create() builds one (null when its sheet is missing);
// EffectX::playTime() is the play time of a fresh instance, known without the
// sheet, so composite scripts keep their timing when art is missing.
#pragma once

#include "HxEffect/BaseEffect.h"
#include "engine/base/Ref.h"

// An aggregate filled by position, which is why the entries below list bare values. The blend mode
// comes last so that an entry can leave it out.
struct SimpleEffectSpec {
    const char* resourceName;
    int frameCount;
    float secondsPerFrame;
    // Additive drawing brightens what lies behind it, which suits glowing art; entries with dark
    // pictures ask for Normal instead.
    engine::BlendMode blend = engine::BlendMode::Additive;
};

// The subclass passes itself as Self, which lets this base read Self::kSpec without a virtual
// call. Self is still incomplete when the base is named, so kSpec may be used inside member bodies
// but not in the declarations of this class.
template <class Self>
class CatalogueEffect : public BaseEffect {
  public:
    static Self* create() { return engine::createAutoreleased<Self>(); }
    // Covers the catalogue speed only. A script that slows an instance with setSecondsPerFrame has
    // to multiply this by the same factor, as EffectSowardBurst does.
    static float playTime() {
        return static_cast<float>(Self::kSpec.frameCount) * Self::kSpec.secondsPerFrame;
    }

    bool init() override {
        // A failed base init stops here, before the blend mode is touched, and the false result
        // makes the creation fail.
        if (!BaseEffect::init()) return false;
        setBlendMode(Self::kSpec.blend);
        return true;
    }

  protected:
    // Protected, so the template serves only as a base; a subclass needs no constructor of its
    // own, since its implicit one calls this.
    CatalogueEffect()
        : BaseEffect(Self::kSpec.resourceName, Self::kSpec.frameCount,
                     Self::kSpec.secondsPerFrame) {}
};

// 11 x 0.05 = 0.55 seconds. The dark circle below has the same length, so both thunder magics
// bring in their bolt at the same moment.
class EffectMagicCircle final : public CatalogueEffect<EffectMagicCircle> {
  public:
    static constexpr SimpleEffectSpec kSpec{"magicCircle", 11, 0.05f};
};

// One of four entries drawn with Normal blending; the others are the dark circle, dark mokusei and
// dark thunder.
class EffectDarkChara final : public CatalogueEffect<EffectDarkChara> {
  public:
    static constexpr SimpleEffectSpec kSpec{"DarkChara", 4, 0.1f, engine::BlendMode::Normal};
};

class EffectDarkMagicCircle final : public CatalogueEffect<EffectDarkMagicCircle> {
  public:
    static constexpr SimpleEffectSpec kSpec{"darkMagicCircle", 11, 0.05f,
                                            engine::BlendMode::Normal};
};

// Lasts 0.35 seconds against 0.49 for EffectMokusei: both have 7 frames, but this one shows them
// faster.
class EffectDarkMokusei final : public CatalogueEffect<EffectDarkMokusei> {
  public:
    static constexpr SimpleEffectSpec kSpec{"darkmokusei", 7, 0.05f, engine::BlendMode::Normal};
};

// 8 x 0.07 = 0.56 seconds, the same timing as EffectThunder, from which it differs in sheet and
// blend mode.
class EffectDarkThunder final : public CatalogueEffect<EffectDarkThunder> {
  public:
    static constexpr SimpleEffectSpec kSpec{"darkthunder", 8, 0.07f, engine::BlendMode::Normal};
};

class EffectPurpleLight final : public CatalogueEffect<EffectPurpleLight> {
  public:
    static constexpr SimpleEffectSpec kSpec{"PurpleLight", 7, 0.08f};
};

// 27 x 0.05 = 1.35 seconds. EffectMeteor delays its strike by this time, so a change here moves
// the strike and lengthens the meteor circle too.
class EffectSlashFire final : public CatalogueEffect<EffectSlashFire> {
  public:
    static constexpr SimpleEffectSpec kSpec{"SlashFire", 27, 0.05f};
};

class EffectFenix final : public CatalogueEffect<EffectFenix> {
  public:
    static constexpr SimpleEffectSpec kSpec{"fenix", 17, 0.05f};
};

// 9 x 0.05 = 0.45 seconds at normal speed. EffectSowardBurst and EffectSwordsRain stretch it by
// 1.5 to 2.5.
class EffectSowrd final : public CatalogueEffect<EffectSowrd> {
  public:
    static constexpr SimpleEffectSpec kSpec{"sword", 9, 0.05f};
};

// The longest entry, at 30 x 0.05 = 1.5 seconds.
class EffectIce final : public CatalogueEffect<EffectIce> {
  public:
    static constexpr SimpleEffectSpec kSpec{"ice", 30, 0.05f};
};

class EffectFireJunior final : public CatalogueEffect<EffectFireJunior> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Fire_0", 10, 0.05f};
};

class EffectFireMedium final : public CatalogueEffect<EffectFireMedium> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Fire_1", 10, 0.05f};
};

// A higher grade does not mean a longer effect: this one takes 0.4 seconds, the two lower fire
// grades 0.5.
class EffectFireHigher final : public CatalogueEffect<EffectFireHigher> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Fire_2", 8, 0.05f};
};

class EffectBlastJunior final : public CatalogueEffect<EffectBlastJunior> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Blast_0", 8, 0.05f};
};

class EffectBlastMedium final : public CatalogueEffect<EffectBlastMedium> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Blast_1", 7, 0.05f};
};

class EffectBlastHigher final : public CatalogueEffect<EffectBlastHigher> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Blast_2", 10, 0.05f};
};

class EffectIceJunior final : public CatalogueEffect<EffectIceJunior> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Ice_0", 8, 0.05f};
};

class EffectIceMedium final : public CatalogueEffect<EffectIceMedium> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Ice_1", 8, 0.05f};
};

// Same frame count as the lower ice grades but slower, 0.6 seconds instead of 0.4.
class EffectIceHigher final : public CatalogueEffect<EffectIceHigher> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Ice_2", 8, 0.075f};
};

class EffectWaterJunior final : public CatalogueEffect<EffectWaterJunior> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Water_0", 8, 0.05f};
};

class EffectWaterMedium final : public CatalogueEffect<EffectWaterMedium> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Water_1", 15, 0.05f};
};

// 7 x 0.05 = 0.35 seconds, the shortest of the water grades. It is the closing splash of both
// sword combos, which wait for it at the end of their scripts.
class EffectWaterHigher final : public CatalogueEffect<EffectWaterHigher> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Water_2", 7, 0.05f};
};

class EffectWindJunior final : public CatalogueEffect<EffectWindJunior> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Wind_0", 8, 0.05f};
};

// The storm in EffectTornado ends exactly with its last gust because both are computed from this
// 0.4 seconds.
class EffectWindMedium final : public CatalogueEffect<EffectWindMedium> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Wind_1", 8, 0.05f};
};

class EffectWindHigher final : public CatalogueEffect<EffectWindHigher> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Wind_2", 15, 0.05f};
};

// Despite the name, the three graded dark effects keep the default Additive blending, unlike the
// dark entries near the top.
class EffectDarkJunior final : public CatalogueEffect<EffectDarkJunior> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Dark_0", 10, 0.05f};
};

class EffectDarkMedium final : public CatalogueEffect<EffectDarkMedium> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Dark_1", 8, 0.05f};
};

class EffectDarkHigher final : public CatalogueEffect<EffectDarkHigher> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Dark_2", 10, 0.05f};
};

class EffectLightningJunior final : public CatalogueEffect<EffectLightningJunior> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Lightning_0", 8, 0.05f};
};

// 0.35 seconds, the final wait in the scripts of EffectMeteor and EffectMeteorsCircle.
class EffectLightningMedium final : public CatalogueEffect<EffectLightningMedium> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Lightning_1", 7, 0.05f};
};

class EffectLightningHigher final : public CatalogueEffect<EffectLightningHigher> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Lightning_2", 15, 0.05f};
};

class Effect_Arm_1 final : public CatalogueEffect<Effect_Arm_1> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_1", 9, 0.05f};
};

class Effect_Arm_2 final : public CatalogueEffect<Effect_Arm_2> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_2", 5, 0.08f};
};

// 7 x 0.06 = 0.42 seconds; the other arm effects last 0.4 or 0.45.
class Effect_Arm_3 final : public CatalogueEffect<Effect_Arm_3> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_3", 7, 0.06f};
};

class Effect_Arm_4 final : public CatalogueEffect<Effect_Arm_4> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_4", 8, 0.05f};
};

class Effect_Arm_5 final : public CatalogueEffect<Effect_Arm_5> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_5", 9, 0.05f};
};

class Effect_Arm_6 final : public CatalogueEffect<Effect_Arm_6> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_6", 9, 0.05f};
};

class Effect_Arm_7 final : public CatalogueEffect<Effect_Arm_7> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_7", 5, 0.08f};
};

class Effect_Arm_8 final : public CatalogueEffect<Effect_Arm_8> {
  public:
    static constexpr SimpleEffectSpec kSpec{"Effect_Arm_8", 5, 0.08f};
};

// Built only inside composite effects.

class EffectThunder final : public CatalogueEffect<EffectThunder> {
  public:
    static constexpr SimpleEffectSpec kSpec{"thunder", 8, 0.07f};
};

// 10 x 0.12 = 1.2 seconds; EffectLightSmall has as many frames but takes 0.85.
class EffectLight final : public CatalogueEffect<EffectLight> {
  public:
    static constexpr SimpleEffectSpec kSpec{"light", 10, 0.12f};
};

class EffectMokusei final : public CatalogueEffect<EffectMokusei> {
  public:
    static constexpr SimpleEffectSpec kSpec{"mokusei", 7, 0.07f};
};

class EffectLightSmall final : public CatalogueEffect<EffectLightSmall> {
  public:
    static constexpr SimpleEffectSpec kSpec{"lightSmall", 10, 0.085f};
};
