#include "ServerTables.h"

#include "HxApp2AppLauncher.h"
#include "engine/platform/Device.h"

namespace {
bool isApplePlatform() {
    auto platform = engine::Device::getTargetPlatform();
    return platform == engine::Platform::IPhone || platform == engine::Platform::IPad;
}

// Rows whose is_got is 0, through a probe of the given entity type.
template <class Manager, class Entity>
typename Manager::Rows notYetGot(Manager& manager) {
    engine::RefPtr<Entity> probe(Entity::create());
    probe->setIsGot(0);
    return manager.selectWithEntity(probe.get());
}

template <class Manager, class Row>
bool markGot(Manager& manager, const Row& row) {
    if (!row) return false;
    row->setIsGot(1);
    return static_cast<bool>(manager.save(row.get()));
}
}  // namespace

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
    return row ? row->getPresentNum() : 0;
}

bool PresentManager::setPresentFlag(const std::string& presentId) {
    return markGot(*this, findPresent(presentId));
}

bool PresentManager::deletePresent(const std::string& presentId) {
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
    if (!row) return false;
    return HxApp2AppLauncher::isInstalled(isApplePlatform() ? row->getUrlScheme()
                                                            : row->getPacakgeName());
}

std::string AppToAppManager::getAppId(const std::string& appName) {
    Row row = findApp(appName);
    if (!row) return "";
    return isApplePlatform() ? row->getAppId() : row->getPacakgeName();
}

bool AppToAppManager::setAppToAppFlag(const std::string& appName) {
    return markGot(*this, findApp(appName));
}
