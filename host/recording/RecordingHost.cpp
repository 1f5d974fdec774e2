/*
 * Writes the operations asked of it into calls_ and carries none of them out, apart from the real
 * encryption. Queries answer from public fields. A request triggers no result by itself: a movie
 * or purchase ends only when the test calls the matching fire function. Entries pile up until
 * clearCalls(), which a test can use to drop those from its set-up.
 */
#include "host/recording/RecordingHost.h"

#include "host/crypto/ValueCipher.h"

namespace host {
namespace {

// Flags are recorded as words, so a test has to compare with "true" or "false", not "1" or "0".
std::string flag(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// Returns copies, which stay valid after further calls or clearCalls(), unlike references into
// calls().
std::vector<HostCall> RecordingHost::callsNamed(const std::string& name) const {
    std::vector<HostCall> out;
    for (const auto& call : calls_) {
        if (call.name == name) out.push_back(call);
    }
    return out;
}

void RecordingHost::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
}

// Reward and completion are separate callbacks and neither fires the other, so a test can send
// them in whichever order it wants to try.
void RecordingHost::fireMovieIncentive(bool earned) {
    if (listener()) listener()->movieIncentive(earned);
}

void RecordingHost::fireMovieComplete(bool shown) {
    if (listener()) listener()->movieComplete(shown);
}

void RecordingHost::firePurchaseResult(bool ok, const std::string& productId) {
    if (listener()) listener()->purchaseResult(ok, productId);
}

void RecordingHost::firePurchaseResultWithReceipt(bool ok, const std::string& productId,
                                                  const std::string& receipt,
                                                  const std::string& signature) {
    if (listener()) listener()->purchaseResultWithReceipt(ok, productId, receipt, signature);
}

void RecordingHost::firePriceResult(const std::string& price, const std::string& productId) {
    if (listener()) listener()->purchasePriceResult(price, productId);
}

std::string RecordingHost::aesEncrypt(const std::string& text, const std::string& key) {
    // Recorded before the cipher runs, so a call that then fails is in the record as well.
    if (recordCrypto) record("aesEncrypt", {text, key});
    // A failed seal becomes an empty string, while aesDecrypt returns an optional and so can tell
    // failure from an empty text.
    return sealText(text, key).value_or("");
}

std::optional<std::string> RecordingHost::aesDecrypt(const std::string& text,
                                                     const std::string& key) {
    if (recordCrypto) record("aesDecrypt", {text, key});
    return openText(text, key);
}

std::string RecordingHost::getAppVersion() {
    // Queries leave an entry too, which matters to a test that compares the complete list of
    // calls.
    record("getAppVersion");
    return appVersion;
}

void RecordingHost::postScore(std::int64_t score, const std::string& board) {
    record("postScore", {std::to_string(score), board});
}

void RecordingHost::showScore(const std::string& board) {
    record("showScore", {board});
}

void RecordingHost::openURL(const std::string& url) {
    record("openURL", {url});
}

void RecordingHost::showInterstitial(bool show) {
    record("showInterstitial", {flag(show)});
}

void RecordingHost::showExitAd() {
    record("showExitAd");
}

bool RecordingHost::canShowMovieRewards() {
    record("canShowMovieRewards");
    // Showing a movie does not use up this answer; it stays the same until the test changes the
    // field.
    return movieRewardsAvailable;
}

void RecordingHost::showMovieRewards() {
    record("showMovieRewards");
}

void RecordingHost::registerUserNotification() {
    record("registerUserNotification");
}

void RecordingHost::pushCreate(int id, std::int64_t seconds, const std::string& text) {
    // The delay is recorded as passed in, not as a due time: id 7 in 3600 seconds gives "7",
    // "3600" and the text.
    record("pushCreate", {std::to_string(id), std::to_string(seconds), text});
}

void RecordingHost::pushKill(int id) {
    record("pushKill", {std::to_string(id)});
}

void RecordingHost::tweet(const std::string& text, const std::string& url, int kind,
                          const std::string& imagePath) {
    record("tweet", {text, url, std::to_string(kind), imagePath});
}

void RecordingHost::purchaseItem(const std::string& productId) {
    record("purchaseItem", {productId});
}

void RecordingHost::requestPrice(const std::string& productId) {
    record("requestPrice", {productId});
}

bool RecordingHost::isInstalled(const std::string& packageId) {
    record("isInstalled", {packageId});
    // Needs an exact match in the set, which starts empty, so without set-up the answer is false.
    return installedPackages.count(packageId) > 0;
}

void RecordingHost::trackLog(const std::string& category, const std::string& label) {
    record("trackLog", {category, label});
}

}  // namespace host
