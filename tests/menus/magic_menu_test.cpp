// The magic menu: which cells open, the description of a locked and an
// equipped magic, unlocking with too few and with enough jewels.
#include <algorithm>

#include "DataKeeper.h"
#include "Geometry.h"
#include "LabelOnBtn.h"
#include "MagicBtn.h"
#include "MagicLayer.h"
#include "MenuBtn.h"
#include "MenusFixture.h"
#include "ScaleLabelBMFont.h"
#include "SettingLayer.h"
#include "engine/render/Image.h"
#include "engine/ui/Menu.h"

namespace {

// Drives the magic menu by taps from the settings grid and checks both the labels on screen and
// the state kept by DataKeeper. Tests that spend jewels set them before openMagic(), which fills
// the magic pointer that the cell and description helpers search through, so those helpers need it
// first. Control then runs from the grid to a description, to an alert settled by answer(), and
// back through the close button. Jewels, unlock level and equipped magic are compared at the end
// of that path.
class MagicMenuTest : public MenusTest {
  protected:
    MagicLayer* openMagic() {
        showSettings();
        tap(gridItem(SettingLayer::kTagMagicBtn));
        magic = screen<MagicLayer>();
        return magic;
    }
    // Searches by id instead of child position and passes over children that are not a MagicBtn.
    // It looks afresh on each call, so it still finds the right cell after the grid is rebuilt; a
    // missing grid or id gives null.
    MagicBtn* cell(int id) const {
        engine::Node* grid = child(magic, MagicLayer::kTagGridMenu);
        if (!grid) return nullptr;
        for (engine::Node* node : grid->getChildren())
            if (auto* c = dynamic_cast<MagicBtn*>(node); c && c->getId() == id) return c;
        return nullptr;
    }
    engine::Node* description() const { return child(magic, MagicLayer::kTagDescription); }
    LabelOnBtn* descriptionButton() const {
        engine::Node* menu = child(description(), MagicLayer::kTagDescriptionMenu);
        return dynamic_cast<LabelOnBtn*>(child(menu, MagicLayer::kTagItem));
    }
    bool gridEnabled() const {
        return static_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu))->isEnabled();
    }
    MagicLayer* magic = nullptr;
};

TEST_F(MagicMenuTest, OnlyUnlockedMagicsAndTheNextOneOpen) {
    ASSERT_NE(openMagic(), nullptr);
    saveScreen("magic_grid");
    EXPECT_EQ(tracked("ContentView").back(), "View_MagicLayer");
    for (int id = 0; id < MagicLayer::kMagicCount; ++id) {
        ASSERT_NE(cell(id), nullptr) << id;
        // The unlock level starts at 0, so magic 0 and the next one, 1, are enabled, while 2 and
        // up are not.
        EXPECT_EQ(cell(id)->isEnabled(), id <= 1) << "magic " << id;
    }
    EXPECT_GT(cell(0)->getPosition().y, cell(4)->getPosition().y) << "magic 0 at the top";
    EXPECT_LT(cell(0)->getPosition().x, cell(1)->getPosition().x);
    tap(cell(2));
    // getIsChoice() is true while the grid is showing and false while a description is, so true
    // here means the tap did nothing.
    EXPECT_TRUE(magic->getIsChoice()) << "a not-ready cell does not open";
}

TEST_F(MagicMenuTest, IconsStandOutOnTheLightCellsAndStayInside) {
    ASSERT_NE(openMagic(), nullptr);
    driver->stepFrames(1);
    const engine::Image frame = driver->render();
    for (int id = 0; id < MagicLayer::kMagicCount; ++id) {
        engine::Node* icon = child(cell(id), MagicBtn::kTagIcon);
        ASSERT_NE(icon, nullptr) << id;
        const engine::Rect box = test::worldBox(icon);
        EXPECT_TRUE(test::inside(box, test::worldBox(cell(id)))) << id;
        // Share of the icon's pixels clearly darker than the cell around it.
        int dark = 0, all = 0;
        // The box is in points and the frame has two pixels per point: an edge from 10 to 30
        // points covers pixels 20 to 59.
        for (int y = int(box.minY() * 2); y < int(box.maxY() * 2); ++y)
            for (int x = int(box.minX() * 2); x < int(box.maxX() * 2); ++x) {
                // The box counts y upwards and the image counts rows from the top, so the row is
                // flipped: in a frame 100 pixels high, y 0 reads row 99.
                const engine::Color4B p = frame.pixelAt(x, frame.height() - 1 - y);
                // A weighted brightness whose weights add up to 10, so it stays within 0 to 255.
                // Pure red gives 255 * 3 / 10 = 76 and counts as dark; white gives 255 and does
                // not.
                dark += (p.r * 3 + p.g * 6 + p.b) / 10 < 110;
                ++all;
            }
        // More than a fifth must be dark: of 400 pixels, 80 fail and 81 pass. An empty box fails
        // too, since 0 is not greater than 0.
        EXPECT_GT(dark * 5, all) << "magic " << id << " fades into its cell";
    }
}

