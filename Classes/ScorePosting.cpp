/*
 * Reads the level and the lifetime total from the data keeper and posts each to the board id held
 * in the settings, the total first being brought into the range of a 64-bit score.
 */
#include "ScorePosting.h"

#include <cstdint>
#include <limits>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "framework/GameSettings.h"
#include "framework/HxGameCenterLauncher.h"

void postPlayerScores() {
    DataKeeper* keeper = DataKeeper::getInstance();
    const GameSettings& settings = GameSettings::getInstance();
    HxGameCenterLauncher::postScore(keeper->getLevel(), settings.levelBoardId);
    // A lifetime total past the board's 64-bit range posts as the largest score.
    GameCalculator::BigInt total = GameCalculator::toBigInt(keeper->getTotalExp());
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // The bounds are tested before the cast, whose type could not hold a larger number; a negative
    // total posts as 0.
    long long score = total > kMost ? kMost : total < 0 ? 0 : static_cast<long long>(total);
    HxGameCenterLauncher::postScore(score, settings.totalExpBoardId);
}
