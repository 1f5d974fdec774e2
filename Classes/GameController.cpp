#include "GameController.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "framework/HxAlertView.h"
#include "framework/HxLocalPushLauncher.h"
#include "records/AchievementTables.h"
#include "records/HxBaseManager.h"
#include "records/HxTransaction.h"
#include "records/KeyValueParameters.h"
#include "records/MonsterTables.h"
#include "records/StoredDataBackup.h"
#include "records/StoredDataCheck.h"

namespace {
// Used both to schedule and to cancel, so removeLocalPush finds the reminder that setLocalPush
// created.
constexpr int kReminderId = 1;
constexpr int kTopMonsterKind = 30;
constexpr long long kReminderMinimumSeconds = 10;
// Has to match the 5 seconds that GameCalculator::bgEarnCheck pays TotalEarn for, or the reminder
// is timed wrongly.
constexpr int kEarnTickSeconds = 5;

const char* const kMusic[] = {"BGM_0.mp3", "BGM_1.mp3", "BGM_2.mp3", "BGM_Clear.mp3",
                              "BGM_Lose.mp3"};
const char* const kSounds[] = {
    "System_AdventMonster.wav", "System_Alert.wav",       "System_BattleStart.wav",
    "System_BtnPush.wav",       "System_Cancel.wav",      "System_Event.wav",
    "System_ItemGet.wav",       "System_Ping.wav",        "System_LevelUp.wav",
    "Effect_Blast_0.wav",       "Effect_Blast_1.wav",     "Effect_Blast_2.wav",
    "Effect_Dark_0.wav",        "Effect_Dark_1.wav",      "Effect_Dark_2.wav",
    "Effect_Dark_3.wav",        "Effect_Dark_4.wav",      "Effect_Fenix_0.wav",
    "Effect_Fire_0.wav",        "Effect_Fire_1.wav",      "Effect_Fire_2.wav",
    "Effect_Ice_0.wav",         "Effect_Ice_1.wav",       "Effect_Ice_2.wav",
    "Effect_Lightning_0.wav",   "Effect_Lightning_1.wav", "Effect_Lightning_2.wav",
    "Effect_Slash_0.wav",       "Effect_Water_0.wav",     "Effect_Water_1.wav",
    "Effect_Water_2.wav",       "Effect_Wind_0.wav",      "Effect_Wind_1.wav",
    "Effect_Wind_2.wav"};
const char* const kSpriteSheets[] = {"Monster.plist", "Priest.plist", "Player.plist"};

// Integer fields read as their leading decimal number, as atoi does.
int integerField(const std::string& field) {
    // Text without a leading number gives 0, so a carry of "x" counts as 0 and isUsableMonsterLine
    // turns the kind away.
    return std::atoi(field.c_str());
}

// Big-number fields likewise keep their leading digits only, so a "\r" left
// by a "\r\n" line end does not end up inside a stored number.
std::string bigNumberField(const std::string& field) {
    std::size_t digits = 0;
    while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
    std::string number = field.substr(0, digits);
    // Strips leading zeros but spares the last digit: "007" becomes "7", and "000" keeps one "0"
    // because size minus 1 is smaller than npos. With no digits both values equal npos, the erase
    // does nothing and the fallback below gives "0".
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    return number.empty() ? "0" : number;
}

// Fills one table from a CSV file if it has no rows. `fill` sets the
// columns of a fresh row from the fields; it returns false to skip a line.
// False when a row could not be stored.
template <class Manager>
bool importTable(const char* fileName, std::size_t fieldsNeeded,
                 const std::function<bool(typename Manager::EntityType&,
                                          const std::vector<std::string>&, const CsvLine&)>& fill) {
    Manager* manager = Manager::create();
    if (!manager->selectAll().empty()) return true;
    bool stored = true;
    for (const CsvLine& line : GameUtility::readCsvLines(fileName)) {
        if (line.fields.size() < fieldsNeeded) {
            engine::log("%s line %d: %zu fields, %zu needed; line skipped", fileName,
                        line.lineNumber, line.fields.size(), fieldsNeeded);
            continue;
        }
        engine::RefPtr<typename Manager::EntityType> row(Manager::EntityType::create());
        row->setId(integerField(line.fields[0]));
        if (fill(*row, line.fields, line) && !manager->save(row.get())) {
            engine::log("%s line %d could not be stored", fileName, line.lineNumber);
            stored = false;
        }
    }
    return stored;
}

// A kind with no value or no fusion count would stall the field's advent and
// fusion loops.
bool isUsableMonsterLine(const std::vector<std::string>& fields, const CsvLine& line) {
    if (bigNumberField(fields[3]) != "0" && integerField(fields[5]) >= 1) return true;
    engine::log("MonsterMaster.csv line %d: earn and carry must be above 0; kind skipped",
                line.lineNumber);
    return false;
}

// Shared by the two parameter tables, whose lines hold id, name and value. The value passes
// through int, so it has to fit that type although the setter takes a long long.
template <class Entity>
bool fillKeyValue(Entity& row, const std::vector<std::string>& fields, const CsvLine&) {
    row.setName(fields[1]);
    row.setValue(static_cast<long long>(integerField(fields[2])));
    return true;
}

// Looks the path up first, so a missing file ends in a log line and does not reach the preload
// call.
void preloadFile(const char* file, const std::function<void(const std::string&)>& preload) {
    if (engine::FileUtils::getInstance().fullPathForFilename(file).empty()) {
        engine::log("asset %s is missing; not preloaded", file);
        return;
    }
    preload(file);
}
}  // namespace

