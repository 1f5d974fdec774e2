/*
 * Passes scores and leaderboard requests straight to the installed host; without one, both calls
 * end after the lookup's log line.
 */
#include "framework/HxGameCenterLauncher.h"

#include "framework/HxHostLauncher.h"

void HxGameCenterLauncher::postScore(long long score, const std::string& board) {
    if (auto* host = HxHostLauncher::hostFor("postScore")) host->postScore(score, board);
}

void HxGameCenterLauncher::showScore(const std::string& board) {
    if (auto* host = HxHostLauncher::hostFor("showScore")) host->showScore(board);
}
