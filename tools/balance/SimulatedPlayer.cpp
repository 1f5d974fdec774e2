/*
 * Drives the game frame by frame and decides at each frame what the player does. The outer loop
 * moves the clock to each session start and brackets absences with background and foreground
 * calls; within a session each frame advances the clock, steps the game, records milestones and
 * then takes at most one kind of action. Dialogs come first, then movies, battles and the field.
 * Screens opened in one frame are dealt with in later ones, so the decisions rest on what is
 * visible now and on a few due times.
 */
#include "SimulatedPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BossLayer.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "EquipmentBtn.h"
#include "EquipmentLayer.h"
#include "GameCalculator.h"
#include "GameController.h"
#include "GameUtility.h"
#include "MagicLayer.h"
#include "MainScene.h"
#include "Monster.h"
#include "ScrollViewEx.h"
#include "SettingLayer.h"
#include "ShopPanel.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/scene/Director.h"
#include "framework/HxAlertView.h"
#include "host/desktop/MovieOverlay.h"

namespace balance {
namespace {

using BigInt = GameCalculator::BigInt;

// Two frames of kFrame.
constexpr double kAlertReadSeconds = 0.25;
constexpr double kShopEvery = 10.0;
// A session ends on the field; a battle or a movie running at its end is
// finished first, within this many seconds.
constexpr double kMostOvertime = 120.0;

// Depth first, testing the root before its children, so the first match in tree order wins. A null
// root gives null.
template <class T>
T* findNode(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (engine::Node* child : root->getChildren())
        if (T* found = findNode<T>(child)) return found;
    return nullptr;
}

engine::Node* runningScene() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? scene->getTargetScene() : nullptr;
}

HxAlertView* openAlert() {
    auto* alert = findNode<HxAlertView>(runningScene());
    return alert && alert->isVisible() ? alert : nullptr;
}

// A menu with more than one item is taken to have a cancel button beside OK.
bool hasCancel(HxAlertView* alert) {
    engine::Node* panel = alert->getChildByTag(HxAlertView::kPanelTag);
    engine::Node* menu = panel ? panel->getChildByTag(HxAlertView::kMenuTag) : nullptr;
    return menu && menu->getChildrenCount() > 1;
}

// The tag's meaning depends on the panel: equipment rows use the kind minus one, boss rows the
// boss number itself.
engine::Node* listRow(engine::Layer* panel, int tag) {
    auto* list = dynamic_cast<ScrollViewEx*>(panel->getChildByTag(shop_panel::kTagScrollView));
    return list && list->getMenu() ? list->getMenu()->getChildByTag(tag) : nullptr;
}

// A main button the player could press now (they are off during a fever).
bool canPress(MainScene* field, int tag) {
    engine::Node* menu = field->getChildByTag(MainScene::kTagMainMenu);
    auto* button = menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    return button && button->isEnabled();
}

// Returns 0 when nothing is owned, which leaves kind 1 as the first candidate in shop().
int highestOwnedKind() {
    int highest = 0;
    for (const auto& row : DataKeeper::getInstance()->getMonsterDatas())
        if (row->getLevel() > 0) highest = std::max(highest, row->getId());
    return highest;
}

}  // namespace

SimulatedPlayer::SimulatedPlayer(engine::HeadlessRunner& runner, const Profile& profile,
                                 std::int64_t& now)
    : runner_(runner), profile_(profile), now_(now), start_(now) {
    // Rows with fewer than seven columns are skipped. The remaining ones are numbered by position,
    // so boss 1 is at index 0 and the order of the file matters.
    for (const auto& line : GameUtility::createArrayForCsv("BossMaster.csv")) {
        if (line.size() < 7) continue;
        bosses_.push_back(
            {std::atoll(line[3].c_str()), std::atoll(line[4].c_str()), std::atof(line[5].c_str())});
    }
}

// Steps up to 200 frames, 25 seconds of game time, without moving the clock, so elapsed() is still
// 0 when play begins.
bool SimulatedPlayer::start() {
    for (int i = 0; i < 200; ++i) {
        runner_.step(static_cast<float>(kFrame));
        if (dynamic_cast<MainScene*>(GameUtility::getRunningScene())) return true;
    }
    return false;
}

