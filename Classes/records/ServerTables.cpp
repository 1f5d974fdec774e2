/*
 * Turns server JSON into unsaved rows for presents, invitation rewards and partner-app rewards,
 * and lets the managers look up and claim the stored ones. A manager finds its rows by filling a
 * probe entity with the value sought and passing it to the query methods of HxTableManager. The
 * claim state is the is_got column: the listing methods select rows where it is 0, and the flag
 * setters go through markGot, which sets it to 1 and saves. A row must therefore be saved by a
 * manager before it can be listed or claimed.
 */
#include "records/ServerTables.h"

#include "engine/platform/Device.h"
#include "framework/HxApp2AppLauncher.h"
#include "framework/HxJSON.h"

namespace {
// Decides between url scheme or store id and package name; a target other than iPhone or iPad
// counts as not Apple here.
bool isApplePlatform() {
    auto platform = engine::Device::getTargetPlatform();
    return platform == engine::Platform::IPhone || platform == engine::Platform::IPad;
}

// Rows whose is_got is 0, through a probe of the given entity type.
template <class Manager, class Entity>
typename Manager::Rows notYetGot(Manager& manager) {
    // Only is_got is filled in; the RefPtr holds the probe until the query has returned.
    engine::RefPtr<Entity> probe(Entity::create());
    probe->setIsGot(0);
    return manager.selectWithEntity(probe.get());
}

// False when there is no such row or it was claimed already, so that a
// reward is paid only by the step that claims it.
template <class Manager, class Row>
bool markGot(Manager& manager, const Row& row) {
    // After a successful claim, a second call for the same id finds is_got at 1 and returns false
    // without saving.
    if (!row || row->getIsGot() != 0) return false;
    row->setIsGot(1);
    // A save with a false result is reported as no claim, even though the row object in memory
    // already holds 1.
    return static_cast<bool>(manager.save(row.get()));
}
}  // namespace

Present* Present::createWithJson(const HxJSON* json) {
    if (!json) return nullptr;
    Present* row = create();
    row->setPresentId(std::to_string(json->getLongLong("id")));
    row->setPresentType(json->getInt("present_type"));
    row->setPresentNum(json->getInt("num"));
    // No flag is read from the document: the row starts unclaimed and is claimed through
    // setPresentFlag.
    row->setIsGot(0);
    return row;
}

Invitation* Invitation::createWithJson(const HxJSON* json) {
    if (!json) return nullptr;
    Invitation* row = create();
    row->setInvitationId(std::to_string(json->getLongLong("id")));
    row->setPresentType(json->getInt("present_type"));
    row->setPresentNum(json->getInt("num"));
    row->setIcon(json->getString("icon"));
    row->setTargetUserId(json->getString("target_user_id"));
    row->setIsGot(0);
    return row;
}

AppToApp* AppToApp::createWithJson(const HxJSON* json) {
    if (!json) return nullptr;
    HxJSON* app = json->getJSON("to_app");
    if (!app) app = HxJSON::createWithChar("{}");  // its fields then read as empty
    AppToApp* row = create();
    // The row id comes from the outer document, while the "id" inside "to_app" becomes the name
    // that findApp searches by.
    row->setAppToAppId(std::to_string(json->getLongLong("id")));
    row->setName(app->getString("id"));
    row->setJaName(app->getString("app_name_ja"));
    row->setPacakgeName(app->getString("package_name"));
    row->setAppId(app->getString("app_id"));
    row->setUrlScheme(app->getString("url_scheme"));
    row->setIconUrl(app->getString("icon"));
    row->setPresentNum(json->getInt("num"));
    row->setPresentType(json->getInt("present_type"));
    // Unlike the other two kinds, the server's claim state is kept: a true is_got gives 1, which
    // getAppToApps leaves out and setAppToAppFlag refuses.
    row->setIsGot(json->getBool("is_got") ? 1 : 0);
    return row;
}

// Built on first use and then shared, so the returned reference stays valid for the managers and
// for StoredDataCheck. The column names must equal the keys used by the setters in Present. SQLite
// does not enforce the 32 in nvarchar(32), so a longer id is not cut.
const HxTableDefinition& PresentManager::definition() {
    static const HxTableDefinition table{"HxPresent",
                                         {{"presentId", "nvarchar(32)"},
                                          {"num", "INTEGER DEFAULT 0"},
                                          {"present_type", "INTEGER DEFAULT 0"},
                                          {"is_got", "INTEGER DEFAULT 0"}}};
    return table;
}

