// The desktop's leaderboard screen: the entries of the local leaderboard
// file (each board by its name in `texts`, with its best score), the
// asked-for board first.
//
//     LeaderboardOverlay::show(board, writable + "leaderboards.json", texts, "LevelUp.fnt");
//
// "Close" or the back key removes it. A board without a score shows "No
// scores yet".
#pragma once

#include <string>

#include "host/desktop/DesktopTexts.h"
#include "host/desktop/HostPanel.h"

namespace host {

class LeaderboardOverlay : public HostPanel {
  public:
    static constexpr int kCloseButtonTag = kFirstButtonTag;

    // Null, with a log line, when no scene is running.
    static LeaderboardOverlay* show(const std::string& board, const std::string& path,
                                    const DesktopTexts& texts, const std::string& font);

    bool init(const std::string& board, const std::string& path, const DesktopTexts& texts,
              const std::string& font);
    void keyBackClicked() override { removeFromParent(); }
    // The text the overlay shows for `board` and the file at `path`.
    static std::string entriesText(const std::string& board, const std::string& path,
                                   const DesktopTexts& texts);
};

}  // namespace host
