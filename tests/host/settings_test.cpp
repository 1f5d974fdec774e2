// The game's settings file: the shipped one loads, and every fault stops the
// start with a message that names the setting but never shows a key.
#include <gtest/gtest.h>
#include <picojson.h>

#include <cstdio>
#include <fstream>

#include "framework/GameSettings.h"

namespace {

// Reads the file anew on each call, so a test can alter the object it gets without affecting
// another. The root must be a JSON object for the conversion to work.
picojson::object shippedSettings() {
    std::ifstream in(GRAZ_GAME_SETTINGS);
    picojson::value root;
    in >> root;
    return root.get<picojson::object>();
}

// Replaces one setting, or removes it when value is null, and leaves the rest as shipped. A
// refusal can then only come from that one setting.
std::string withChange(const std::string& name, const picojson::value* value) {
    picojson::object settings = shippedSettings();
    if (value) {
        settings[name] = *value;
    } else {
        settings.erase(name);
    }
    return picojson::value(settings).serialize();
}

picojson::value movies(std::int64_t perHour, std::int64_t perDay) {
    return picojson::value(picojson::object{{"perHour", picojson::value(perHour)},
                                            {"perDay", picojson::value(perDay)}});
}

TEST(GameSettings, ShippedFileLoadsWithEveryValue) {
    std::string error;
    const auto settings = GameSettings::load(GRAZ_GAME_SETTINGS, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->valueKey.size(), 32u);
    EXPECT_EQ(settings->apiKey.size(), 16u);
    EXPECT_EQ(settings->serverBaseUrl, "http://127.0.0.1:8710/");
    EXPECT_EQ(settings->httpMaxResponseBytes, 4u * 1024 * 1024);
    EXPECT_EQ(settings->productId(5), settings->productIdPrefix + "5");
    for (const char* lang : {"en", "ja", "fr"}) {
        SCOPED_TRACE(lang);
        EXPECT_EQ(settings->productPrices(lang).size(), 7u);
    }
    EXPECT_EQ(settings->productPrices("en").at(settings->productIdPrefix + "250"), "$179.99");
    EXPECT_EQ(settings->productPrices("ja").at(settings->productIdPrefix + "5"), "800円");
    EXPECT_EQ(settings->productPrices("fr"), settings->productPrices("en"));
    EXPECT_EQ(settings->moviesPerHour, 6);
    EXPECT_EQ(settings->moviesPerDay, 5);
}

TEST(GameSettings, MissingOrMalformedFileIsRefused) {
    std::string error;
    EXPECT_FALSE(GameSettings::load("/nonexistent/game.json", error));
    EXPECT_NE(error.find("/nonexistent/game.json"), std::string::npos);

    for (const std::string text : {"", "{", "[1, 2]", "\"text\"", "{\"valueKey\": }"}) {
        // Cleared for each text, or a message from the previous round could pass for this one's.
        error.clear();
        EXPECT_FALSE(GameSettings::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }

    // White space after the object is accepted, but a second object is not: the whole text has to
    // be one JSON object.
    const std::string whole = picojson::value(shippedSettings()).serialize();
    EXPECT_TRUE(GameSettings::parse(whole + "\n", error)) << error;
    EXPECT_FALSE(GameSettings::parse(whole + "\n{}", error));
    EXPECT_NE(error.find("not one JSON object"), std::string::npos) << error;
}

TEST(GameSettings, EachBadValueIsNamedAndKeysAreNeverShown) {
    // One character short of the 32 a valueKey needs. With "xx" it is one too long, and with \x01
    // the length is right but a control character is in it. The word SECRET in each bad key text
    // lets one search find a leak.
    const std::string secret = "SECRETsecretSECRETsecretSECRETs";  // 31 characters
    struct Case {
        std::string name;
        picojson::value value;
        bool remove;
    };
    // Each row breaks a single rule. The address without its final slash is refused although the
    // shipped one differs only by having it. The link format fails with no %s, with two, and with
    // %d. The response limit fails when too small, too large, fractional or given as text.
    const Case cases[] = {
        {"valueKey", picojson::value(secret), false},
        {"valueKey", picojson::value(secret + "xx"), false},
        {"valueKey", picojson::value(secret + "\x01"), false},
        {"apiKey", picojson::value("SECRETsecret"), false},
        {"apiKey", picojson::value(16.0), false},
        {"serverBaseUrl", picojson::value("ftp://127.0.0.1/"), false},
        {"serverBaseUrl", picojson::value("http://127.0.0.1:8710"), false},
        {"lineLinkFormat", picojson::value("line://msg/text/"), false},
        {"lineLinkFormat", picojson::value("line://msg/%s/%s"), false},
        {"lineLinkFormat", picojson::value("line://msg/%d"), false},
        {"productIdPrefix", picojson::value("com.example.gem."), false},
        {"jewelPrices", picojson::value(picojson::object{{"1", picojson::value("$1")}}), false},
        {"jewelPrices",
         picojson::value(picojson::object{
             {"en", shippedSettings()["jewelPrices"].get("en")},
             {"ja", picojson::value(picojson::object{{"1", picojson::value("¥1")}})}}),
         false},
        {"supportMail", picojson::value(""), false},
        {"httpMaxResponseBytes", picojson::value(1000.0), false},
        {"httpMaxResponseBytes", picojson::value(2e9), false},
        {"httpMaxResponseBytes", picojson::value(4096.5), false},
        {"httpMaxResponseBytes", picojson::value("4096"), false},
        {"movieRewards", movies(-1, 30), false},
        {"movieRewards", movies(6, 1001), false},
        {"movieRewards",
         picojson::value(picojson::object{{"perHour", picojson::value(6.5)},
                                          {"perDay", picojson::value(30.0)}}),
         false},
        {"movieRewards",
         picojson::value(picojson::object{{"perHour", picojson::value(std::int64_t{6})}}), false},
        {"movieRewards", {}, true},
        {"levelBoardId", {}, true},
        {"sharePageUrl", {}, true},
    };
    for (const auto& c : cases) {
        std::string error;
        // For a removed setting the row's value is ignored and a null pointer is passed, which
        // makes withChange erase the entry.
        const auto settings =
            GameSettings::parse(withChange(c.name, c.remove ? nullptr : &c.value), error);
        EXPECT_FALSE(settings) << c.name;
        // The name is searched for with its quotes, so a longer name that merely contains it does
        // not count.
        EXPECT_NE(error.find("\"" + c.name + "\""), std::string::npos) << error;
        EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    }
}

TEST(GameSettings, InstalledSettingsAreWhatTheGameReads) {
    std::string error;
    auto settings = GameSettings::load(GRAZ_GAME_SETTINGS, error);
    ASSERT_TRUE(settings);
    GameSettings::install(*settings);
    EXPECT_EQ(GameSettings::getInstance().valueKey, settings->valueKey);
    // Puts empty settings back, so no key stays installed for the tests that follow.
    GameSettings::install({});
    EXPECT_TRUE(GameSettings::getInstance().valueKey.empty());
}

}  // namespace
