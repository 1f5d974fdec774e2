// The gold movie of a present box played through the desktop host: its
// countdown overlay covers the field, then the reward and the success alert.
#include "DataKeeper.h"

#include "FieldFixture.h"
#include "GameCalculator.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "framework/HxHostLauncher.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/MovieOverlay.h"

namespace {

class DesktopMovieTest : public FieldTest {
  protected:
    host::MovieOverlay* overlay() {
        for (engine::Node* child : field()->getChildren())
            if (auto* movie = dynamic_cast<host::MovieOverlay*>(child)) return movie;
        return nullptr;
    }
    engine::Node* box() { return field()->getChildByTag(MainScene::kTagPresentBox); }
    // Quarter-second frames until a present box stands on the field, for at
    // most `seconds`.
    bool waitForBox(double seconds) {
        for (double t = 0; t < seconds && !box(); t += 0.25) driver->stepFrame(0.25);
        return box() != nullptr;
    }
    host::DesktopHost desktop;
};

TEST_F(DesktopMovieTest, CountdownOverTheFieldThenTheGoldAndTheSuccessAlert) {
    savedGame([](DataKeeper& keeper) { keeper.getMonsterData(1)->setLevel(1); });
    HxHostLauncher::install(&desktop);
    start();
    field()->adventPresent();
    driver->step(0.3);
    tap(field()->getChildByTag(MainScene::kTagPresentBox));
    answer(true);

    ASSERT_NE(overlay(), nullptr);
    auto* label =
        dynamic_cast<engine::LabelBMFont*>(overlay()->getChildByTag(host::MovieOverlay::kLabelTag));
    ASSERT_NE(label, nullptr) << "the countdown is written in the game's font";
    EXPECT_EQ(label->getString(), "Reward movie\n3");
    saveScreen("desktop_movie");

    // Going away meanwhile still stores the field: the movie hides nothing
    // from whoever looks for the main scene.
    field()->adventCheckWithStr("7");
    driver->enterBackground();
    EXPECT_EQ(DataKeeper::getInstance()->getFieldEarn(), "7");
    driver->enterForeground();

    // The field under it takes no touch while it counts.
    const std::string before = DataKeeper::getInstance()->getExp();
    driver->tap({160, 284});
    EXPECT_NE(overlay(), nullptr);
    driver->step(host::DesktopHost::kMovieSeconds + 0.2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), GameCalculator::stringSum(before, "30"));
    EXPECT_EQ(alertText(), "30\n" + std::string(LocalizedString("MOVIE_PRESENT_ALERT_SUCCESS")));
    answer(true);
    EXPECT_TRUE(field()->isTouchEnabled());
    HxHostLauncher::install(&host);
}

TEST_F(DesktopMovieTest, BoxesStopOnceTheHoursMoviesAreWatchedAndComeBackAnHourLater) {
    host::DesktopHost scarce({}, "LevelUp.fnt", {}, {2, 30});
    savedGame([](DataKeeper& keeper) { keeper.getMonsterData(1)->setLevel(1); });
    HxHostLauncher::install(&scarce);
    start();
    for (int movie = 0; movie < 2; ++movie) {
        ASSERT_TRUE(waitForBox(62)) << movie;
        tap(box());
        answer(true);
        ASSERT_NE(overlay(), nullptr);
        driver->step(host::DesktopHost::kMovieSeconds + 0.2);
        answer(true);
    }
    const std::string paid = DataKeeper::getInstance()->getExp();
    EXPECT_FALSE(waitForBox(5 * 61)) << "no box offers a movie the host cannot show";

    driver->advanceClock(3600);
    ASSERT_TRUE(waitForBox(62));
    tap(box());
    EXPECT_EQ(alertText().rfind(LocalizedString("MOVIE_PRESENT_ALERT_PRE"), 0), 0u);
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), paid);
    HxHostLauncher::install(&host);
}

}  // namespace