// The profile needs at least one session hour, because the loop ends only when a start reaches
// `end`. With one session at hour 0 and three days, sessions start at 0, 86400 and 172800 seconds,
// and the start at 259200 returns.
void SimulatedPlayer::play(double days) {
    const double end = days * 86400;
    bool first = true;
    for (int day = 0;; ++day) {
        for (double hour : profile_.sessionHours) {
            const double begin = day * 86400.0 + hour * 3600;
            if (begin >= end) return;
            // The game is already in the foreground for the first session, so only later ones jump
            // the clock and call enterForeground.
            if (!first) {
                const auto target = start_ + static_cast<std::int64_t>(begin);
                // The clock never goes back: if overtime has passed the next start, play goes on
                // from the current time.
                if (target > now_) now_ = target;
                fraction_ = 0;
                runner_.enterForeground();
            }
            first = false;
            sessionEnd_ = std::min(end, begin + profile_.sessionSeconds);
            session();
            runner_.enterBackground();
        }
    }
}

void SimulatedPlayer::session() {
    // Due times left from the last session are dropped; otherwise the absence would count as
    // thousands of missed taps.
    nextTap_ = nextShop_ = elapsed();
    const double hardEnd = sessionEnd_ + kMostOvertime;
    while (elapsed() < sessionEnd_ || (busy() && elapsed() < hardEnd)) frame();
}

// Anything other than a clear field counts as busy, including an open settings menu, so a session
// isn't cut off halfway through a purchase or a battle.
bool SimulatedPlayer::busy() {
    auto* field = dynamic_cast<MainScene*>(GameUtility::getRunningScene());
    return !field || openAlert() || findNode<host::MovieOverlay>(runningScene()) ||
           field->getChildByTag(MainScene::kTagSettingLayer);
}

void SimulatedPlayer::frame() {
    // The game's clock holds whole seconds, so the fraction is carried here: eight frames of 0.125
    // move it by one. 0.125 is exact in binary, so no rounding error builds up.
    fraction_ += kFrame;
    const auto whole = static_cast<std::int64_t>(fraction_);
    now_ += whole;
    fraction_ -= static_cast<double>(whole);
    runner_.step(static_cast<float>(kFrame));
    milestones_.playedSeconds += kFrame;

    // Recorded before any action or early return, so progress is also noted while a dialog or
    // movie is up.
    note();
    if (answerAlert()) return;
    const bool movie = findNode<host::MovieOverlay>(runningScene()) != nullptr;
    // Counts the frame in which a movie appears, not each frame it stays up.
    if (movie && !movieUp_) ++milestones_.movies;
    movieUp_ = movie;
    if (movie) return;
    if (dynamic_cast<BossScene*>(GameUtility::getRunningScene())) {
        inBattle();
        return;
    }
    if (auto* field = dynamic_cast<MainScene*>(GameUtility::getRunningScene())) onField(field);
}

// Returns true while a dialog is open, which stops the rest of the frame. The first sighting only
// notes the time; the button is pressed once the reading time has passed.
bool SimulatedPlayer::answerAlert() {
    HxAlertView* alert = openAlert();
    if (!alert) {
        alert_ = nullptr;
        return false;
    }
    if (alert != alert_) {
        alert_ = alert;
        alertSeen_ = elapsed();
        return true;
    }
    if (elapsed() - alertSeen_ < kAlertReadSeconds) return true;
    const bool battle = dynamic_cast<BossScene*>(GameUtility::getRunningScene()) != nullptr;
    if (battle && hasCancel(alert)) {
        alert->pressNoBtn();
    } else {
        alert->pressOkBtn();
    }
    // Forgetting the pointer makes the next dialog wait its own reading time, even if it reuses
    // the same address.
    alert_ = nullptr;
    return true;
}

// The order sets the priority: leave open menus, then shop, then magic, then a boss, and tap only
// when none of these used the frame.
void SimulatedPlayer::onField(MainScene* field) {
    if (field->getIsFever() && !inFever_) ++milestones_.fevers;
    inFever_ = field->getIsFever();
    if (auto* settings =
            dynamic_cast<SettingLayer*>(field->getChildByTag(MainScene::kTagSettingLayer))) {
        // Back from the magic screen's question: close it and the menu.
        if (auto* magic =
                dynamic_cast<MagicLayer*>(settings->getChildByTag(SettingLayer::kTagScreen))) {
            magic->pressCloseBtn(nullptr);
            if (magic->getParent()) magic->pressCloseBtn(nullptr);
        }
        settings->pressBackBtn(nullptr);
        return;
    }
    // The boss panel stays up while the heart flies off to the battle.
    if (field->getBossLayer()->isVisible()) return;
    // Past the session's end, menus are still closed above, but nothing new is started.
    if (elapsed() >= sessionEnd_) return;
    if (elapsed() >= nextShop_ && canPress(field, MainScene::kTagEquipmentBtn)) {
        // A first purchase ends the shopping trip early, so the next look comes after one second
        // instead of ten.
        nextShop_ = elapsed() + (shop(field) ? 1.0 : kShopEvery);
        return;
    }
    if (buyMagic(field) || fightBoss(field)) return;
    if (elapsed() >= nextTap_) {
        // Adding to the due time rather than to the current time keeps the average rate. Taps
        // missed during a dialog or battle are made up at one a frame.
        nextTap_ += 1.0 / profile_.tapsPerSecond;
        tapField(field);
    }
}

