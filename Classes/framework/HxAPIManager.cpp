#include "framework/HxAPIManager.h"

#include <cinttypes>

#include "GameUtility.h"
#include "engine/base/Log.h"
#include "framework/HxJSON.h"
#include "framework/HxNetworking.h"
#include "framework/HxServerAccount.h"
#include "framework/ImageDownloader.h"
#include "records/HxTransaction.h"
#include "records/ServerAccountRecord.h"
#include "records/ServerTables.h"

namespace {

bool hasAccount() {
    return !HxServerAccount::getUserId().empty();
}

// The answer's object; null, logged in the fixed format, when the request
// failed or its body is not one JSON object (tables then stay as they are).
HxJSON* answerObject(const char* handler, engine::HttpResponse* response) {
    if (HxJSON* answer = HxJSON::createObjectWithResponse(response)) return answer;
    // Three cases are told apart: no response at all logs an empty text and code 0, a failed
    // request logs its own error text, and a successful one with an unusable body logs the fixed
    // sentence with its response code.
    const char* error = !response               ? ""
                        : response->isSucceed() ? "the answer is not a JSON object"
                                                : response->getErrorBuffer().c_str();
    engine::log("%s error : %s %d", handler, error,
                response ? static_cast<int>(response->getResponseCode()) : 0);
    return nullptr;
}

std::string decimalId(HxJSON* element) {
    // The server's id is a number but the records are looked up by text, so 42 becomes "42".
    return std::to_string(static_cast<long long>(element->getLongLong("id")));
}

void send(const char* path, HttpRequestType type, const HxParameters* parameters,
          engine::Ref* target, engine::HttpCallback callback) {
    // The parameters are a local of the calling method, so the pointer must not be used after that
    // method returns.
    HxNetworking::create()->request(path, type, parameters, target, std::move(callback));
}

}  // namespace

HxAPIManager* HxAPIManager::sharedInstance() {
    // The initialiser runs once, on the first call. The instance is not released here, which the
    // requests below rely on when they capture `this` for a later answer.
    static HxAPIManager* instance = [] {
        auto* manager = new HxAPIManager();
        manager->init();
        return manager;
    }();
    return instance;
}

void HxAPIManager::createUser(engine::Ref* target, engine::HttpCallback callback) {
    // With an account already stored nothing is sent, and the callback runs at once, before this
    // method returns, with two null pointers. Callbacks given here must therefore accept a null
    // response.
    if (hasAccount()) {
        if (callback) callback(nullptr, nullptr);
        return;
    }
    HxParameters p;
    p.set("lang", GameUtility::getCurrentLanguageStr());
    send("account/user", kHttpRequestPost, &p, target, std::move(callback));
}

void HxAPIManager::getAppToApp() {
    // Without an account the method returns and no answer follows; the methods below that take a
    // callback do not call it in that case either, so a caller must not wait for it.
    if (!hasAccount()) return;
    send("app/app2app", kHttpRequestGet, nullptr, this,
         [this](engine::HttpClient* c, engine::HttpResponse* r) { responseAppToApp(c, r); });
}

void HxAPIManager::postAppToApp(const std::string& toAppId, engine::Ref* target,
                                engine::HttpCallback callback) {
    if (!hasAccount()) return;
    HxParameters p;
    p.set("to_app_id", toAppId);
    send("app/app2app", kHttpRequestPost, &p, target, std::move(callback));
}

void HxAPIManager::getInvitation() {
    if (!hasAccount()) return;
    send("app/invitation", kHttpRequestGet, nullptr, this,
         [this](engine::HttpClient* c, engine::HttpResponse* r) { responseInvitation(c, r); });
}

void HxAPIManager::postInvitation(const std::string& targetUserId, bool isInput,
                                  engine::Ref* target, engine::HttpCallback callback) {
    if (!hasAccount()) return;
    HxParameters p;
    p.set("target_user_id", targetUserId);
    // The flag travels as the text "1" or "0".
    p.set("is_input", isInput ? "1" : "0");
    send("app/invitation", kHttpRequestPost, &p, target, std::move(callback));
}

void HxAPIManager::getPresent(engine::Ref* target, engine::HttpCallback callback) {
    if (!hasAccount()) return;
    send("app/present", kHttpRequestGet, nullptr, target, std::move(callback));
}

void HxAPIManager::getPresent() {
    // Uses the overload above, account check included, with this object's own handler, so the
    // answer refreshes the present table.
    getPresent(this,
               [this](engine::HttpClient* c, engine::HttpResponse* r) { responsePresent(c, r); });
}

