// The game's settings: keys, server address, leaderboard ids and the outward
// addresses, read from one JSON file supplied with each build
// (config/game.json).
//
// Start-up calls load(path, error); on failure it returns nullopt and a
// message for the person running the game, and the program stops. A message
// names the setting at fault but never shows a key's value. On success the
// program installs the result, and the game reads it through getInstance().
//
// Every value is required. Checks beyond presence: "valueKey" is 32 and
// "apiKey" 16 printable ASCII characters, "serverBaseUrl" is an http(s) URL
// ending in '/', "lineLinkFormat" holds exactly one "%s" and no other '%',
// "productIdPrefix" ends in "jewel.", "jewelPrices" holds, by language
// code, a price text for each pack (1, 5, 15, 30, 50, 100 and 250 jewels) in
// that language's currency ("en" is required and serves every language
// without a table of its own), and "movieRewards" holds "perHour" and
// "perDay", whole numbers from 0 to 1000.
//
// Optional: "httpMaxResponseBytes", the largest server answer or icon kept
// (1 KiB to 1 GiB; the HTTP client's default when absent).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/HttpClient.h"

struct GameSettings {
    std::string valueKey;       // encrypts every stored value
    std::string apiKey;         // sent with every server request
    std::string serverBaseUrl;  // ends in '/'
    std::string levelBoardId;
    std::string totalExpBoardId;
    std::string androidReviewUrl;
    std::string iosReviewUrl;
    std::string androidStoreDetailUrl;  // a partner app's page: + "?id=" + package
    std::string iosStoreUrl;            // a partner app's page: + "?id=" + app id
    std::string webPageUrl;             // the game's page (boss tweets, LINE text)
    std::string makerPageUrl;           // the maker's other apps
    std::string sharePageUrl;           // + "/Grazmoor/?la=<lang>"
    std::string supportMail;
    std::string lineLinkFormat;   // LINE's send-text link, one "%s" for the text
    std::string lineText;         // the recommendation; the web page address follows it
    std::string productIdPrefix;  // + jewel count, e.g. "...jewel.5"
    // language code -> jewel count -> price text
    std::map<std::string, std::map<int, std::string>> jewelPrices;
    std::size_t httpMaxResponseBytes = engine::HttpClient::kDefaultMaxResponseBytes;
    // How many reward movies the ad network hands out, like a real one.
    int moviesPerHour = 6;
    int moviesPerDay = 30;

    // Product id of a pack: the prefix followed by its jewel count.
    std::string productId(int jewels) const;
    // Jewel count -> price text in `lang`'s currency ("en"'s without a table).
    const std::map<int, std::string>& prices(const std::string& lang) const;
    // Product id -> price text in `lang`'s currency, for the host's store.
    std::map<std::string, std::string> productPrices(const std::string& lang) const;

    static std::optional<GameSettings> parse(const std::string& json, std::string& error);
    static std::optional<GameSettings> load(const std::string& path, std::string& error);

    static void install(GameSettings settings);
    // The installed settings; all empty before install.
    static const GameSettings& getInstance();
};
