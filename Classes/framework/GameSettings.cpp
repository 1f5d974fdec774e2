/*
 * Reads the game's settings from JSON text, checks them and keeps one installed copy for the whole
 * program. load() reads the file and passes its text to parse(), which collects the values through
 * a Reader and then checks the form of some of them. A faulty value does not stop the reading, but
 * the first error is the one reported and no settings are returned. install() must run before
 * getInstance() can give real values.
 */
#include "framework/GameSettings.h"

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// Each language's table must have a price for every number here, looked up by its decimal text
// such as "15".
constexpr int kJewelPacks[] = {1, 5, 15, 30, 50, 100, 250};

bool isPrintableAscii(const std::string& s) {
    for (unsigned char c : s) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // compare() clips to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Reads required strings from one JSON object, remembering the first error.
class Reader {
  public:
    // Only a reference is kept, so the JSON value that owns the object must outlive the Reader.
    explicit Reader(const picojson::object& object) : object_(object) {}

    std::string text(const std::string& name) {
        auto it = object_.find(name);
        if (it == object_.end() || !it->second.is<std::string>() ||
            it->second.get<std::string>().empty()) {
            // A fault yields an empty text and reading goes on; callers take empty to mean that
            // the error is already recorded.
            fail("\"" + name + "\" is missing or not a non-empty text");
            return "";
        }
        return it->second.get<std::string>();
    }
    // The value is never part of the message: keys live here.
    std::string key(const std::string& name, std::size_t length) {
        std::string value = text(name);
        // An empty value was already reported by text(), so only a present one is measured. The
        // message gives the length found, never the content.
        if (!value.empty() && (value.size() != length || !isPrintableAscii(value))) {
            fail("\"" + name + "\" must be " + std::to_string(length) +
                 " printable ASCII characters, found " + std::to_string(value.size()));
        }
        return value;
    }
    int count(const std::string& name, int most) {
        auto it = object_.find(name);
        // The integer type test refuses 6.5 and also 6.0, which picojson holds as a double. The
        // range is tested on the 64-bit value, so the cast to int below cannot overflow.
        if (it == object_.end() || !it->second.is<std::int64_t>() ||
            it->second.get<std::int64_t>() < 0 || it->second.get<std::int64_t>() > most) {
            fail("\"" + name + "\" must be a whole number from 0 to " + std::to_string(most));
            return 0;
        }
        return static_cast<int>(it->second.get<std::int64_t>());
    }
    void check(bool ok, const std::string& message) {
        if (!ok) fail(message);
    }
    void fail(const std::string& message) {
        // Later errors are dropped, so the message names the first fault in reading order.
        if (error_.empty()) error_ = message;
    }
    const std::string& error() const { return error_; }

  private:
    const picojson::object& object_;
    std::string error_;
};

bool holdsOneTextSlot(const std::string& format) {
    const auto first = format.find('%');
    // "a%sb" passes. "100%" fails because no "s" follows the sign, and "%s%%" fails because
    // another '%' comes after the first.
    return first != std::string::npos && format.compare(first, 2, "%s") == 0 &&
           format.find('%', first + 1) == std::string::npos;
}

// One language's table; its first fault goes to `reader`, naming `lang`.
std::map<int, std::string> readPackPrices(const std::string& lang, const picojson::value& node,
                                          Reader& reader) {
    std::map<int, std::string> prices;
    const std::string name = "\"jewelPrices\" \"" + lang + "\"";
    if (!node.is<picojson::object>()) {
        reader.fail(name + " is not an object");
        return prices;
    }
    // A separate Reader collects this table's first fault, so that the language can be put before
    // it, as in "jewelPrices" "en": "5" is missing or not a non-empty text.
    Reader packs(node.get<picojson::object>());
    for (int pack : kJewelPacks) prices[pack] = packs.text(std::to_string(pack));
    if (!packs.error().empty()) reader.fail(name + ": " + packs.error());
    return prices;
}

std::map<std::string, std::map<int, std::string>> readPrices(const picojson::value& root,
                                                             Reader& reader) {
    std::map<std::string, std::map<int, std::string>> tables;
    const picojson::value& node = root.get("jewelPrices");
    // A missing key makes get() return a null value, which fails the object test. "en" is demanded
    // here because prices() falls back to it.
    if (!node.is<picojson::object>() || !node.contains("en")) {
        reader.fail("\"jewelPrices\" is missing, not an object or without \"en\"");
        return tables;
    }
    for (const auto& [lang, table] : node.get<picojson::object>())
        tables[lang] = readPackPrices(lang, table, reader);
    return tables;
}

constexpr double kMinResponseBytes = 1024;
constexpr double kMaxResponseBytes = 1024.0 * 1024 * 1024;

void readResponseLimit(const picojson::value& root, GameSettings& s, Reader& reader) {
    const picojson::value& node = root.get("httpMaxResponseBytes");
    // An absent or null setting keeps the default already in the struct.
    if (node.is<picojson::null>()) return;
    const double bytes = node.is<double>() ? node.get<double>() : 0;
    // A value that is not a number became 0 above and fails the lower bound. The bounds are tested
    // before the cast to long long, which is undefined for a double out of its range; the cast
    // then exposes fractions, as 2048.5 turns into 2048.
    if (bytes < kMinResponseBytes || bytes > kMaxResponseBytes ||
        bytes != static_cast<double>(static_cast<long long>(bytes))) {
        reader.fail("\"httpMaxResponseBytes\" must be a whole number from 1024 to 1073741824");
        return;
    }
    s.httpMaxResponseBytes = static_cast<std::size_t>(bytes);
}

void readMovieLimits(const picojson::value& root, Reader& reader, GameSettings& settings) {
    constexpr int kMost = 1000;
    const picojson::value& node = root.get("movieRewards");
    if (!node.is<picojson::object>()) {
        reader.fail("\"movieRewards\" is missing or not an object");
        return;
    }
    // Both limits are read even if the first is bad; the outer reader receives one message that
    // starts with the section's name.
    Reader limits(node.get<picojson::object>());
    settings.moviesPerHour = limits.count("perHour", kMost);
    settings.moviesPerDay = limits.count("perDay", kMost);
    if (!limits.error().empty()) reader.fail("\"movieRewards\": " + limits.error());
}

GameSettings& installed() {
    // Built on the first call, so it exists whichever of install() and getInstance() comes first.
    static GameSettings settings;
    return settings;
}

}  // namespace