GameController* GameController::sharedInstance() {
    static GameController* instance = new GameController();  // never released
    return instance;
}

bool GameController::initData() {
    startFailure_.clear();
    HxBaseManager::setReadOnly(false);
    HxBaseManager::setFilesMustExist(false);
    StoredDataState state = recoverStoredData(StoredDataCheck::check());
    // A saved game that cannot be read must never be saved over with zeros:
    // from here on the database only opens read-only.
    const bool playable = startFailure_.empty() &&
                          (state == StoredDataState::Readable || state == StoredDataState::Fresh);
    HxBaseManager::setReadOnly(!playable);
    if (!playable) return false;
    const bool fresh = state == StoredDataState::Fresh;
    if (fresh && !StoredDataBackup::createEmptyDatabase()) return failStart();
    // The file is in place; a save must never create a partial one again.
    HxBaseManager::setFilesMustExist(true);
    if (!importMasterData()) {
        // What a failed first start wrote is no game: the next start is a
        // first start again, not a damaged file.
        if (fresh) {
            std::error_code error;
            std::filesystem::remove(HxBaseManager::databasePath(kGameDatabaseFile), error);
            std::filesystem::remove(HxBaseManager::databasePath(kGameDatabaseFile) + "-journal",
                                    error);
        }
        return failStart();
    }
    preloadAssets();
    DataKeeper* keeper = DataKeeper::getInstance();
    auto volume = static_cast<float>(keeper->getSound());
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
    engine::AudioEngine::getInstance().setEffectsVolume(volume);
    return true;
}

bool GameController::failStart(const char* key) {
    startFailure_ = LocalizedString(key);
    engine::log("%s", startFailure_.c_str());
    HxBaseManager::setReadOnly(true);
    return false;
}

// The notice for a copy put in place: the text of `key` and the copy's time.
void GameController::noteRestored(const char* key, const StoredDataCopy& copy) {
    startNotice_ = std::string(LocalizedString(key)) + "\n" + copy.time;
}

