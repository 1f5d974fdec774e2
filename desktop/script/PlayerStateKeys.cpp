#include "PlayerStateKeys.h"

#include <cstdlib>

#include "DataKeeper.h"
#include "PlayerStateTable.h"

namespace desktop::script {

namespace {

const PlayerStateEntry& entryOf(const PlayerStateKey& key) {
    return *findPlayerStateEntry(key.name);  // keys only come from the state's table
}

}  // namespace

// Built on the first call and never changed afterwards, so pointers returned by findPlayerStateKey
// stay valid.
const std::vector<PlayerStateKey>& playerStateKeys() {
    static const std::vector<PlayerStateKey> keys = [] {
        std::vector<PlayerStateKey> all;
        for (const PlayerStateEntry& entry : playerStateTable())
            all.push_back({entry.name, entry.isBig()});
        return all;
    }();
    return keys;
}

const PlayerStateKey* findPlayerStateKey(const std::string& name) {
    for (const PlayerStateKey& key : playerStateKeys())
        if (name == key.name) return &key;
    return nullptr;
}

// Longest big number a script may set: every step of the game (the advent,
// a tap's pay, the labels, a save) stays within a frame at this size; the
// refusal below names it.
constexpr std::size_t kMaxBigNumberDigits = 10000;

std::string checkPlayerStateValue(const PlayerStateKey& key, const std::string& value) {
    if (key.bigNumber) {
        const bool digits = !value.empty() && value.find_first_not_of("0123456789") == value.npos;
        if (!digits || (value.size() > 1 && value[0] == '0') || value.size() > kMaxBigNumberDigits)
            return std::string(key.name) +
                   " takes a whole number of at most 10,000 digits, without sign or leading zeros";
        return "";
    }
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end || number < -2147483648LL || number > 2147483647LL)
        return std::string(key.name) + " takes a whole number from -2147483648 to 2147483647";
    return "";
}

std::string readPlayerState(const PlayerStateKey& key) {
    const PlayerStateEntry& entry = entryOf(key);
    const DataKeeper& keeper = *DataKeeper::getInstance();
    return key.bigNumber ? entry.getBig(keeper) : std::to_string(entry.getWhole(keeper));
}

void writePlayerState(const PlayerStateKey& key, const std::string& value) {
    const PlayerStateEntry& entry = entryOf(key);
    DataKeeper& keeper = *DataKeeper::getInstance();
    if (key.bigNumber) {
        entry.setBig(keeper, value);
    } else {
        entry.setWhole(keeper, std::strtoll(value.c_str(), nullptr, 10));
    }
}

}  // namespace desktop::script
