// The lists the server feeds: presents, invitation rewards and partner-app
// rewards. Rows are found by their server id or app name through a probe row,
// which holds the same cipher text as the stored rows; when several rows
// match, the last one counts. A row that is asked for but missing reads as 0
// and makes the flag setters return false. Rows made from server JSON are
// not saved until a manager saves them.
#pragma once

#include <string>

#include "records/HxTableManager.h"

class HxJSON;

class Present : public HxBaseEntity {
  public:
    static Present* create() { return engine::createAutoreleased<Present>(); }
    // A new, unsaved row from a server present; null for a null document.
    static Present* createWithJson(const HxJSON* json);
    void setPresentId(const std::string& id) { setText("presentId", id); }
    std::string getPresentId() const { return getText("presentId"); }
    void setPresentNum(int num) { setInt("num", num); }
    int getPresentNum() const { return getInt("num"); }
    void setPresentType(int type) { setInt("present_type", type); }
    int getPresentType() const { return getInt("present_type"); }
    void setIsGot(int got) { setInt("is_got", got); }
    int getIsGot() const { return getInt("is_got"); }
};

class Invitation : public HxBaseEntity {
  public:
    static Invitation* create() { return engine::createAutoreleased<Invitation>(); }
    static Invitation* createWithJson(const HxJSON* json);
    void setInvitationId(const std::string& id) { setText("invitationId", id); }
    std::string getInvitationId() const { return getText("invitationId"); }
    void setPresentType(int type) { setInt("present_type", type); }
    int getPresentType() const { return getInt("present_type"); }
    void setPresentNum(int num) { setInt("num", num); }
    int getPresentNum() const { return getInt("num"); }
    void setIcon(const std::string& icon) { setText("icon", icon); }
    std::string getIcon() const { return getText("icon"); }
    void setTargetUserId(const std::string& id) { setText("target_user_id", id); }
    std::string getTargetUserId() const { return getText("target_user_id"); }
    void setIsGot(int got) { setInt("is_got", got); }
    int getIsGot() const { return getInt("is_got"); }
};

class AppToApp : public HxBaseEntity {
  public:
    static AppToApp* create() { return engine::createAutoreleased<AppToApp>(); }
    // The app's fields come from the member "to_app".
    static AppToApp* createWithJson(const HxJSON* json);
    void setAppToAppId(const std::string& id) { setText("appToAppId", id); }
    std::string getAppToAppId() const { return getText("appToAppId"); }
    // The partner app's key.
    void setName(const std::string& name) { setText("appName", name); }
    std::string getName() const { return getText("appName"); }
    void setJaName(const std::string& name) { setText("app_name_ja", name); }
    std::string getJaName() const { return getText("app_name_ja"); }
    void setPacakgeName(const std::string& name) { setText("package_name", name); }
    std::string getPacakgeName() const { return getText("package_name"); }
    // Store id.
    void setAppId(const std::string& id) { setText("app_id", id); }
    std::string getAppId() const { return getText("app_id"); }
    void setUrlScheme(const std::string& scheme) { setText("url_scheme", scheme); }
    std::string getUrlScheme() const { return getText("url_scheme"); }
    void setIconUrl(const std::string& url) { setText("icon", url); }
    std::string getIconUrl() const { return getText("icon"); }
    void setPresentNum(int num) { setInt("num", num); }
    int getPresentNum() const { return getInt("num"); }
    void setPresentType(int type) { setInt("present_type", type); }
    int getPresentType() const { return getInt("present_type"); }
    void setIsGot(int got) { setInt("is_got", got); }
    int getIsGot() const { return getInt("is_got"); }
};

class PresentManager : public HxTableManager<Present> {
  public:
    static const HxTableDefinition& definition();
    static PresentManager* create() { return engine::createAutoreleased<PresentManager>(); }
    PresentManager() : HxTableManager(definition()) {}

    // Presents not yet received.
    Rows getPresents();
    int getPresentNum(const std::string& presentId);
    bool setPresentFlag(const std::string& presentId);
    bool deletePresent(const std::string& presentId);

  private:
    Row findPresent(const std::string& presentId);
};

class InvitationManager : public HxTableManager<Invitation> {
  public:
    static const HxTableDefinition& definition();
    static InvitationManager* create() { return engine::createAutoreleased<InvitationManager>(); }
    InvitationManager() : HxTableManager(definition()) {}

    Rows getInvitations();
    int getPresentNum(const std::string& invitationId);
    bool setPresentFlag(const std::string& invitationId);

  private:
    Row findInvitation(const std::string& invitationId);
};

class AppToAppManager : public HxTableManager<AppToApp> {
  public:
    static const HxTableDefinition& definition();
    static AppToAppManager* create() { return engine::createAutoreleased<AppToAppManager>(); }
    AppToAppManager() : HxTableManager(definition()) {}

    Rows getAppToApps();
    // Asks the host by url scheme on iPhone and iPad, by package name elsewhere.
    bool isInstalled(const std::string& appName);
    // The store id on iPhone and iPad, the package name elsewhere.
    std::string getAppId(const std::string& appName);
    bool setAppToAppFlag(const std::string& appName);

  private:
    Row findApp(const std::string& appName);
};
