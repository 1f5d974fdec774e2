/*
 * Builds the leaderboard text once from the file and hands it to the HostPanel base with a single
 * close button. Nothing here rebuilds the text, so a score posted while the overlay is up shows
 * only when it is opened again.
 */
#include "host/desktop/LeaderboardOverlay.h"

#include "host/desktop/JsonFile.h"

namespace host {
namespace {

std::string entryLine(const std::string& boardName, const picojson::value& score) {
    // A score is expected as decimal text; a value of another JSON type, such as a bare number,
    // prints as "?".
    return boardName + ": " + (score.is<std::string>() ? score.get<std::string>() : "?") + "\n";
}

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::show(const std::string& board, const std::string& path,
                                             const DesktopTexts& texts, const std::string& font) {
    auto* overlay = engine::createAutoreleased<LeaderboardOverlay>(board, path, texts, font);
    if (!overlay || !overlay->attach("LeaderboardOverlay")) return nullptr;
    return overlay;
}

bool LeaderboardOverlay::init(const std::string& board, const std::string& path,
                              const DesktopTexts& texts, const std::string& font) {
    return HostPanel::init(
        entriesText(board, path, texts), font,
        {{desktop_text::caption(texts, desktop_text::kClose), [this] { removeFromParent(); }}});
}

std::string LeaderboardOverlay::entriesText(const std::string& board, const std::string& path,
                                            const DesktopTexts& texts) {
    using namespace desktop_text;
    const picojson::object boards = readJsonObject(path);
    std::string text = caption(texts, kLeaderboard) + "\n\n";
    // The asked board gets a line even when the file lacks it, so a missing file still gives the
    // title and one "no scores" line.
    auto asked = boards.find(board);
    text += asked != boards.end() ? entryLine(name(texts, board), asked->second)
                                  : name(texts, board) + ": " + caption(texts, kNoScores) + "\n";
    for (const auto& [id, score] : boards) {
        // Leaves out the board already printed on top; the rest follow in the map's key order.
        if (id != board) text += entryLine(name(texts, id), score);
    }
    return text;
}

}  // namespace host