std::optional<GameSettings> GameSettings::parse(const std::string& json, std::string& error) {
    picojson::value root;
    std::string parseError;
    auto rest = picojson::parse(root, json.begin(), json.end(), &parseError);
    // picojson stops after the first value; anything but spaces after it is
    // a damaged file too.
    const bool trailing =
        std::any_of(rest, json.end(), [](unsigned char c) { return !std::isspace(c); });
    // The object test must pass before get() is used on the root, here and in the helpers that
    // receive it.
    if (!parseError.empty() || trailing || !root.is<picojson::object>()) {
        error = "settings are not one JSON object" +
                (parseError.empty() ? std::string() : ": " + parseError);
        return std::nullopt;
    }
    Reader r(root.get<picojson::object>());
    GameSettings s;
    s.valueKey = r.key("valueKey", 32);
    s.apiKey = r.key("apiKey", 16);
    s.serverBaseUrl = r.text("serverBaseUrl");
    s.levelBoardId = r.text("levelBoardId");
    s.totalExpBoardId = r.text("totalExpBoardId");
    s.androidReviewUrl = r.text("androidReviewUrl");
    s.iosReviewUrl = r.text("iosReviewUrl");
    s.androidStoreDetailUrl = r.text("androidStoreDetailUrl");
    s.iosStoreUrl = r.text("iosStoreUrl");
    s.webPageUrl = r.text("webPageUrl");
    s.makerPageUrl = r.text("makerPageUrl");
    s.sharePageUrl = r.text("sharePageUrl");
    s.supportMail = r.text("supportMail");
    s.lineLinkFormat = r.text("lineLinkFormat");
    s.lineText = r.text("lineText");
    s.productIdPrefix = r.text("productIdPrefix");
    s.jewelPrices = readPrices(root, r);
    readResponseLimit(root, s, r);
    readMovieLimits(root, r, s);

    const bool httpBase =
        startsWith(s.serverBaseUrl, "http://") || startsWith(s.serverBaseUrl, "https://");
    // These three checks let empty values through, since text() has already recorded an error for
    // them.
    r.check(s.serverBaseUrl.empty() || (httpBase && endsWith(s.serverBaseUrl, "/")),
            "\"serverBaseUrl\" must be an http or https URL ending in '/'");
    r.check(s.lineLinkFormat.empty() || holdsOneTextSlot(s.lineLinkFormat),
            "\"lineLinkFormat\" must hold exactly one %s and no other %");
    r.check(s.productIdPrefix.empty() || endsWith(s.productIdPrefix, "jewel."),
            "\"productIdPrefix\" must end in \"jewel.\"");
    // The one exit for all faults found above; a partly filled struct never leaves this method.
    if (!r.error().empty()) {
        error = "settings: " + r.error();
        return std::nullopt;
    }
    return s;
}

std::optional<GameSettings> GameSettings::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "settings file not found or unreadable: " + path;
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    auto settings = parse(contents.str(), error);
    // Puts the path in front of parse()'s message, giving "<path>: settings: ..." for a bad value.
    if (!settings) error = path + ": " + error;
    return settings;
}

std::string GameSettings::productId(int jewels) const {
    // A prefix of "shop.jewel." and 5 jewels give "shop.jewel.5".
    return productIdPrefix + std::to_string(jewels);
}

const std::map<int, std::string>& GameSettings::prices(const std::string& lang) const {
    // The result is a reference, so the case without even an "en" table needs an empty map that
    // outlives the call. Otherwise the reference points into this object and lasts only as long as
    // its tables do.
    static const std::map<int, std::string> none;
    auto it = jewelPrices.find(lang);
    if (it == jewelPrices.end()) it = jewelPrices.find("en");
    return it == jewelPrices.end() ? none : it->second;
}

std::map<std::string, std::string> GameSettings::productPrices(const std::string& lang) const {
    std::map<std::string, std::string> byProduct;
    for (const auto& [jewels, price] : prices(lang)) byProduct[productId(jewels)] = price;
    return byProduct;
}

void GameSettings::install(GameSettings settings) {
    // Assigns into the one shared object, so references obtained earlier from getInstance() stay
    // valid but see the new values.
    installed() = std::move(settings);
}

const GameSettings& GameSettings::getInstance() {
    return installed();
}
