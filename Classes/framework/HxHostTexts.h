// The words the desktop host's panels show, from the game's localized texts
// (DesktopTexts lookup): the host's own captions ("HOST_..." keys), a jewel
// pack's name for its product id ("HOST_JEWEL_PACK" with the jewel count)
// and a leaderboard's name for its board id (the score screen's captions).
// "" for any other key, so the host keeps its own word.
#pragma once

#include <string>

class HxHostTexts {
  public:
    static std::string text(const std::string& key);
};
