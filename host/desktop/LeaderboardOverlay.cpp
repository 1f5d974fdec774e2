#include "host/desktop/LeaderboardOverlay.h"

#include "host/desktop/JsonFile.h"

namespace host {
namespace {

std::string entryLine(const std::string& board, const picojson::value& score) {
    return board + ": " + (score.is<std::string>() ? score.get<std::string>() : "?") + "\n";
}

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::show(const std::string& board, const std::string& path,
                                             const std::string& font) {
    auto* overlay = engine::createAutoreleased<LeaderboardOverlay>(board, path, font);
    if (!overlay || !overlay->attach("LeaderboardOverlay")) return nullptr;
    return overlay;
}

bool LeaderboardOverlay::init(const std::string& board, const std::string& path,
                              const std::string& font) {
    return HostPanel::init(entriesText(board, path), font,
                           {{"Close", [this] { removeFromParent(); }}});
}

std::string LeaderboardOverlay::entriesText(const std::string& board, const std::string& path) {
    const picojson::object boards = readJsonObject(path);
    std::string text = "Leaderboard\n\n";
    auto asked = boards.find(board);
    text += asked != boards.end() ? entryLine(board, asked->second) : board + ": No scores yet\n";
    for (const auto& [name, score] : boards) {
        if (name != board) text += entryLine(name, score);
    }
    return text;
}

}  // namespace host