StoredDataState GameController::recoverStoredData(StoredDataState state) {
    switch (state) {
        case StoredDataState::Locked:
            failStart("DATA_LOCKED_ALERT");
            return state;
        case StoredDataState::NotAFile:
            failStart("DATA_NOT_A_FILE_ALERT");
            return state;
        case StoredDataState::Readable:
            return state;
        case StoredDataState::Damaged:
        case StoredDataState::Unreadable:
        case StoredDataState::Fresh:
            break;
    }
    const bool damaged = state == StoredDataState::Damaged;
    // The name the file in the way is kept under (a missing one has none).
    RestoreOutcome outcome = StoredDataBackup::restore(damaged ? "damaged" : "unreadable");
    if (outcome.result == RestoreResult::WriteFailed) {
        failStart();
        return state;
    }
    if (outcome.result == RestoreResult::Restored) {
        noteRestored(damaged                                ? "DATA_RESTORED_ALERT"
                     : state == StoredDataState::Unreadable ? "DATA_OTHER_KEY_RESTORED_ALERT"
                                                            : "DATA_MISSING_RESTORED_ALERT",
                     outcome.copy);
        return StoredDataState::Readable;
    }
    // No copy this key can read: a file of another key is refused as it is.
    if (state == StoredDataState::Unreadable) return state;
    // A damaged file that cannot be moved aside must not be replaced: it is
    // refused as an unreadable one is.
    if (damaged && !StoredDataBackup::keepAside("damaged")) return StoredDataState::Unreadable;
    StoredDataBackup::keepBackupsAside();
    if (damaged) startNotice_ = LocalizedString("DATA_DAMAGED_NEW_GAME_ALERT");
    return StoredDataState::Fresh;
}

std::string GameController::takeStartNotice() {
    return std::exchange(startNotice_, std::string());
}

bool GameController::importMasterData() {
    HxTransaction transaction(kGameDatabaseFile);
    bool stored = transaction.isActive();
    stored = stored && importTable<PlayerParameterManager>("PlayerParameter.csv", 3,
                                                           fillKeyValue<PlayerPrameter>);
    stored = stored && importTable<SystemParameterManager>("SystemParameter.csv", 3,
                                                           fillKeyValue<SystemParameter>);
    stored = stored &&
             importTable<BigParameterManager>(
                 "BigParameter.csv", 3, [](BigParameter& row, const auto& fields, const CsvLine&) {
                     row.setName(fields[1]);
                     row.setValue(bigNumberField(fields[2]));
                     return true;
                 });
    stored = stored && importTable<MonsterMasterManager>(
                           "MonsterMaster.csv", 6,
                           [](MonsterMaster& row, const auto& fields, const CsvLine& line) {
                               if (!isUsableMonsterLine(fields, line)) return false;
                               row.setName(fields[1]);
                               row.setJaName(fields[2]);
                               row.setEarn(bigNumberField(fields[3]));
                               row.setPrice(bigNumberField(fields[4]));
                               row.setCarry(integerField(fields[5]));
                               return true;
                           });
    stored = stored && importTable<MonsterDataManager>(
                           "MonsterMaster.csv", 6,
                           [](MonsterData& row, const auto& fields, const CsvLine& line) {
                               if (!isUsableMonsterLine(fields, line)) return false;
                               row.setLevel(0);
                               row.setHidden(1);
                               return true;
                           });
    stored = stored && importTable<AchievementMasterManager>(
                           "Achievement.csv", 6,
                           [](AchievementMaster& row, const auto& fields, const CsvLine&) {
                               row.setJaDiscription(fields[1]);
                               row.setDiscription(fields[2]);
                               row.setFirstGoal(integerField(fields[3]));
                               row.setSecondGoal(integerField(fields[4]));
                               row.setThirdGoal(integerField(fields[5]));
                               return true;
                           });
    stored = stored &&
             importTable<AchievementRecordManager>(
                 "Achievement.csv", 6, [](AchievementRecord& row, const auto&, const CsvLine&) {
                     row.setRecord(0);
                     row.setGoal(0);
                     return true;
                 });
    if (!stored) transaction.fail();
    if (transaction.commit()) return true;
    engine::log("master data import failed; nothing of it was stored");
    return false;
}

