#include "PlayerStateTable.h"

#include <cstdint>

#include "DataKeeper.h"
#include "records/KeyValueParameters.h"

namespace {

// The accessors are template arguments, not function arguments, because only a lambda that
// captures nothing converts to a plain function pointer.
template <auto Get, auto Set>
PlayerStateEntry whole(const char* name, StateTable table, long long fallback, Width width,
                       Takeover takeover = Takeover::Carried) {
    // The setter casts to the getter's return type, which lets one signature serve fields of
    // different integer types; the value has to fit that type.
    return {name,
            table,
            fallback,
            width,
            takeover,
            [](const DataKeeper& k) -> long long { return (k.*Get)(); },
            [](DataKeeper& k, long long v) { (k.*Set)(static_cast<decltype((k.*Get)())>(v)); },
            nullptr,
            nullptr};
}

template <auto Get, auto Set>
PlayerStateEntry big(const char* name) {
    // Big numbers travel as text, so the width has no effect on them, and the fallback of 0
    // becomes "0" in setDefault.
    return {name,
            StateTable::Big,
            0,
            Width::Full,
            Takeover::Carried,
            nullptr,
            nullptr,
            [](const DataKeeper& k) { return (k.*Get)(); },
            [](DataKeeper& k, std::string v) { (k.*Set)(std::move(v)); }};
}

using K = DataKeeper;
constexpr StateTable kPlayer = StateTable::Player;
constexpr StateTable kSystem = StateTable::System;
constexpr Width kFull = Width::Full;
constexpr Width kCut32 = Width::Cut32;

}  // namespace

const char* stateTableName(StateTable table) {
    switch (table) {
        case StateTable::Player:
            return PlayerParameterManager::definition().tableName;
        case StateTable::System:
            return SystemParameterManager::definition().tableName;
        case StateTable::Big:
            break;
    }
    return BigParameterManager::definition().tableName;
}

const std::vector<PlayerStateEntry>& playerStateTable() {
    static const std::vector<PlayerStateEntry> table = {
        whole<&K::getJewel, &K::setJewel>("Jewel", kPlayer, 0, kFull),
        whole<&K::getLevel, &K::setLevel>("Level", kPlayer, 0, kFull),
        whole<&K::getMagic, &K::setMagic>("Magic", kPlayer, 0, kFull),
        whole<&K::getMagicUnlock, &K::setMagicUnlock>("MagicUnlock", kPlayer, 0, kFull),
        whole<&K::getLevelTweet, &K::setLevelTweet>("LevelTweet", kPlayer, 0, kFull),
        whole<&K::getMovieTweet, &K::setMovieTweet>("MovieTweet", kPlayer, 0, kFull),
        whole<&K::getBossClear, &K::setBossClear>("BossClear", kPlayer, 0, kFull),
        whole<&K::getHeart, &K::setHeart>("Heart", kPlayer, 3, kFull),
        whole<&K::getRecoverTime, &K::setRecoverTime>("RecoverTime", kPlayer, 0, kCut32),
        whole<&K::getSound, &K::setSound>("Sound", kSystem, 0, kFull),
        whole<&K::getAppBGTime, &K::setAppBGTime>("AppBGTime", kSystem, 0, kCut32),
        whole<&K::getTutorial, &K::setTutorial>("Tutorial", kSystem, 0, kFull),
        whole<&K::getReview, &K::setReview>("Review", kSystem, 0, kFull),
        whole<&K::getReviewVersion, &K::setReviewVersion>("ReviewVersion", kSystem, 0, kFull),
        whole<&K::getEffect, &K::setEffect>("Effect", kSystem, 2, kFull),
        whole<&K::getLastLogInTime, &K::setLastLogInTime>("LastLogInTime", kSystem, 0, kCut32),
        // This device's clock mark: a takeover leaves it as it is.
        whole<&K::getLastSeenTime, &K::setLastSeenTime>("LastSeenTime", kSystem, 0, kCut32,
                                                        Takeover::LocalOnly),
        // The server's clock as this device saw it (TrustedClock).
        whole<&K::getServerTimeOffset, &K::setServerTimeOffset>("ServerTimeOffset", kSystem, 0,
                                                                kFull, Takeover::LocalOnly),
        whole<&K::getServerTimeSeen, &K::setServerTimeSeen>("ServerTimeSeen", kSystem, 0, kCut32,
                                                            Takeover::LocalOnly),
        // Whether this device's invitation-id entry was paid: its own too.
        whole<&K::getInvitationEntry, &K::setInvitationEntry>("InvitationEntry", kSystem, 0, kFull,
                                                              Takeover::LocalOnly),
        big<&K::getExp, &K::setExp>("Exp"),
        big<&K::getTotalEarn, &K::setTotalEarn>("TotalEarn"),
        big<&K::getTotalExp, &K::setTotalExp>("TotalExp"),
        big<&K::getFieldEarn, &K::setFieldEarn>("FieldEarn"),
    };
    return table;
}

const PlayerStateEntry* findPlayerStateEntry(const std::string& name) {
    // Compares the text, case included, and the first match wins, so names must be unique across
    // all three tables.
    for (const PlayerStateEntry& entry : playerStateTable())
        if (name == entry.name) return &entry;
    return nullptr;
}

void PlayerStateEntry::setWhole(DataKeeper& keeper, long long value) const {
    // The cut keeps the low 32 bits as a signed number: 2147483647 stays, 2147483648 turns into
    // -2147483648. Calling setWholeAsIs directly skips this step.
    setWholeAsIs(keeper, width == Width::Cut32 ? static_cast<std::int32_t>(value) : value);
}

void PlayerStateEntry::setDefault(DataKeeper& keeper) const {
    // The branch picks the pair of accessors that isn't null. A whole default goes through
    // setWhole and so follows the same width rule as any other value.
    if (isBig()) {
        setBig(keeper, std::to_string(fallback));
    } else {
        setWhole(keeper, fallback);
    }
}