// A node's position is relative to its parent, while the runner takes view coordinates, hence the
// two conversions. Press and release arrive without a frame between them.
void SimulatedPlayer::touch(engine::Node* node) {
    engine::Node* parent = node->getParent();
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const engine::Vec2 view = engine::Director::getInstance().convertToUI(world);
    runner_.touchBegan(view);
    runner_.touchEnded(view);
}

void SimulatedPlayer::tapField(MainScene* field) {
    // The present box goes before monsters outside a fever, and touching it isn't counted as a
    // field tap.
    if (engine::Node* box = field->getChildByTag(MainScene::kTagPresentBox);
        box && !field->getIsFever()) {
        touch(box);
        return;
    }
    Monster* best = nullptr;
    BigInt bestEarn = 0;
    for (engine::Node* child : field->getChildByTag(MainScene::kTagMonsterBatch)->getChildren()) {
        auto* monster = dynamic_cast<Monster*>(child);
        // Disabled monsters and those drawn at less than half size are passed over.
        if (!monster || !monster->getIsEnabled() || monster->getScale() < 0.5f) continue;
        BigInt earn = GameCalculator::toBigInt(monster->getEarn());
        if (!best || earn > bestEarn) {
            best = monster;
            bestEarn = earn;
        }
    }
    if (!best) return;
    ++milestones_.fieldTaps;
    touch(best);
}

// Buys until the best offer is too expensive. Returns true only after the first purchase of a
// kind, when the caller should look again soon.
bool SimulatedPlayer::shop(MainScene* field) {
    DataKeeper* keeper = DataKeeper::getInstance();
    const int last =
        std::min(static_cast<int>(keeper->getMonsterMasters().size()), highestOwnedKind() + 1);
    EquipmentLayer* panel = field->getEquipmentLayer();
    bool opened = false;
    for (;;) {
        // The lowest price per point of earn, if it is affordable now.
        int bestKind = 0;
        BigInt bestPrice = 0, bestEarn = 1;
        for (int kind = 1; kind <= last; ++kind) {
            BigInt price = GameCalculator::toBigInt(GameCalculator::getEquipmentLevelUpPrice(kind));
            BigInt earn = GameCalculator::toBigInt(keeper->getMonsterMaster(kind)->getEarn());
            // Compares price per earn by cross-multiplying, which avoids integer division. Price
            // 300 for earn 10 beats 200 for 5, since 300 * 5 = 1500 is below 200 * 10 = 2000. On a
            // tie the lower kind stays.
            if (bestKind == 0 || price * bestEarn < bestPrice * earn) {
                bestKind = kind;
                bestPrice = price;
                bestEarn = earn;
            }
        }
        // When the best offer is too expensive the player saves for it and doesn't fall back on a
        // cheaper kind of worse value.
        if (bestKind == 0 || bestPrice > GameCalculator::toBigInt(keeper->getExp())) break;
        auto* row = dynamic_cast<EquipmentBtn*>(listRow(panel, bestKind - 1));
        if (!row) break;
        if (!opened) field->openEquipmentLayer();
        opened = true;
        // Read before the press, because buying changes the level.
        const bool firstOfKind = keeper->getMonsterData(bestKind)->getLevel() == 0;
        panel->pressBtn(row);
        // A first purchase closes the panel itself and may ask for a post.
        if (firstOfKind) return true;
    }
    if (opened) panel->pressCloseBtn(nullptr);
    const long long level = keeper->getLevel();
    if (milestones_.levels.empty() || milestones_.levels.back().second != level)
        milestones_.levels.emplace_back(elapsed(), level);
    return false;
}

