// A complete takeover save of the kind the game writes, for tests that need
// one the server accepts: `jewel` and `level` tell saves apart.
#pragma once

#include <cstdint>
#include <string>

namespace graz::testing {

inline std::string sampleSave(std::int64_t jewel = 0, std::int64_t level = 1) {
    return R"({"AchievementRecord":[{"goal":10,"id":1,"record":9007199254740993}],)"
           R"("BigParameter":{"Exp":"123456789012345678901234567890","FieldEarn":"0",)"
           R"("TotalEarn":"5","TotalExp":"77"},"MonsterData":[{"hidden":0,"id":1,"level":3}],)"
           R"("PlayerParameter":{"BossClear":0,"Heart":5,"Jewel":)" +
           std::to_string(jewel) + R"(,"Level":)" + std::to_string(level) +
           R"(,"LevelTweet":0,"Magic":0,"MagicUnlock":0,"MovieTweet":0,"RecoverTime":0},)"
           R"("SystemParameter":{"AppBGTime":0,"Effect":1,"LastLogInTime":0,"Review":0,)"
           R"("ReviewVersion":0,"Sound":1,"Tutorial":0}})";
}

}  // namespace graz::testing
