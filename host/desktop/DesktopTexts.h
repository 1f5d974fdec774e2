// The words of the desktop host's own panels, in the device language.
//
// The host knows no game texts: the program gives it a lookup from a key to
// a text. The keys are the captions below and the ids the game passes in
// (a product id gives the pack's name, a leaderboard id the board's name).
// The lookup answers "" for what it does not know; a caption then falls back
// to its English word and an id to itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

using DesktopTexts = std::function<std::string(const std::string& key)>;

namespace desktop_text {

// Two "%s": the pack's name, then its price.
inline constexpr const char* kStoreQuestion = "HOST_STORE_QUESTION";
inline constexpr const char* kBuy = "HOST_BUY";
inline constexpr const char* kCancel = "HOST_CANCEL";
inline constexpr const char* kClose = "HOST_CLOSE";
inline constexpr const char* kLeaderboard = "HOST_LEADERBOARD";
inline constexpr const char* kNoScores = "HOST_NO_SCORES";
inline constexpr const char* kExitAd = "HOST_EXIT_AD";
inline constexpr const char* kInterstitial = "HOST_INTERSTITIAL";

// The caption `key`, or its English word.
std::string caption(const DesktopTexts& texts, const char* key);
// The name of `id`, or the id itself.
std::string name(const DesktopTexts& texts, const std::string& id);
// `format` with each "%s" replaced by the next of `values` (no other
// directives: the texts come from data files).
std::string fill(const std::string& format, const std::vector<std::string>& values);

}  // namespace desktop_text
}  // namespace host
