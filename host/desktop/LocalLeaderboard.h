// Leaderboards kept in "leaderboards.json" in the writable directory: each
// board id maps to its best score (decimal text, so 64-bit scores stay exact).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

class LocalLeaderboard {
  public:
    explicit LocalLeaderboard(std::string path) : path_(std::move(path)) {}
    // Keeps the higher of the stored best and `score`.
    void post(const std::string& board, std::int64_t score) const;
    // nullopt when the board has no score yet.
    std::optional<std::int64_t> best(const std::string& board) const;

  private:
    std::string path_;
};

}  // namespace host
