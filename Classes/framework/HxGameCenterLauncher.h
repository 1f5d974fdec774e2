// Leaderboards through the host. Board ids are game settings.
#pragma once

#include <string>

class HxGameCenterLauncher {
  public:
    static void postScore(long long score, const std::string& board);
    static void showScore(const std::string& board);
};
