/*
 * Plays a slash and then a lightning strike. The script's two waits reserve 1.35 + 0.35 = 1.7
 * seconds, while a timer started in the first stage sets off the second.
 */
#include "HxEffect/EffectMeteor.h"

#include "HxEffect/SimpleEffects.h"

engine::Action* EffectMeteor::effectDefinition() {
    return scriptOf({call([this] { animation1(); }), wait(EffectSlashFire::playTime()),
                     wait(EffectLightningMedium::playTime())});
}

void EffectMeteor::animation1() {
    playSound("Effect_Slash_0.wav");
    EffectSlashFire* slash = addEffect<EffectSlashFire>();
    engine::Size size = slash ? slash->getContentSize() : engine::Size();
    engine::Vec2 at{size.width * 0.5f, size.height * 0.5f};
    if (slash) {
        slash->setScale(1.5f);
        slash->effectInPosition(at);
    }
    // Timed here rather than as the slash's callback, so the strike comes
    // even when the slash's sheet is missing.
    runLater(EffectSlashFire::playTime(), [this, at, size] { animation2(at, size); });
}

void EffectMeteor::animation2(engine::Vec2 slashPosition, engine::Size slashSize) {
    playSound("Effect_Blast_1.wav");
    // The x offsets cancel out: a slash of 100 by 80 stood at (50, 40), so the strike lands at (0,
    // 20).
    if (auto* strike = addEffect<EffectLightningMedium>()) {
        strike->effectInPosition(
            {slashPosition.x - slashSize.width * 0.5f, slashPosition.y - slashSize.height * 0.25f});
    }
}
