/*
 * Lists two leaderboards and a back button, sends the player's scores once the screen has entered,
 * and opens the board whose row is pressed; closing goes through setting_list, which also unlocks
 * the settings menu.
 */
#include "SettingScoreLayer.h"

#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "ScorePosting.h"
#include "SettingListParts.h"
#include "framework/GameSettings.h"
#include "framework/HxGameCenterLauncher.h"
#include "framework/HxTrackerLauncher.h"

namespace {
constexpr const char* kBoardIcon = "Icon_Gamecenter.png";
}  // namespace

bool SettingScoreLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size w = menu_screen::win();
    const float c = setting_list::rowHeight();
    engine::Menu* menu = setting_list::addFrame(this, "MENU_SCORE");
    auto press = [this](engine::MenuItem* item) { pressBtn(item); };
    const float x = w.width * 0.5f;
    // The slots run down from 30 below the window's top: with c = 50 and a window 568 high, the
    // boards are centred at 513 and 463, and back hangs from 438.
    setting_list::addRow(menu, press, "SETTING_SCORE_LEVEL", kBoardIcon,
                         {x, w.height - 30 - c * 0.5f}, {0.5f, 0.5f}, kTagLevelBtn);
    setting_list::addRow(menu, press, "SETTING_SCORE_TOTAL_EXP", kBoardIcon,
                         {x, w.height - 30 - c - c * 0.5f}, {0.5f, 0.5f}, kTagTotalExpBtn);
    setting_list::addRow(
        menu, [this](engine::MenuItem* item) { pressBackBtn(item); }, "MENU_BACK", "",
        {x, w.height - 2 * c - 30}, {0.5f, 1}, kTagBackBtn);
    return true;
}

void SettingScoreLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Done on entering and not in init, so a screen that is made but never shown posts nothing.
    postPlayerScores();
    HxTrackerLauncher::trackLog("ContentView", "View_SettingScoreLayer");
}

void SettingScoreLayer::pressBtn(engine::MenuItem* item) {
    menu_screen::playEffect(kButtonSound);
    const GameSettings& settings = GameSettings::getInstance();
    if (item->getTag() == kTagLevelBtn) {
        HxGameCenterLauncher::showScore(settings.levelBoardId);
        HxTrackerLauncher::trackLog("Event", "View_GoldScore");
    } else if (item->getTag() == kTagTotalExpBtn) {
        HxGameCenterLauncher::showScore(settings.totalExpBoardId);
        HxTrackerLauncher::trackLog("Event", "View_LevelScore");
    }
}

void SettingScoreLayer::pressBackBtn(engine::MenuItem*) {
    setting_list::closeScreen(this);
}
