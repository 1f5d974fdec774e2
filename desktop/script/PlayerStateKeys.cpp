#include "PlayerStateKeys.h"

#include <cstdlib>

#include "DataKeeper.h"

namespace desktop::script {

namespace {

using Getter = long long (*)(DataKeeper&);
using Setter = void (*)(DataKeeper&, long long);
using BigGetter = std::string (*)(DataKeeper&);
using BigSetter = void (*)(DataKeeper&, std::string);

struct Access {
    Getter get = nullptr;
    Setter set = nullptr;
    BigGetter getBig = nullptr;
    BigSetter setBig = nullptr;
};

#define WHOLE(Name)                                                       \
    {                                                                     \
        {#Name, false}, {                                                 \
            [](DataKeeper& k) -> long long { return k.get##Name(); },     \
                [](DataKeeper& k, long long v) {                          \
                    k.set##Name(static_cast<decltype(k.get##Name())>(v)); \
                }                                                         \
        }                                                                 \
    }
#define BIG(Name)                                                               \
    {                                                                           \
        {#Name, true}, {                                                        \
            nullptr, nullptr, [](DataKeeper& k) { return k.get##Name(); },      \
                [](DataKeeper& k, std::string v) { k.set##Name(std::move(v)); } \
        }                                                                       \
    }

struct Entry {
    PlayerStateKey key;
    Access access;
};

const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        WHOLE(Jewel),       WHOLE(Level),         WHOLE(Magic),     WHOLE(MagicUnlock),
        WHOLE(LevelTweet),  WHOLE(MovieTweet),    WHOLE(BossClear), WHOLE(Heart),
        WHOLE(RecoverTime), WHOLE(Sound),         WHOLE(AppBGTime), WHOLE(Tutorial),
        WHOLE(Review),      WHOLE(ReviewVersion), WHOLE(Effect),    WHOLE(LastLogInTime),
        BIG(Exp),           BIG(TotalEarn),       BIG(TotalExp),    BIG(FieldEarn),
    };
    return table;
}

#undef WHOLE
#undef BIG

const Entry& entryOf(const PlayerStateKey& key) {
    for (const Entry& e : entries())
        if (std::string(e.key.name) == key.name) return e;
    return entries().front();  // keys only come from this table
}

}  // namespace

const std::vector<PlayerStateKey>& playerStateKeys() {
    static const std::vector<PlayerStateKey> keys = [] {
        std::vector<PlayerStateKey> all;
        for (const Entry& e : entries()) all.push_back(e.key);
        return all;
    }();
    return keys;
}

const PlayerStateKey* findPlayerStateKey(const std::string& name) {
    for (const PlayerStateKey& key : playerStateKeys())
        if (name == key.name) return &key;
    return nullptr;
}

std::string checkPlayerStateValue(const PlayerStateKey& key, const std::string& value) {
    if (key.bigNumber) {
        const bool digits = !value.empty() && value.find_first_not_of("0123456789") == value.npos;
        if (!digits || (value.size() > 1 && value[0] == '0') || value.size() > 1000)
            return std::string(key.name) +
                   " takes a whole number written without sign or leading zeros";
        return "";
    }
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end || number < -2147483648LL || number > 2147483647LL)
        return std::string(key.name) + " takes a whole number from -2147483648 to 2147483647";
    return "";
}

std::string readPlayerState(const PlayerStateKey& key) {
    const Access& a = entryOf(key).access;
    DataKeeper& keeper = *DataKeeper::getInstance();
    return key.bigNumber ? a.getBig(keeper) : std::to_string(a.get(keeper));
}

void writePlayerState(const PlayerStateKey& key, const std::string& value) {
    const Access& a = entryOf(key).access;
    DataKeeper& keeper = *DataKeeper::getInstance();
    if (key.bigNumber) {
        a.setBig(keeper, value);
    } else {
        a.set(keeper, std::strtoll(value.c_str(), nullptr, 10));
    }
}

}  // namespace desktop::script