void GameController::preloadAssets() {
    auto& audio = engine::AudioEngine::getInstance();
    for (const char* music : kMusic) {
        preloadFile(music, [&](const std::string& file) { audio.preloadBackgroundMusic(file); });
    }
    for (const char* sound : kSounds) {
        preloadFile(sound, [&](const std::string& file) { audio.preloadEffect(file); });
    }
    for (const char* sheet : kSpriteSheets) {
        preloadFile(sheet, [](const std::string& file) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file);
        });
    }
}

void GameController::setAppBgTime() {
    DataKeeper* keeper = DataKeeper::getInstance();
    // A clock put back while the game ran must not hold the mark in the future.
    GameCalculator::rebaseIfClockBehind();
    auto now = GameCalculator::nowSeconds();
    keeper->setAppBGTime(now);
    keeper->noteTimeSeen(now);
}

// The early returns leave a reminder scheduled before in place; cancelling it is up to
// removeLocalPush.
void GameController::setLocalPush() {
    DataKeeper* keeper = DataKeeper::getInstance();
    const auto& masters = keeper->getMonsterMasters();
    if (masters.empty()) return;
    // The last row stays chosen when every kind is owned; otherwise the first kind with no data
    // row or at level 0 wins, in the order of the master rows.
    MonsterMaster* next = masters.back().get();
    for (const auto& master : masters) {
        MonsterData* data = keeper->getMonsterData(master->getId());
        if (!data || data->getLevel() == 0) {
            next = master.get();
            break;
        }
    }
    if (next->getId() == kTopMonsterKind) return;
    // Text that is not a number reads as 0 here. The check below therefore also protects the
    // division, since cpp_int throws on a zero divisor.
    GameCalculator::BigInt perTick = GameCalculator::toBigInt(keeper->getTotalEarn());
    if (perTick <= 0) return;  // nothing is earned, so waiting never makes it affordable
    // The plain price is right for an unowned kind, as floor(1.5^1) is 1 at level 0. With price
    // 1000, 100 in hand and 7 per tick, 900 / 7 gives 128 whole ticks, so 640 seconds. A kind
    // already affordable gives zero or less and ends at the minimum check.
    GameCalculator::BigInt wait =
        (GameCalculator::toBigInt(next->getPrice()) - GameCalculator::toBigInt(keeper->getExp())) /
        perTick * kEarnTickSeconds;
    if (wait < kReminderMinimumSeconds) return;
    // Compared while still a big integer, because a very long wait need not fit a long long; the
    // cap is 2147483647 seconds.
    long long seconds = wait > INT32_MAX ? INT32_MAX : static_cast<long long>(wait);
    engine::log("%lld afterTime localPush", seconds);
    HxLocalPushLauncher::pushCreate(kReminderId, static_cast<long>(seconds),
                                    LocalizedString("LOCAL_PUSH"));
}

void GameController::removeLocalPush() {
    HxLocalPushLauncher::pushKill(kReminderId);
}

void GameController::showAlert(engine::Action* okAction, engine::Action* cancelAction,
                               engine::Layer* layer, const char* text, int alertType) {
    HxAlertView::showAlert(okAction, cancelAction, layer, text, alertType);
}

// The child lists are copied before each loop, so a list that changes while items are being
// switched does not break the iteration. Without a layer nothing happens.
void GameController::setControll(bool enabled, engine::Layer* layer) {
    if (!layer) return;
    layer->setTouchEnabled(enabled);
    // Direct menus and their image items only; deeper menus keep their state.
    for (engine::Node* child : std::vector<engine::Node*>(layer->getChildren())) {
        auto* menu = dynamic_cast<engine::Menu*>(child);
        if (!menu) continue;
        // Earlier states are not remembered: switching on also enables image items that were off
        // for a reason of their own, so those must be set again afterwards.
        menu->setEnabled(enabled);
        for (engine::Node* item : std::vector<engine::Node*>(menu->getChildren()))
            if (auto* image = dynamic_cast<engine::MenuItemSprite*>(item))
                image->setEnabled(enabled);
    }
}