PresentManager::Rows PresentManager::getPresents() {
    return notYetGot<PresentManager, Present>(*this);
}

PresentManager::Row PresentManager::findPresent(const std::string& presentId) {
    engine::RefPtr<Present> probe(Present::create());
    probe->setPresentId(presentId);
    return selectLastWithEntity(probe.get());
}

int PresentManager::getPresentNum(const std::string& presentId) {
    Row row = findPresent(presentId);
    // 0 can mean an unknown id as well as a stored count of 0.
    return row ? row->getPresentNum() : 0;
}

bool PresentManager::setPresentFlag(const std::string& presentId) {
    return markGot(*this, findPresent(presentId));
}

bool PresentManager::deletePresent(const std::string& presentId) {
    // A missing id gives false before a delete is attempted; the delete itself goes by a probe
    // with the id, not by the row found here.
    if (!findPresent(presentId)) return false;
    engine::RefPtr<Present> probe(Present::create());
    probe->setPresentId(presentId);
    return deleteWithEntity(probe.get());
}

const HxTableDefinition& InvitationManager::definition() {
    static const HxTableDefinition table{"HxInvitation",
                                         {{"invitationId", "nvarchar(32)"},
                                          {"present_type", "INTEGER DEFAULT 0"},
                                          {"num", "INTEGER DEFAULT 0"},
                                          {"icon", "nvarchar(128)"},
                                          {"target_user_id", "nvarchar(32)"},
                                          {"is_got", "INTEGER DEFAULT 0"}}};
    return table;
}

InvitationManager::Rows InvitationManager::getInvitations() {
    return notYetGot<InvitationManager, Invitation>(*this);
}

InvitationManager::Row InvitationManager::findInvitation(const std::string& invitationId) {
    engine::RefPtr<Invitation> probe(Invitation::create());
    probe->setInvitationId(invitationId);
    return selectLastWithEntity(probe.get());
}

int InvitationManager::getPresentNum(const std::string& invitationId) {
    Row row = findInvitation(invitationId);
    return row ? row->getPresentNum() : 0;
}

bool InvitationManager::setPresentFlag(const std::string& invitationId) {
    return markGot(*this, findInvitation(invitationId));
}

const HxTableDefinition& AppToAppManager::definition() {
    static const HxTableDefinition table{"HxAppToApp",
                                         {{"appToAppId", "nvarchar(32)"},
                                          {"appName", "nvarchar(32)"},
                                          {"app_name_ja", "nvarchar(32)"},
                                          {"package_name", "nvarchar(32)"},
                                          {"app_id", "nvarchar(32)"},
                                          {"url_scheme", "nvarchar(32)"},
                                          {"icon", "nvarchar(128)"},
                                          {"num", "INTEGER DEFAULT 0"},
                                          {"present_type", "INTEGER DEFAULT 0"},
                                          {"is_got", "INTEGER DEFAULT 0"}}};
    return table;
}

AppToAppManager::Rows AppToAppManager::getAppToApps() {
    return notYetGot<AppToAppManager, AppToApp>(*this);
}

AppToAppManager::Row AppToAppManager::findApp(const std::string& appName) {
    engine::RefPtr<AppToApp> probe(AppToApp::create());
    probe->setName(appName);
    return selectLastWithEntity(probe.get());
}

bool AppToAppManager::isInstalled(const std::string& appName) {
    Row row = findApp(appName);
    // An app without a row counts as not installed, and the launcher is not asked.
    if (!row) return false;
    return HxApp2AppLauncher::isInstalled(isApplePlatform() ? row->getUrlScheme()
                                                            : row->getPacakgeName());
}

std::string AppToAppManager::getAppId(const std::string& appName) {
    Row row = findApp(appName);
    // An empty result can mean an unknown app or a row whose field for this platform is empty.
    if (!row) return "";
    return isApplePlatform() ? row->getAppId() : row->getPacakgeName();
}

bool AppToAppManager::setAppToAppFlag(const std::string& appName) {
    return markGot(*this, findApp(appName));
}
