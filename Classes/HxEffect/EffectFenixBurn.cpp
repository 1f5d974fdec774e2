/*
 * Raises the phoenix, then launches slashes at short intervals and follows each with a lightning
 * strike near the same place. Slashes and strikes go into two batch nodes made before the script
 * starts, and the position travels from animation2() to animation3() by value.
 */
#include "HxEffect/EffectFenixBurn.h"

#include "HxEffect/RandomOffset.h"
#include "HxEffect/SimpleEffects.h"

engine::Action* EffectFenixBurn::effectDefinition() {
    slashBatch_ = addBatchNodeOf<EffectSlashFire>();
    lightningBatch_ = addBatchNodeOf<EffectLightningMedium>();
    // The slashes begin 0.2 s before the phoenix ends. The last one starts 25 x 0.05 = 1.25 s
    // later, and its strike follows after one slash play time, so the extra 2 s leave 0.75 s to
    // spare.
    return scriptOf({call([this] { animation1(); }), wait(EffectFenix::playTime() - 0.2f),
                     call([this] { animation2(); }), wait(EffectSlashFire::playTime()),
                     wait(EffectLightningMedium::playTime() + 2.f)});
}

void EffectFenixBurn::animation1() {
    playSound("Effect_Fenix_0.wav");
    if (auto* fenix = addEffect<EffectFenix>()) {
        fenix->setScale(4.f);
        fenix->effectInPosition({0, fenix->getContentSize().height});
    }
}

void EffectFenixBurn::animation2() {
    playSound("Effect_Slash_0.wav");
    // The old value is tested, so 25 down to 0 give 26 slashes.
    if (counter_-- < 0) return;
    engine::Vec2 offset = randomEffectOffset();
    EffectSlashFire* slash = addEffect<EffectSlashFire>(slashBatch_);
    engine::Size size = slash ? slash->getContentSize() : engine::Size();
    engine::Vec2 at{offset.x + size.width * 0.5f, offset.y + size.height * 0.5f};
    if (slash) {
        slash->setScale(1.5f);
        slash->effectInPosition(at);
    }
    // Timed here rather than as the slash's callback, so the strike comes
    // even when the slash's sheet is missing.
    runLater(EffectSlashFire::playTime(), [this, at, size] { animation3(at, size); });
    runLater(interval_, [this] { animation2(); });
}

void EffectFenixBurn::animation3(engine::Vec2 slashPosition, engine::Size slashSize) {
    playSound("Effect_Blast_1.wav");
    if (auto* strike = addEffect<EffectLightningMedium>(lightningBatch_)) {
        // Undoes the half-size shift of the slash: x returns to the random offset, and y ends a
        // quarter of the slash's height above it.
        strike->effectInPosition(
            {slashPosition.x - slashSize.width * 0.5f, slashPosition.y - slashSize.height * 0.25f});
    }
}
