// The back key on the field through the desktop host: the exit ad covers
// the field (which has saved), takes the touches, and the back key again
// closes it.
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "framework/HxHostLauncher.h"
#include "host/desktop/AdOverlay.h"
#include "host/desktop/DesktopHost.h"

namespace {

class DesktopExitAdTest : public FieldTest {
  protected:
    // The field's own teardown still calls the host: back to the recorder.
    ~DesktopExitAdTest() override { HxHostLauncher::install(&host); }
    host::AdOverlay* ad() {
        for (engine::Node* child : field()->getChildren())
            if (auto* overlay = dynamic_cast<host::AdOverlay*>(child)) return overlay;
        return nullptr;
    }
    host::DesktopHost desktop;
};

TEST_F(DesktopExitAdTest, BackKeyShowsTheExitAdAndTheBackKeyClosesIt) {
    savedGame([](DataKeeper& keeper) { keeper.getMonsterData(1)->setLevel(1); });
    HxHostLauncher::install(&desktop);
    start();
    driver->pressBack();
    ASSERT_NE(ad(), nullptr);
    EXPECT_EQ(GameUtility::getRunningScene(), field());  // the ad hides no screen
    const std::string gold = DataKeeper::getInstance()->getExp();
    driver->tap({160, 284});
    driver->step(0.5);
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), gold);  // the field took no tap
    driver->pressBack();
    EXPECT_EQ(ad(), nullptr);
    driver->pressBack();  // and the next back key asks again
    EXPECT_NE(ad(), nullptr);
}

}  // namespace
