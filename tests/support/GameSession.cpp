/*
 * Builds a headless session on a test driver: the constructor makes the driver first, then adds
 * the resource search paths, the settings and the recording host on top of it. Input goes in
 * through the driver as touches and frames. Results are read back from the node tree, the host's
 * recorded calls and the audio log. The node lookups pass null along, so a missing node ends as
 * null or empty text, and the steps that need a node assert on it instead. Settings sit in one
 * shared place, so the last install wins.
 */
#include "GameSession.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameUtility.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/MenuItem.h"
#include "framework/GameSettings.h"
#include "framework/HxAlertView.h"
#include "framework/HxHostLauncher.h"

namespace {

// Options not set here keep the driver's defaults, such as the 640 by 1136 frame and seed 1.
test::Driver::Options sessionOptions(std::int64_t startTime, engine::LanguageType language) {
    test::Driver::Options options;
    options.startTime = startTime;
    options.language = language;
    options.resourceRoot = GRAZ_RESOURCE_DIR;
    return options;
}

// The last visible alert in child order under `node`, depth first.
HxAlertView* lastAlertUnder(engine::Node* node) {
    // Later siblings overwrite found, so the last match wins: with an alert as first child and a
    // layer holding another as second, the layer's alert is returned. The node itself is not
    // tested.
    HxAlertView* found = nullptr;
    for (engine::Node* child : node->getChildren()) {
        // A hidden child takes its whole subtree out of the search.
        if (!child->isVisible()) continue;
        if (auto* view = dynamic_cast<HxAlertView*>(child))
            found = view;
        else if (HxAlertView* inner = lastAlertUnder(child))
            found = inner;
    }
    return found;
}

}  // namespace

GameSession::GameSession(std::int64_t startTime, engine::LanguageType language)
    : driver(std::make_unique<test::Driver>(sessionOptions(startTime, language))) {
    // Lies inside the driver's temporary directory, so it is removed together with it.
    overrideDir_ = (driver->writableDir() / "overrides").string();
    std::filesystem::create_directories(overrideDir_);
    // The override folder comes first, so a file there is found before a shipped one of the same
    // name.
    engine::FileUtils::getInstance().setSearchPaths(
        {overrideDir_, "HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
    useValueKey(kValueKey);
    // The launcher gets a pointer to a member, so it has to be uninstalled before this object goes
    // away.
    HxHostLauncher::install(&host);
}

GameSession::GameSession(engine::LanguageType language)
    : GameSession(test::Driver::Options{}.startTime, language) {}

// Resets the driver by hand while host is still alive. Members are destroyed in reverse order of
// declaration, so host would otherwise go before the driver, whose own teardown still resets the
// director.
GameSession::~GameSession() {
    HxHostLauncher::uninstall();
    driver.reset();
}

// The temporary stream is closed at the end of the statement, so the contents are on file before
// the caller goes on. Binary mode keeps the bytes unchanged, and a second call with the same name
// replaces the first contents.
void GameSession::overrideResource(const std::string& name, const std::string& contents) {
    std::ofstream(overrideDir_ + "/" + name, std::ios::binary) << contents;
}

// Starts from default settings, not the installed ones, so calling this after useSessionSettings()
// drops the addresses and products set there.
void GameSession::useValueKey(const std::string& key) {
    GameSettings settings;
    settings.valueKey = key;
    GameSettings::install(settings);
}

GameSettings GameSession::sessionSettings() {
    GameSettings s;
    s.valueKey = kValueKey;
    s.apiKey = kApiKey;
    s.serverBaseUrl = "http://127.0.0.1:1/";
    s.levelBoardId = kLevelBoard;
    s.totalExpBoardId = kTotalExpBoard;
    s.androidReviewUrl = kAndroidReview;
    s.iosReviewUrl = "http://127.0.0.1:1/review/ios";
    s.androidStoreDetailUrl = "http://127.0.0.1:1/store/details";
    s.iosStoreUrl = "http://127.0.0.1:1/store/ios";
    s.webPageUrl = kWebPage;
    s.makerPageUrl = "http://127.0.0.1:1/apps";
    s.sharePageUrl = kSharePage;
    s.supportMail = "support@example.com";
    s.lineLinkFormat = "line://msg/text/%s";
    s.lineText = "Play Grazmoor! ";
    s.productIdPrefix = kProductPrefix;
    // Prices exist for "en" only, and each is the jewel count in dollars: 15 jewels cost "$15".
    for (int jewels : {1, 5, 15, 30, 50, 100, 250})
        s.jewelPrices["en"][jewels] = "$" + std::to_string(jewels);
    return s;
}

void GameSession::useSessionSettings() {
    GameSettings::install(sessionSettings());
}

// Copies the installed settings and changes two fields, so call it after useSessionSettings() or
// useValueKey(); either of those would replace the server set here.
void GameSession::useServer(const std::string& baseUrl, const std::string& apiKey) {
    GameSettings settings = GameSettings::getInstance();
    settings.serverBaseUrl = baseUrl;
    settings.apiKey = apiKey;
    GameSettings::install(settings);
}

std::string GameSession::databasePath() const {
    return (driver->writableDir() / "new.db").string();
}

// Opens a connection of its own for the one call. The assertions return from the function on
// failure, which is why it returns void.
void GameSession::rawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text. The connection is also closed before the
    // result is asserted, because a failed assertion leaves at once.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in " << sql;
}

// Converts from the node's own space, so the position and scale of its parents count: a 100 by 40
// node is hit at local (50, 20).
engine::Vec2 GameSession::centreOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// Three frames pass in all: the driver runs one after the press and one after the release, and one
// more follows here. A null node fails the test and sends no touch.
void GameSession::tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    driver->tap(centreOf(node));
    driver->stepFrames(1);
}

