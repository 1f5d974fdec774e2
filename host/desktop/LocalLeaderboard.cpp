/*
 * Holds no score in memory: best() and post() reread the file on each call. post() writes the
 * whole object back, other boards included, and only when the new score is higher than the stored
 * one.
 */
#include "host/desktop/LocalLeaderboard.h"

#include <charconv>

#include "host/desktop/JsonFile.h"

namespace host {
namespace {

std::optional<std::int64_t> scoreOf(const picojson::object& boards, const std::string& board) {
    auto it = boards.find(board);
    if (it == boards.end() || !it->second.is<std::string>()) return std::nullopt;
    const std::string& text = it->second.get<std::string>();
    std::int64_t score = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), score);
    // The whole string must be a number that fits 64 bits: "120" gives 120, while "", "12x" and an
    // overflowing value count as no score, so the next post() replaces them.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return score;
}

}  // namespace

void LocalLeaderboard::post(const std::string& board, std::int64_t score) const {
    picojson::object boards = readJsonObject(path_);
    const auto previous = scoreOf(boards, board);
    if (previous && *previous >= score) return;
    boards[board] = picojson::value(std::to_string(score));
    writeJsonObject(path_, boards);
}

std::optional<std::int64_t> LocalLeaderboard::best(const std::string& board) const {
    return scoreOf(readJsonObject(path_), board);
}

}  // namespace host
