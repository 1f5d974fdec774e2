#include "framework/HxRetiredAccount.h"

#include <string>

#include "LocalizedString.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "framework/HxAPIManager.h"
#include "framework/HxAlertView.h"
#include "framework/HxJSON.h"
#include "framework/HxServerAccount.h"
#include "records/ServerAccountRecord.h"

namespace {

constexpr const char* kRestorePath = "account/data/restore";

// The token the server refused last; a restore's 401 is read by it.
std::string& refusedToken() {
    static std::string token;
    return token;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first, since the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

engine::CallFunc* call(std::function<void()> fn) {
    return engine::CallFunc::create(std::move(fn));
}

void showOutcome(engine::Layer* layer, bool created, const std::function<void()>& after) {
    // A layer that has left the scene cannot show the alert, so the flow goes straight on.
    if (!layer->isRunning()) {
        if (after) after();
        return;
    }
    const char* text = created ? LocalizedString("ACCOUNT_NEW_DONE") : "error";
    HxAlertView::showAlert(call([after] {
                               if (after) after();
                           }),
                           nullptr, layer, text, kHxAlertOkOnly);
}

void startNewAccount(engine::Layer* layer, const std::function<void()>& after) {
    ServerAccountRecord::store("", "");
    HxAPIManager::sharedInstance()->createUser(
        layer, [layer, after](engine::HttpClient* client, engine::HttpResponse* response) {
            HxAPIManager::sharedInstance()->responseCreateUser(client, response);
            const bool created = !HxServerAccount::getUserId().empty();
            engine::log("new account after the takeover: %s", created ? "made" : "failed");
            showOutcome(layer, created, after);
        });
}

}  // namespace

// A 401 without a stored token is not a retirement, as there is no token to refuse.
bool HxRetiredAccount::isRetiredAnswer(engine::HttpResponse* response) {
    if (!response || response->getResponseCode() != 401) return false;
    const std::string token = HxServerAccount::getToken();
    if (token.empty()) return false;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string url = request ? request->getUrl() : "";
    HxJSON* body = HxJSON::createWithResponse(response);
    // A body that is no JSON object, such as a web page, also gives "" here.
    if (body->getString("detail").empty()) return false;  // not the server's refusal
    // A restore's 401 is only compared, never remembered. If token A was refused elsewhere, the
    // restore counts while A is stored; once B replaces it, the same 401 means wrong input again.
    // After a restart nothing is remembered until another request is refused.
    if (endsWith(url.substr(0, url.find('?')), kRestorePath)) return refusedToken() == token;
    refusedToken() = token;
    return true;
}

void HxRetiredAccount::offerNewAccount(engine::Layer* layer, const std::function<void()>& after) {
    // OK leads on to the account request, while CANCEL changes nothing and just runs `after`.
    HxAlertView::showAlert(call([layer, after] { startNewAccount(layer, after); }), call([after] {
                               if (after) after();
                           }),
                           layer, LocalizedString("ACCOUNT_MOVED_ALERT"), kHxAlertOkCancel);
}