// True means the frame was used. The menu stays open after an unlock; onField() closes it once the
// dialogs are answered.
bool SimulatedPlayer::buyMagic(MainScene* field) {
    DataKeeper* keeper = DataKeeper::getInstance();
    const int next = static_cast<int>(keeper->getMagicUnlock()) + 1;
    if (next >= MagicLayer::kMagicCount) {
        // Every magic is open: jewels buy fevers.
        if (keeper->getJewel() > 0 && canPress(field, MainScene::kTagFeverBtn)) {
            field->feverCheck();
            return true;
        }
        return false;
    }
    if (keeper->getJewel() < GameCalculator::getMagicUnlockJewel(next) ||
        !canPress(field, MainScene::kTagMenuBtn))
        return false;
    field->openMenuLayer();
    auto* settings = dynamic_cast<SettingLayer*>(field->getChildByTag(MainScene::kTagSettingLayer));
    if (!settings) return false;
    settings->addLayer(SettingLayer::kTagMagicBtn);
    auto* magic = dynamic_cast<MagicLayer*>(settings->getChildByTag(SettingLayer::kTagScreen));
    if (!magic) return true;
    // The unlock press carries no number, so the magic has to be selected first.
    magic->installDescription(next);
    magic->pressUnlockBtn(nullptr);
    return true;
}

// Compares the time to beat the boss with the time the hero lasts, both counts rounded up. Boss hp
// 100, attack 20, interval 2 against hero attack 9, hp 50: 12 taps take 3 s, plus a margin of 0.5,
// and 3 blows take 6 s, so it is winnable. A hero without attack can't win; a boss without attack
// can't stop one who has it.
bool SimulatedPlayer::winnable(int boss, long long level) const {
    if (boss < 1 || boss > static_cast<int>(bosses_.size()) || level < 1) return false;
    const Boss& b = bosses_[boss - 1];
    const long long attack = GameCalculator::getHeroAtack(level);
    const long long hp = GameCalculator::getHeroHp(level);
    if (attack <= 0 || b.attack <= 0) return attack > 0;
    const long long taps = (b.hp + attack - 1) / attack;
    const long long blows = (hp + b.attack - 1) / b.attack;
    return static_cast<double>(taps) / kBattleTapsPerSecond + 0.5 < blows * b.interval;
}

bool SimulatedPlayer::fightBoss(MainScene* field) {
    DataKeeper* keeper = DataKeeper::getInstance();
    const int next = static_cast<int>(keeper->getBossClear()) + 1;
    if (keeper->getHeart() < 1 || !winnable(next, keeper->getLevel()) ||
        !canPress(field, MainScene::kTagBossBtn))
        return false;
    BossMilestone& milestone = milestones_.bosses[next];
    if (milestone.unreachable) return false;
    BossLayer* panel = field->getBossLayer();
    auto* row = dynamic_cast<engine::MenuItem*>(listRow(panel, next));
    if (!row) {
        // Remembered so that this boss isn't looked up again on later frames.
        milestone.unreachable = true;
        return false;
    }
    field->openBossLayer();
    // The battle's seconds are time away, not a second payment of the play
    // before it.
    GameController::sharedInstance()->setAppBgTime();
    panel->pressBtn(row);
    ++milestones_.battles;
    // Makes the first battle tap due at once.
    nextBattleTap_ = elapsed();
    return true;
}

void SimulatedPlayer::inBattle() {
    if (elapsed() < nextBattleTap_) return;
    // Counted from now, unlike field taps, so missed battle taps aren't made up. At 4 a second
    // this is every second frame.
    nextBattleTap_ = elapsed() + 1.0 / kBattleTapsPerSecond;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const engine::Vec2 view =
        engine::Director::getInstance().convertToUI({win.width * 0.5f, win.height * 0.6f});
    runner_.touchBegan(view);
    runner_.touchEnded(view);
}

// Runs on each frame but writes a moment only once, so the first time seen stands.
void SimulatedPlayer::note() {
    DataKeeper* keeper = DataKeeper::getInstance();
    const long long level = keeper->getLevel();
    const Moment now{elapsed(), level};
    for (const auto& row : keeper->getMonsterDatas())
        if (row->getLevel() > 0 && !milestones_.kinds.count(row->getId()))
            milestones_.kinds[row->getId()] = now;
    const long long cleared = keeper->getBossClear();
    for (int boss = 1; boss <= static_cast<int>(bosses_.size()); ++boss) {
        // Indexing creates the entry, so bosses never reached also appear in the report.
        BossMilestone& milestone = milestones_.bosses[boss];
        // A boss opens when the one before it is cleared: with 2 cleared, bosses 1 to 3 count as
        // open.
        if (!milestone.opened.reached() && boss <= cleared + 1 && level >= 1) {
            milestone.opened = now;
            const long long attack = GameCalculator::getHeroAtack(level);
            // Rounded up: hp 100 at attack 30 needs 4 taps. Without attack the count is 0.
            milestone.tapsNeededWhenOpened =
                attack > 0 ? (bosses_[boss - 1].hp + attack - 1) / attack : 0;
        }
        if (!milestone.beaten.reached() && boss <= cleared) milestone.beaten = now;
    }
}

}  // namespace balance