HxAlertView* GameSession::alert(engine::Node* layer) const {
    if (!layer) layer = GameUtility::getRunningScene();
    return layer ? lastAlertUnder(layer) : nullptr;
}

// With no alert up, the null passes through child() and labelTexts(), and the result is "".
// Otherwise it is the panel's first label child.
std::string GameSession::alertText(engine::Node* layer) const {
    std::vector<std::string> texts = labelTexts(child(alert(layer), HxAlertView::kPanelTag));
    return texts.empty() ? "" : texts.front();
}

void GameSession::answer(bool ok) {
    HxAlertView* view = alert();
    ASSERT_NE(view, nullptr) << "no alert to answer";
    // Half a second is 30 frames.
    driver->step(0.5);  // the panel's pop-in
    engine::Node* menu = child(child(view, HxAlertView::kPanelTag), HxAlertView::kMenuTag);
    ASSERT_NE(menu, nullptr);
    // Two buttons: CANCEL first, OK last; one button: OK.
    const auto& buttons = menu->getChildren();
    ASSERT_FALSE(buttons.empty());
    // With a single button, front and back are the same item, so answer(false) presses OK too.
    tap(ok ? buttons.back() : buttons.front());
    driver->stepFrames(2);
}

// Returns as soon as the alert exists, perhaps before its pop-in is over; answer() does that
// waiting itself.
bool GameSession::waitForAlert(engine::Node* layer) {
    return driver->waitFor([&] { return alert(layer) != nullptr; });
}

engine::Node* GameSession::child(engine::Node* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// Null both when the child is missing and when it is not a menu item.
engine::MenuItem* GameSession::item(engine::Node* parent, int tag) {
    return dynamic_cast<engine::MenuItem*>(child(parent, tag));
}

engine::Node* GameSession::firstChild(engine::Node* parent) {
    return parent && !parent->getChildren().empty() ? parent->getChildren().front() : nullptr;
}

std::string GameSession::labelText(engine::Node* parent, int tag) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(child(parent, tag));
    return label ? label->getString() : "";
}

// Looks at direct children only; labels nested deeper are left out.
std::vector<std::string> GameSession::labelTexts(engine::Node* parent) {
    std::vector<std::string> texts;
    if (!parent) return texts;
    for (engine::Node* node : parent->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(node))
            texts.push_back(label->getString());
    return texts;
}

std::vector<std::string> GameSession::tracked(const std::string& category) const {
    std::vector<std::string> labels;
    // The argument count is checked before indexing. Repeated labels are kept, so a test can count
    // them.
    for (const host::HostCall& call : host.callsNamed("trackLog"))
        if (call.args.size() == 2 && call.args[0] == category) labels.push_back(call.args[1]);
    return labels;
}

bool GameSession::tracked(const std::string& category, const std::string& label) const {
    const std::vector<std::string> labels = tracked(category);
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Matches the recorded line, so file must be spelled as the game passed it to the audio backend.
std::size_t GameSession::played(const std::string& file) {
    return driver->audio().count("playEffect " + file);
}

void GameSession::saveScreen(const std::string& name) {
    std::filesystem::create_directories(GRAZ_SCREENS_DIR);
    // A failed save marks the test as failed but lets it continue.
    EXPECT_TRUE(driver->saveScreenshot(std::string(GRAZ_SCREENS_DIR) + "/" + name + ".png"));
}
