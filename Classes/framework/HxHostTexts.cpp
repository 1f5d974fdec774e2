/*
 * Resolves a key by testing it in turn against the two leaderboard ids, the product id of each
 * jewel pack and the "HOST_" prefix; the first match decides the text.
 */
#include "framework/HxHostTexts.h"

#include "LocalizedString.h"
#include "framework/GameSettings.h"

namespace {

// The text of `key`, "" when the files have none.
std::string localized(const std::string& key) {
    std::string text = LocalizedString(key.c_str());
    // A lookup that returns the key itself counts as a missing text.
    return text == key ? "" : text;
}

std::string packName(int jewels) {
    std::string format = localized("HOST_JEWEL_PACK");
    const auto slot = format.find("%s");
    if (slot == std::string::npos) return "";
    // Replaces the two characters of "%s", so a format "%s Jewels" with 50 gives "50 Jewels".
    return format.replace(slot, 2, std::to_string(jewels));
}

}  // namespace

std::string HxHostTexts::text(const std::string& key) {
    const GameSettings& settings = GameSettings::getInstance();
    if (key == settings.levelBoardId) return localized("SETTING_SCORE_LEVEL");
    if (key == settings.totalExpBoardId) return localized("SETTING_SCORE_TOTAL_EXP");
    // The price list serves only as the source of the jewel counts.
    for (const auto& [jewels, price] : settings.prices("en"))
        if (key == settings.productId(jewels)) return packName(jewels);
    return key.rfind("HOST_", 0) == 0 ? localized(key) : "";
}
