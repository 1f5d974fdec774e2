/*
 * Finds the words for the host's panels and fills in their values. caption and name both ask the
 * given lookup first, and treat an empty answer as unknown.
 */
#include "host/desktop/DesktopTexts.h"

#include <map>

namespace host::desktop_text {
namespace {

const std::map<std::string, std::string>& englishWords() {
    static const std::map<std::string, std::string> words = {
        {kStoreQuestion, "Buy %s\nfor %s?"},
        {kBuy, "Buy"},
        {kCancel, "Cancel"},
        {kClose, "Close"},
        {kLeaderboard, "Leaderboard"},
        {kNoScores, "No scores yet"},
        {kExitAd, "Recommended apps\n(advertisement)"},
        {kInterstitial, "Advertisement"},
    };
    return words;
}

std::string lookup(const DesktopTexts& texts, const std::string& key) {
    // Calling an empty std::function throws, so no lookup at all counts as knowing nothing.
    return texts ? texts(key) : "";
}

}  // namespace

std::string caption(const DesktopTexts& texts, const char* key) {
    std::string text = lookup(texts, key);
    if (!text.empty()) return text;
    auto it = englishWords().find(key);
    // A key without an English word is shown as it is.
    return it == englishWords().end() ? key : it->second;
}

std::string name(const DesktopTexts& texts, const std::string& id) {
    std::string text = lookup(texts, id);
    return text.empty() ? id : text;
}

std::string fill(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0, from = 0;
    // Scans only `format`, so a "%s" inside a value stays as text. "Buy %s" with "Gems" gives "Buy
    // Gems"; with no values left it gives "Buy ", and surplus values are ignored.
    for (std::size_t at; (at = format.find("%s", from)) != std::string::npos; from = at + 2) {
        out += format.substr(from, at - from);
        if (next < values.size()) out += values[next++];
    }
    return out + format.substr(from);
}

}  // namespace host::desktop_text