void HxAPIManager::postPresent(const std::string& presentId, engine::Ref* target,
                               engine::HttpCallback callback) {
    if (!hasAccount()) return;
    HxParameters p;
    p.set("present_id", presentId);
    send("app/present", kHttpRequestPost, &p, target, std::move(callback));
}

void HxAPIManager::postAccountStore(const std::string& data, engine::Ref* target,
                                    engine::HttpCallback callback) {
    if (!hasAccount()) return;
    HxParameters p;
    p.set("data", data);
    send("account/data/store", kHttpRequestPost, &p, target, std::move(callback));
}

void HxAPIManager::postAccountRestore(const std::string& userId, const std::string& password,
                                      engine::Ref* target, engine::HttpCallback callback) {
    if (!hasAccount()) return;
    HxParameters p;
    p.set("user_id", userId);
    p.set("password", password);
    send("account/data/restore", kHttpRequestPost, &p, target, std::move(callback));
}

void HxAPIManager::responseCreateUser(engine::HttpClient*, engine::HttpResponse* response) {
    HxJSON* answer = answerObject("responseCreateUser", response);
    if (!answer) return;
    HxJSON* user = answer->getJSON("user");
    std::string userId = user ? user->getString("user_id") : "";
    std::string token = user ? user->getString("token") : "";
    ServerAccountRecord::store(userId, token);
}

void HxAPIManager::responseAppToApp(engine::HttpClient*, engine::HttpResponse* response) {
    HxJSON* answer = answerObject("responseAppToApp", response);
    if (!answer) return;
    HxJSON* offers = answer->getJSON("app2app2");
    AppToAppManager* manager = AppToAppManager::create();
    // A missing list is null and skips the loop, so such an answer changes nothing.
    for (unsigned int i = 0; offers && i < offers->getSize(); ++i) {
        HxJSON* element = offers->getJSONAtIndex(static_cast<int>(i));
        HxJSON* app = element ? element->getJSON("to_app") : nullptr;
        if (!app) continue;
        // The probe carries only the field to search by: the app's id, which the record keeps as
        // its name.
        AppToApp* probe = AppToApp::create();
        probe->setName(app->getString("id"));
        // An app that is already stored keeps its row as it is and its icon is not requested
        // again; only rows saved in this pass go on to the download.
        if (!manager->selectWithEntity(probe).empty()) continue;
        auto row = manager->save(AppToApp::createWithJson(element));
        if (!row) continue;
        // The file name is built from the row's name, which is the app's id, so each app has its
        // own icon file.
        ImageDownloader::createImageDownloader()->downloadImageIfNotExist(
            row->getIconUrl(), "AppToAppIcon_" + row->getName() + ".png");
    }
}

void HxAPIManager::responseInvitation(engine::HttpClient*, engine::HttpResponse* response) {
    HxJSON* answer = answerObject("responseInvitation", response);
    if (!answer) return;
    HxJSON* list = answer->getJSON("invitations");
    InvitationManager* manager = InvitationManager::create();
    for (unsigned int i = 0; list && i < list->getSize(); ++i) {
        HxJSON* element = list->getJSONAtIndex(static_cast<int>(i));
        if (!element) continue;
        Invitation* probe = Invitation::create();
        probe->setInvitationId(decimalId(element));
        // Rows already known are left untouched, so a repeated answer does not overwrite what is
        // stored with them.
        if (manager->selectWithEntity(probe).empty())
            manager->save(Invitation::createWithJson(element));
    }
}

void HxAPIManager::responsePresent(engine::HttpClient*, engine::HttpResponse* response) {
    HxJSON* answer = answerObject("responsePresent", response);
    if (!answer) return;
    HxJSON* list = answer->getJSON("presents");
    // The table mirrors the server's list: replaced whole or not at all.
    HxTransaction transaction(kGameDatabaseFile);
    // A failed answer has returned before this point, so the old rows survive it. From here on the
    // deletion and all saves belong to one transaction.
    PresentManager* manager = PresentManager::create();
    if (!manager->deleteAll()) transaction.fail();
    for (unsigned int i = 0; list && i < list->getSize(); ++i) {
        HxJSON* element = list->getJSONAtIndex(static_cast<int>(i));
        if (!element) continue;
        Present* probe = Present::create();
        probe->setPresentId(decimalId(element));
        // The table was just emptied, so a match can only be a row saved earlier in this loop: for
        // ids 7, 7, 9 the second 7 is skipped. A skipped duplicate is no failure, but a save that
        // fails spoils the whole replacement.
        if (manager->selectWithEntity(probe).empty() &&
            !manager->save(Present::createWithJson(element)))
            transaction.fail();
    }
    // Reached after a failure as well: fail() only marks the transaction and the loop runs on to
    // its end.
    transaction.commit();
}
