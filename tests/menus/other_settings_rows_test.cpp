// Our two rows of the other-settings screen: the number notation and the
// welcome-back note, each a stored user setting shown on its row.
#include "AwayBanner.h"
#include "MenusFixture.h"
#include "NumberNotation.h"
#include "SettingBtn.h"
#include "SettingLayer.h"
#include "SettingOtherLayer.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"

namespace {

// Checks the rows of the other-settings screen: that a tap changes both the stored setting and the
// row's text, and that the rows fit their panel. openOther() goes through the settings grid, and
// row() then finds a row by its tag inside the screen's menu. A screen can be replaced within a
// test by removing it from settings; the grid must then be unlocked before another tap on it can
// open a new one.
class OtherSettingsRowsTest : public MenusTest {
  protected:
    SettingOtherLayer* openOther() {
        showSettings();
        tap(gridItem(SettingLayer::kTagOtherBtn));
        return screen<SettingOtherLayer>();
    }
    static engine::Node* row(SettingOtherLayer* other, int tag) {
        return child(child(other, SettingOtherLayer::kTagMenu), tag);
    }
    // ASSERT_* needs a function returning void, and a failure leaves only this helper, so the
    // calling test carries on after it.
    static void expectRowsInPanel(SettingOtherLayer* other, std::size_t expected) {
        ASSERT_NE(other, nullptr);
        engine::Node* panel = child(other, SettingOtherLayer::kTagPanel);
        ASSERT_NE(panel, nullptr);
        const engine::Rect area = panel->getBoundingBox();
        std::vector<engine::Rect> rows;
        for (engine::Node* item : child(other, SettingOtherLayer::kTagMenu)->getChildren()) {
            // Hidden items are neither measured nor counted, so the expected number means visible
            // rows.
            if (!item->isVisible()) continue;
            const engine::Rect box = item->getBoundingBox();
            EXPECT_GE(box.minY(), area.minY()) << "row " << item->getTag();
            EXPECT_LE(box.maxY(), area.maxY()) << "row " << item->getTag();
            // Each row is held against the rows before it, which covers every pair once. Half a
            // point of overlap is allowed: a bottom edge at 99.6 passes over a top edge at 100,
            // one at 99.4 does not. The loop variable hides the parameter of the same name.
            for (const engine::Rect& other : rows)
                EXPECT_TRUE(box.minY() >= other.maxY() - 0.5f || box.maxY() <= other.minY() + 0.5f)
                    << "row " << item->getTag() << " overlaps another";
            rows.push_back(box);
        }
        EXPECT_EQ(rows.size(), expected);
    }
};

TEST_F(OtherSettingsRowsTest, NotationRowCyclesAndIsStored) {
    SettingOtherLayer* other = openOther();
    ASSERT_NE(other, nullptr);
    engine::Node* notation = row(other, SettingOtherLayer::kTagNotationBtn);
    EXPECT_EQ(labelText(notation, SettingBtn::kTagLabel), "Numbers: Auto");
    const std::pair<NumberNotation, const char*> steps[] = {
        {NumberNotation::Full, "Numbers: 1,234,567"},
        {NumberNotation::Short, "Numbers: 1.23M"},
        {NumberNotation::Scientific, "Numbers: 1.23e6"},
        {NumberNotation::Auto, "Numbers: Auto"},
    };
    // The order of the table is the order of the cycle, one step per tap. The start is Auto and
    // the last entry is Auto again, so the fourth tap proves the wrap-around.
    for (const auto& [stored, text] : steps) {
        tap(notation);
        EXPECT_EQ(number_notation::stored(), stored);
        EXPECT_EQ(labelText(notation, SettingBtn::kTagLabel), text);
    }
    // Stored without touching the row, so the text read below can only come from a screen built
    // afterwards.
    number_notation::store(NumberNotation::Short);
    settings->removeChildByTag(SettingLayer::kTagScreen);
    // Opening the screen locked the grid, and removing it by tag does not go through its own way
    // back; without this the next tap would open nothing.
    settings->setControll(true);
    tap(gridItem(SettingLayer::kTagOtherBtn));
    EXPECT_EQ(labelText(row(screen<SettingOtherLayer>(), SettingOtherLayer::kTagNotationBtn),
                        SettingBtn::kTagLabel),
              "Numbers: 1.23M")
        << "a new screen shows the stored choice";
}

TEST_F(OtherSettingsRowsTest, WelcomeBackRowSwitchesTheNote) {
    SettingOtherLayer* other = openOther();
    ASSERT_NE(other, nullptr);
    engine::Node* away = row(other, SettingOtherLayer::kTagAwayBtn);
    EXPECT_EQ(labelText(away, SettingBtn::kTagLabel), "Welcome-back note: On");
    // The row pointer is kept across both taps, so the row has to change its text in place.
    tap(away);
    EXPECT_FALSE(AwayBanner::isOn());
    EXPECT_EQ(labelText(away, SettingBtn::kTagLabel), "Welcome-back note: Off");
    tap(away);
    EXPECT_TRUE(AwayBanner::isOn());
}

TEST_F(OtherSettingsRowsTest, EveryRowFitsThePanelWithoutOverlap) {
    expectRowsInPanel(openOther(), 9u);  // effect, five links, our two rows, back
    saveScreen("other_settings_rows");
    // With the LINE row (Japanese on an iPhone) ten rows share the panel.
    settings->removeChildByTag(SettingLayer::kTagScreen);
    // Platform and language are set before create(), so that the rows are built under them.
    engine::Device::setTargetPlatform(engine::Platform::IPhone);
    engine::Device::setCurrentLanguage(engine::LanguageType::Japanese);
    SettingOtherLayer* withLine = SettingOtherLayer::create();
    // Attached by hand with the order and tag that a screen opened from the grid gets, so the
    // helpers find it in the same place.
    settings->addChild(withLine, 3, SettingLayer::kTagScreen);
    expectRowsInPanel(withLine, 10u);
}

}  // namespace
