#include "TapGainLabels.h"

#include "GameConstants.h"
#include "NumberNotation.h"
#include "engine/actions/Action.h"
#include "engine/render/LabelBMFont.h"

namespace {

// A dark copy of the text a little down and right, so "+N" reads on grass
// and on sky alike.
constexpr engine::Vec2 kShadowOffset{1.5f, -1.5f};

engine::LabelBMFont* shadowOf(engine::Node* label) {
    return dynamic_cast<engine::LabelBMFont*>(label->getChildByTag(TapGainLabels::kShadowTag));
}

}  // namespace

bool TapGainLabels::init() {
    if (!Node::init()) return false;
    for (int i = 0; i < kMaxLabels; ++i) {
        auto* label = engine::LabelBMFont::create("", kMainFont);
        auto* shadow = engine::LabelBMFont::create("", kMainFont);
        if (!label || !shadow) return false;
        label->setScale(kScale);
        label->setColor({255, 230, 90});
        label->setCascadeOpacityEnabled(true);
        label->setVisible(false);
        shadow->setColor(engine::kBlack);
        shadow->setAnchorPoint({0, 0});
        shadow->setPosition(kShadowOffset);
        label->addChild(shadow, -1, kShadowTag);
        addChild(label, 0, i);
    }
    return true;
}

void TapGainLabels::show(engine::Vec2 at, const std::string& amount) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(next_));
    next_ = (next_ + 1) % kMaxLabels;
    if (!label) return;
    label->stopAllActions();
    const std::string text = "+" + number_notation::fitting(amount, kFullChars);
    label->setString(text);
    if (engine::LabelBMFont* shadow = shadowOf(label)) shadow->setString(text);
    label->setPosition(at);
    label->setOpacity(255);
    label->setVisible(true);
    label->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(kSeconds, {0, kRise}),
                                                       engine::FadeOut::create(kSeconds)),
                                 engine::Hide::create()));
}
