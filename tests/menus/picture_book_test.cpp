// The picture book: discovered kinds open a description, hidden ones show
// "?" and do not.
#include "DataKeeper.h"
#include "MenusFixture.h"
#include "MonsterBtn.h"
#include "MonsterLayer.h"
#include "SettingLayer.h"
#include "engine/platform/Device.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"

namespace {

// Checks the picture book from its grid of cells to the description of one kind and back. SetUp()
// marks two kinds as discovered in DataKeeper before any screen exists, and openBook() then fills
// the book pointer that cell() searches through. Kinds are numbered from 1 and cells from 0, so
// kinds 1 and 2 are cells 0 and 1, and cell 2 is the first hidden one.
class PictureBookTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        // A fresh install knows no kind yet; the first two are discovered.
        DataKeeper* keeper = DataKeeper::getInstance();
        for (int kind : {1, 2}) {
            MonsterData* data = keeper->getMonsterData(kind);
            data->setHidden(0);
            // A fatal failure in SetUp() keeps the test body from running, so no test works with
            // half the kinds prepared.
            ASSERT_TRUE(keeper->setMonsterData(data));
        }
    }
    MonsterLayer* openBook() {
        showSettings();
        tap(gridItem(SettingLayer::kTagPictureBookBtn));
        book = screen<MonsterLayer>();
        return book;
    }
    // Finds the cell by its index from 0, not by kind number; null when the grid or the cell is
    // missing.
    MonsterBtn* cell(int index) const {
        engine::Node* grid = child(book, MonsterLayer::kTagGridMenu);
        if (!grid) return nullptr;
        for (engine::Node* node : grid->getChildren())
            if (auto* c = dynamic_cast<MonsterBtn*>(node); c && c->getId() == index) return c;
        return nullptr;
    }
    MonsterLayer* book = nullptr;
};

TEST_F(PictureBookTest, HiddenKindsShowAQuestionMarkAndDoNotOpen) {
    ASSERT_NE(openBook(), nullptr);
    saveScreen("picture_book_grid");
    EXPECT_EQ(tracked("ContentView").back(), "View_MonsterLayer");
    const int kinds = static_cast<int>(DataKeeper::getInstance()->getMonsterMasters().size());
    ASSERT_EQ(kinds, 30);
    for (int i = 0; i < kinds; ++i) ASSERT_NE(cell(i), nullptr) << i;

    EXPECT_TRUE(cell(0)->isEnabled());
    // One tag serves both looks: a sprite for a discovered kind, a label with "?" for a hidden
    // one.
    EXPECT_NE(dynamic_cast<engine::Sprite*>(child(cell(0), MonsterBtn::kTagPicture)), nullptr);
    EXPECT_FALSE(cell(2)->isEnabled());
    EXPECT_EQ(labelText(cell(2), MonsterBtn::kTagPicture), "?");
    tap(cell(2));
    EXPECT_TRUE(book->getIsChoice()) << "a hidden kind ignores presses";

    // Four columns from the top left: cell 12 starts the fourth row.
    EXPECT_EQ(cell(12)->getPosition().x, cell(0)->getPosition().x);
    // Cell 12 is 12 / 4 = 3 rows down, and a distance of exactly three cell heights means the rows
    // touch without a gap.
    EXPECT_FLOAT_EQ(cell(0)->getPosition().y - cell(12)->getPosition().y,
                    3 * cell(0)->getBoundingBox().size.height);
    EXPECT_EQ(cell(13)->getPosition().y, cell(12)->getPosition().y);
    // Eight rows of cells are shrunk so the last one stays clear of the close button.
    engine::Node* close = firstChild(child(book, MonsterLayer::kTagCloseMenu));
    // Thirty cells in four columns make seven full rows and two cells in the eighth, so the last
    // index lies in the lowest row.
    const engine::Rect lowest = cell(kinds - 1)->getBoundingBox();
    const engine::Rect closeBox = close->getBoundingBox();
    EXPECT_GT(lowest.origin.y, closeBox.origin.y + closeBox.size.height);
}

TEST_F(PictureBookTest, DescriptionShowsNameAndEarningsAsStored) {
    // Set before the book opens. The expected "Gold: 1500" shows the stored text as it is, with no
    // separators or short form.
    DataKeeper::getInstance()->getMonsterMaster(2)->setEarn("1500");
    ASSERT_NE(openBook(), nullptr);
    tap(cell(1));
    ASSERT_FALSE(book->getIsChoice());
    engine::Node* description = child(book, MonsterLayer::kTagDescription);
    EXPECT_EQ(labelTexts(description), (std::vector<std::string>{"Sprout", "Gold: 1500"}));
    saveScreen("picture_book_description");

    tap(firstChild(child(book, MonsterLayer::kTagCloseMenu)));
    EXPECT_TRUE(book->getIsChoice()) << "back to the grid";
    tap(firstChild(child(book, MonsterLayer::kTagCloseMenu)));
    EXPECT_EQ(screen<MonsterLayer>(), nullptr);
}

TEST_F(PictureBookTest, JapaneseDeviceShowsTheJapaneseName) {
    engine::Device::setCurrentLanguage(engine::LanguageType::Japanese);
    ASSERT_NE(openBook(), nullptr);
    book->installDescription(0);
    std::vector<std::string> texts = labelTexts(child(book, MonsterLayer::kTagDescription));
    // The language goes back before the ASSERT, which would leave the test at once on failure and
    // skip the reset.
    engine::Device::setCurrentLanguage(engine::LanguageType::English);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "ピップ");
}

}  // namespace
