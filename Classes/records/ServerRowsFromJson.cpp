// Rows of the server-fed tables built from the server's JSON lists.
#include "HxJSON.h"
#include "ServerTables.h"

namespace {
// Server ids are 64-bit numbers kept as text, so 42 becomes "42".
std::string decimal(long long value) { return std::to_string(value); }
}  // namespace

// The json is read without a null check, so the caller must pass a document. No claim state is
// read from it: the row starts with is_got at 0.
Present* Present::createWithJson(HxJSON* json) {
    Present* row = Present::create();
    row->setPresentId(decimal(json->getLongLong("id")));
    row->setPresentType(json->getInt("present_type"));
    row->setPresentNum(json->getInt("num"));
    row->setIsGot(0);
    return row;
}

Invitation* Invitation::createWithJson(HxJSON* json) {
    Invitation* row = Invitation::create();
    row->setInvitationId(decimal(json->getLongLong("id")));
    row->setPresentType(json->getInt("present_type"));
    row->setPresentNum(json->getInt("num"));
    row->setIcon(json->getString("icon"));
    row->setTargetUserId(json->getString("target_user_id"));
    row->setIsGot(0);
    return row;
}

AppToApp* AppToApp::createWithJson(HxJSON* json) {
    AppToApp* row = AppToApp::create();
    // The app's own fields sit in the nested "to_app"; the row id, the reward and is_got come from
    // the outer document. Without "to_app" the app's texts become empty.
    HxJSON* app = json->getJSON("to_app");
    row->setAppToAppId(decimal(json->getLongLong("id")));
    row->setName(app ? app->getString("id") : "");
    row->setJaName(app ? app->getString("app_name_ja") : "");
    row->setPacakgeName(app ? app->getString("package_name") : "");
    row->setAppId(app ? app->getString("app_id") : "");
    row->setUrlScheme(app ? app->getString("url_scheme") : "");
    row->setIconUrl(app ? app->getString("icon") : "");
    row->setPresentNum(json->getInt("num"));
    row->setPresentType(json->getInt("present_type"));
    row->setIsGot(json->getBool("is_got") ? 1 : 0);
    return row;
}