TEST_F(MagicMenuTest, ProfitTextFollowsTheMultiplier) {
    ASSERT_NE(openMagic(), nullptr);
    const std::pair<int, const char*> profits[] = {
        {0, "Gold x1"}, {1, "Gold x2"}, {19, "Gold x38"}};
    for (const auto& [id, text] : profits) {
        // Called directly because the cell of magic 19 is locked and a tap could not open its
        // description.
        magic->installDescription(id);
        std::vector<std::string> texts = labelTexts(description());
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << "magic " << id;
    }
    magic->installDescription(0);
    std::vector<std::string> texts = labelTexts(description());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Equipped"), texts.end());
    EXPECT_EQ(descriptionButton()->getlbl()->getString(), "Equip");
    descriptionButton()->activate();
    EXPECT_EQ(DataKeeper::getInstance()->getMagic(), 0)
        << "equipping the equipped one changes nothing";
}

TEST_F(MagicMenuTest, NineJewelsAreTooFewForMagicOne) {
    DataKeeper::getInstance()->setJewel(9);
    ASSERT_NE(openMagic(), nullptr);
    tap(cell(1));
    ASSERT_FALSE(magic->getIsChoice());
    EXPECT_EQ(labelTexts(description()),
              (std::vector<std::string>{"Wind Cutter", "Gold x2", "Jewels 10"}));
    EXPECT_EQ(descriptionButton()->getlbl()->getString(), "Unlock");
    saveScreen("magic_description_locked");

    tap(descriptionButton());
    EXPECT_EQ(alertText(magic), "Not enough jewels.");
    auto* buttons =
        static_cast<engine::Menu*>(child(description(), MagicLayer::kTagDescriptionMenu));
    EXPECT_FALSE(buttons->isEnabled()) << "locked while the alert is up";
    answer(true);
    EXPECT_TRUE(buttons->isEnabled());
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 9);
    EXPECT_EQ(DataKeeper::getInstance()->getMagicUnlock(), 0);
}

TEST_F(MagicMenuTest, CancellingTheUnlockChangesNothing) {
    // Exactly the price: an unlock that went through would leave 0, so finding 10 afterwards shows
    // that nothing was spent.
    DataKeeper::getInstance()->setJewel(10);
    ASSERT_NE(openMagic(), nullptr);
    tap(cell(1));
    tap(descriptionButton());
    EXPECT_EQ(alertText(magic), "Use jewels to unlock this magic?");
    answer(false);
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 10);
    EXPECT_EQ(DataKeeper::getInstance()->getMagicUnlock(), 0);
    EXPECT_EQ(descriptionButton()->getlbl()->getString(), "Unlock");
}

TEST_F(MagicMenuTest, TenJewelsUnlockAndEquipMagicOne) {
    DataKeeper::getInstance()->setJewel(10);
    ASSERT_NE(openMagic(), nullptr);
    tap(cell(1));
    tap(descriptionButton());
    // Drops the sounds of the taps so far, so the count below covers the answer alone.
    driver->audio().clearEvents();
    answer(true);

    DataKeeper* keeper = DataKeeper::getInstance();
    EXPECT_EQ(keeper->getJewel(), 0);
    EXPECT_EQ(keeper->getMagicUnlock(), 1);
    EXPECT_EQ(keeper->getMagic(), 1);
    EXPECT_EQ(driver->audio().count("playEffect System_Alert.wav"), 1u);
    EXPECT_EQ(tracked("Event"), std::vector<std::string>{"MagicUnlock_1"});
    std::vector<std::string> texts = labelTexts(description());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Equipped"), texts.end());
    EXPECT_EQ(descriptionButton()->getlbl()->getString(), "Equip");
    saveScreen("magic_description_equipped");

    EXPECT_EQ(labelText(gridItem(SettingLayer::kTagJewelBtn), MenuBtn::kTagCaption), "0 jewels")
        << "the settings grid was rebuilt";
    // gridEnabled() fetches the grid again, so this reads the rebuilt menu and not the one that
    // was locked when the screen opened.
    EXPECT_FALSE(gridEnabled()) << "and stays locked under the magic menu";

    tap(firstChild(child(magic, MagicLayer::kTagCloseMenu)));
    ASSERT_TRUE(magic->getIsChoice()) << "close in the description goes back to the grid";
    // With the unlock level now 1, the enabled cells reach one further, to id 2.
    EXPECT_TRUE(cell(2)->isEnabled()) << "the next magic is now open";
    EXPECT_FALSE(cell(3)->isEnabled());
    tap(firstChild(child(magic, MagicLayer::kTagCloseMenu)));
    EXPECT_EQ(screen<MagicLayer>(), nullptr);
    EXPECT_TRUE(gridEnabled());
    EXPECT_EQ(labelText(gridItem(SettingLayer::kTagMagicBtn), MenuBtn::kTagCaption), "Magic");
}

}  // namespace
