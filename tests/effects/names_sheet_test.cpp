// The contact sheets of what the names promise, drawn from the generated
// pack by the game's own code: every magic's name beside frames of its
// effect, every boss's name and title beside its picture (written to
// build/<dir>/screens/magic_sheet.png and boss_sheet.png). A magic whose name
// names an element (fire, ice, thunder, dark, wind) must light its frames in
// that element's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "HxEffect/EffectManager.h"
#include "LocalizedString.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelFit.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"

namespace effects_test {
namespace {

constexpr engine::Color4B kBackground{40, 40, 56, 255};
constexpr int kFramesPerMagic = 6;
constexpr int kCell = 160;  // pixels of one frame on the sheet
constexpr int kNameWidth = 360;

// The `sw` x `sh` part of `from` at (x, y) (pixels, origin top-left) scaled
// to `w` x `h`, nearest.
engine::Image crop(const engine::Image& from, int x, int y, int sw, int sh, int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const engine::Color4B c = from.pixelAt(x + i * sw / w, y + j * sh / h);
            std::uint8_t* p = &rgba[(static_cast<size_t>(j) * w + i) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return engine::Image(w, h, std::move(rgba));
}

void paste(engine::Image& onto, const engine::Image& part, int x, int y) {
    for (int j = 0; j < part.height(); ++j)
        for (int i = 0; i < part.width(); ++i) {
            const engine::Color4B c = part.pixelAt(i, j);
            std::uint8_t* p =
                &onto.pixels()[(static_cast<size_t>(y + j) * onto.width() + x + i) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
}

// The summed colour of every pixel that differs from the background.
struct Light {
    double r = 0, g = 0, b = 0;
    long pixels = 0;
    void add(const engine::Image& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const engine::Color4B c = image.pixelAt(x, y);
                if (std::abs(c.r - kBackground.r) + std::abs(c.g - kBackground.g) +
                        std::abs(c.b - kBackground.b) <
                    60)
                    continue;
                r += c.r, g += c.g, b += c.b, ++pixels;
            }
    }
};

enum class Element { None, Fire, Cold, Thunder, Dark, Wind };

Element elementOf(const std::string& name) {
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("Dark") || has("Abyss")) return Element::Dark;
    if (has("Thunder") || has("Bolt")) return Element::Thunder;
    const bool fire = has("Fire") || has("Blast") || has("Meteor") || has("Phoenix");
    const bool cold = has("Ice") || has("Water") || has("Zero");
    if (fire != cold) return fire ? Element::Fire : Element::Cold;  // "Ice Blast" is both
    if (has("Wind") || has("Cyclone")) return Element::Wind;
    return Element::None;
}

bool looksLike(Element element, const Light& l) {
    switch (element) {
        case Element::Fire:
            return l.r > l.b * 1.15;
        case Element::Cold:
            return l.b > l.r * 1.1;
        case Element::Thunder:
            return (l.r + l.g) * 0.5 > l.b * 0.9;  // yellow bolts, often on a pale circle
        case Element::Dark:
            return (l.r + l.b) * 0.5 > l.g * 1.1;
        case Element::Wind:
            return l.g > l.r && l.g >= l.b * 0.9;
        case Element::None:
            return true;
    }
    return true;
}

engine::LayerColor* backdrop(engine::Layer* layer) {
    auto* back = engine::LayerColor::create(kBackground);
    layer->addChild(back, -1);
    return back;
}

engine::Node* nameLabel(engine::Node* parent, const std::string& text, const engine::Rect& box) {
    auto* label = engine::LabelBMFont::create(text, kMainFont);
    engine::fitLabel(*label, box, {1.f, 0.7f, kSmallFont});
    parent->addChild(label, 5);
    return label;
}

void saveSheet(const engine::Image& sheet, const std::string& name) {
    std::filesystem::create_directories(GRAZ_SCREENS_DIR);
    EXPECT_TRUE(sheet.save(std::string(GRAZ_SCREENS_DIR) + "/" + name));
}

// The simple effects a magic's script plays, in the order they appear.
std::vector<const BaseEffect*> effectsOf(EffectStage& stage, int id) {
    const size_t before = stage.sightings().size();
    BaseEffectManager* magic = EffectManager::getComboEffect(static_cast<ComboEffects>(id));
    if (!magic) return {};
    engine::RefPtr<BaseEffectManager> kept(magic);  // it removes itself when done
    stage.layer()->addChild(magic, 1);
    magic->effectInPosition({160, 284});
    for (int frame = 0; frame < 400 && magic->getParent(); ++frame) stage.stepFrame();
    if (magic->getParent()) magic->removeFromParent();
    std::vector<const BaseEffect*> effects;
    for (size_t i = before; i < stage.sightings().size(); ++i) {
        auto* effect = dynamic_cast<const BaseEffect*>(stage.sightings()[i].node.get());
        if (!effect) continue;
        const std::string name = effect->getResourceName();
        if (std::none_of(effects.begin(), effects.end(),
                         [&](const BaseEffect* e) { return name == e->getResourceName(); }))
            effects.push_back(effect);
    }
    return effects;
}

// One screen per magic: its name on top, then a row of four frames (first to
// last) of each simple effect its script plays, in the effect's own blending.
TEST(NamesSheet, EveryMagicsEffectShowsWhatItsNameSays) {
    EffectStage stage(Art::Generated);
    backdrop(stage.layer());
    constexpr int kMagics = 20, kAcross = 5, kScreenW = 320, kScreenH = 568;
    engine::Image sheet =
        engine::Image::filled(kAcross * kScreenW, kMagics / kAcross * kScreenH, kBackground);
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (int id = 0; id < kMagics; ++id) {
        const std::string name = LocalizedString(("EFFECT_NAME_" + std::to_string(id)).c_str());
        const std::vector<const BaseEffect*> effects = effectsOf(stage, id);
        ASSERT_FALSE(effects.empty()) << name << " plays no effect";
        auto* row = engine::Node::create();
        stage.layer()->addChild(row, 2);
        nameLabel(row, name, {0, 520, 320, 44});
        for (size_t e = 0; e < effects.size() && e < 6; ++e) {
            const std::string base = effects[e]->getResourceName();
            int count = 0;
            while (count < 60 &&
                   frames.getSpriteFrameByName(base + "_" + std::to_string(count) + ".png"))
                ++count;
            ASSERT_GT(count, 0) << base;
            for (int k = 0; k < 4; ++k) {
                const int index = k * (count - 1) / 3;
                auto* sprite = engine::Sprite::createWithSpriteFrameName(
                    base + "_" + std::to_string(index) + ".png");
                ASSERT_NE(sprite, nullptr) << base;
                const engine::Size size = sprite->getContentSize();
                sprite->setScale(76.f / std::max(size.width, size.height));
                sprite->setBlendMode(effects[e]->getBlendMode());
                sprite->setPosition(42.f + 78.f * k, 470.f - 84.f * static_cast<float>(e));
                row->addChild(sprite);
            }
        }
        stage.stepFrame();
        const engine::Image screen = stage.driver().render();
        Light light;
        light.add(crop(screen, 0, 100, 640, 1036, 320, 518));
        EXPECT_GT(light.pixels, 500) << name << " draws nearly nothing";
        EXPECT_TRUE(looksLike(elementOf(name), light))
            << name << " is drawn in r " << light.r / light.pixels << " g "
            << light.g / light.pixels << " b " << light.b / light.pixels;
        paste(sheet, crop(screen, 0, 0, 640, 1136, kScreenW, kScreenH), id % kAcross * kScreenW,
              id / kAcross * kScreenH);
        row->removeFromParent();
    }
    saveSheet(sheet, "magic_sheet.png");
}

TEST(NamesSheet, EveryBossBesideItsNameAndTitle) {
    EffectStage stage(Art::Generated);
    backdrop(stage.layer());
    const auto names = GameUtility::createArrayForCsv("BossMaster.csv");
    const auto titles = GameUtility::createArrayForCsv("BossTitle.csv");
    ASSERT_EQ(names.size(), titles.size());
    // Four columns of five, 80 x 110 points each, on one screen.
    for (size_t i = 0; i < names.size() && i < 20; ++i) {
        const float x = 80.f * static_cast<float>(i % 4), top = 568.f - 110.f * (i / 4 % 5);
        auto* picture = engine::Sprite::create("Boss_" + std::to_string(i + 1) + ".png");
        ASSERT_NE(picture, nullptr) << i + 1;
        picture->setScale(70.f / picture->getContentSize().width);
        picture->setPosition(x + 40.f, top - 40.f);
        stage.layer()->addChild(picture, 1);
        nameLabel(stage.layer(), names[i].size() > 1 ? names[i][1] : "?",
                  {x + 2, top - 92, 76, 16});
        nameLabel(stage.layer(), titles[i].size() > 1 ? titles[i][1] : "?",
                  {x + 2, top - 108, 76, 14});
    }
    stage.stepFrames(1);
    saveSheet(stage.driver().render(), "boss_sheet.png");
}

}  // namespace
}  // namespace effects_test
