/*
 * Keeps a ring of hidden labels and, for each call, restarts the next one as a rising, fading
 * "+amount". The labels are created once in init() and tagged 0 to 11, and next_ holds the tag to
 * use next.
 */
#include "TapGainLabels.h"

#include "GameConstants.h"
#include "NumberNotation.h"
#include "engine/actions/Action.h"
#include "engine/render/LabelBMFont.h"

bool TapGainLabels::init() {
    if (!Node::init()) return false;
    for (int i = 0; i < kMaxLabels; ++i) {
        auto* label = engine::LabelBMFont::create("", kMainFont);
        if (!label) return false;
        label->setScale(0.5f);
        label->setColor({255, 230, 90});
        label->setVisible(false);
        addChild(label, 0, i);
    }
    return true;
}

void TapGainLabels::show(engine::Vec2 at, const std::string& amount) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(next_));
    // After tag 11 the index returns to 0, the label started longest ago.
    next_ = (next_ + 1) % kMaxLabels;
    if (!label) return;
    // The label may still be rising from an earlier tap; its old actions would otherwise move,
    // fade and hide the new text.
    label->stopAllActions();
    label->setString("+" + number_notation::fitting(amount, kFullChars));
    label->setPosition(at);
    // The last fade left the opacity lowered, so it is restored before the label is shown.
    label->setOpacity(255);
    label->setVisible(true);
    label->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(kSeconds, {0, kRise}),
                                                       engine::FadeOut::create(kSeconds)),
                                 engine::Hide::create()));
}
