/*
 * Serves each host call with a local substitute: a file in the writable directory, a panel over
 * the scene, or a plain log line. Calls that need an answer keep a callback, which looks up or has
 * captured the listener and reports to it. When no movie panel or store dialog can be shown, a
 * negative answer is queued through the scheduler instead, so the waiting caller still hears back.
 * The only state that changes between calls here is movie_, which marks a movie as running.
 */
#include "host/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "host/crypto/ValueCipher.h"
#include "host/desktop/AnalyticsLog.h"
#include "host/desktop/JsonFile.h"
#include "host/desktop/LeaderboardOverlay.h"
#include "host/desktop/LocalLeaderboard.h"
#include "host/desktop/NotificationLog.h"
#include "host/desktop/StoreDialog.h"
#include "host/desktop/UrlOpener.h"

namespace host {
namespace {

// Asked for anew at each call, so a change of the writable directory takes effect at once.
std::string writablePath(const char* name) {
    return engine::FileUtils::getInstance().getWritablePath() + name;
}

void notAvailable(const char* operation) {
    engine::log("%s: not available on the desktop yet", operation);
}

// Host answers arrive like the phone's: on the main thread, in a later frame.
void answerLater(std::function<void()> task) {
    engine::Director::getInstance().getScheduler().performInMainThread(std::move(task));
}

}  // namespace

DesktopHost::DesktopHost(std::map<std::string, std::string> prices, std::string movieFont)
    : prices_(std::move(prices)), movieFont_(std::move(movieFont)) {}

DesktopHost::~DesktopHost() {
    // The movie's callback holds a pointer to this host, so a movie still up is cancelled before
    // the host goes.
    if (movie_) movie_->cancel();
}

std::string DesktopHost::aesEncrypt(const std::string& text, const std::string& key) {
    // The interface has no other way to report failure: a key of 31 characters, for example, makes
    // sealText answer nullopt and the caller gets "".
    return sealText(text, key).value_or("");
}

std::optional<std::string> DesktopHost::aesDecrypt(const std::string& text,
                                                   const std::string& key) {
    return openText(text, key);
}

std::string DesktopHost::getAppVersion() {
    return GRAZ_VERSION;
}

void DesktopHost::postScore(std::int64_t score, const std::string& board) {
    LocalLeaderboard(writablePath("leaderboards.json")).post(board, score);
}

void DesktopHost::showScore(const std::string& board) {
    // Reads the same file that postScore writes; the two names must stay equal.
    LeaderboardOverlay::show(board, writablePath("leaderboards.json"), movieFont_);
}

void DesktopHost::openURL(const std::string& url) {
    openUrlWithDesktop(url);
}

void DesktopHost::showInterstitial(bool show) {
    notAvailable("showInterstitial");
}

void DesktopHost::showExitAd() {
    notAvailable("showExitAd");
}

bool DesktopHost::canShowMovieRewards() {
    return !movie_;
}

void DesktopHost::showMovieRewards() {
    // A second request is dropped with a log line and gets no answer of its own; the listener
    // hears only about the movie already up.
    if (movie_) {
        engine::log("showMovieRewards: a movie is already showing");
        return;
    }
    // The reference held in movie_ is also the busy flag that canShowMovieRewards reads, so it
    // must stay set until movieFinished.
    movie_ = engine::RefPtr<MovieOverlay>(MovieOverlay::show(
        kMovieSeconds, movieFont_, [this](bool watched) { movieFinished(watched); }));
    if (movie_) return;
    // No reward and closed, so a screen waiting for the movie resumes.
    answerLater([this] { movieFinished(false); });
}

void DesktopHost::movieFinished(bool watched) {
    // Released before the listener is told, so canShowMovieRewards is already true inside its
    // callbacks and they may ask for the next movie.
    movie_ = engine::RefPtr<MovieOverlay>();
    if (HostListener* target = listener()) {
        // The reward goes first, because movieComplete ends the movie for the listener. Both get
        // the same value: a movie that was not watched reports false twice.
        target->movieIncentive(watched);
        target->movieComplete(watched);
    }
}

void DesktopHost::registerUserNotification() {
    engine::log("registerUserNotification: desktop notifications need no permission");
}

void DesktopHost::pushCreate(int id, std::int64_t seconds, const std::string& text) {
    NotificationLog(writablePath("notifications.json")).create(id, seconds, text);
}

void DesktopHost::pushKill(int id) {
    NotificationLog(writablePath("notifications.json")).kill(id);
}

void DesktopHost::tweet(const std::string& text, const std::string& url, int kind,
                        const std::string& imagePath) {
    picojson::object share;
    share["text"] = picojson::value(text);
    share["url"] = picojson::value(url);
    // picojson is given the number as a double, which holds every int exactly.
    share["kind"] = picojson::value(static_cast<double>(kind));
    share["image"] = picojson::value(imagePath);
    appendJsonLine(writablePath("shares.jsonl"), share);
    // The desktop has no share sheet: the post waits in the log with its link.
    engine::log("share saved to shares.jsonl: %s %s", text.c_str(), url.c_str());
}

void DesktopHost::purchaseItem(const std::string& productId) {
    // Looks the listener up when the answer comes, not when the purchase starts, and keeps its own
    // copy of the product id. It is used for both the dialog's answer and the refusal below.
    auto report = [this, productId](bool bought) {
        if (HostListener* target = listener()) target->purchaseResult(bought, productId);
    };
    auto price = prices_.find(productId);
    // The price is tested first, so no dialog opens for a product missing from the table, and
    // price->second is read only for a found entry.
    if (price == prices_.end() ||
        !StoreDialog::show(productId, price->second, movieFont_, report)) {
        engine::log("purchaseItem: %s cannot be bought here", productId.c_str());
        // A refusal, so the shop that waits for an answer gets its controls back.
        answerLater([report] { report(false); });
    }
}

void DesktopHost::requestPrice(const std::string& productId) {
    auto it = prices_.find(productId);
    if (it == prices_.end()) {
        engine::log("requestPrice: no price for %s", productId.c_str());
        // An unknown product gets no answer at all, only the log line, so a caller must not wait
        // for one.
        return;
    }
    // Price and id are copied into the task, since it runs after this call has returned. The
    // listener is the one attached now; one attached before the task runs does not get this
    // answer.
    answerLater([target = listener(), price = it->second, productId] {
        if (target) target->purchasePriceResult(price, productId);
    });
}

bool DesktopHost::isInstalled(const std::string& packageId) {
    return false;
}

void DesktopHost::trackLog(const std::string& category, const std::string& label) {
    appendAnalyticsEvent(writablePath("analytics.jsonl"), category, label);
}

}  // namespace host
