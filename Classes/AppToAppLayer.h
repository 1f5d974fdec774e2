// The treasure screen: every jewel reward the server holds for the player
// (partner-app offers, presents, invitations), claimed one at a time through
// the server, then the player's own invitation id (shared on a press) and
// the row that opens the invitation-id input. Its parent is the settings
// menu.
//
// Children: 1 the title, 3 the input layer while open, 4 the close menu,
// 8 the panel; in the panel 2 the scroll view, holding 5 the list menu
// (reward rows tag 1, the share row 7, the input row 6).
//
// A claim pays the row's reward once: the server refuses a second claim, and
// the claimed row leaves the list. A claim answered after the screen has
// left the scene still marks and pays the row, but touches no screen.
// Without a stored server account nothing is sent and the failure alert
// ("error") comes at once.
#pragma once

#include "AppToAppBtn.h"
#include "BackKeyScreen.h"
#include "InvitationBtn.h"
#include "PresentBtn.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Scene.h"

class MenuEx;

class AppToAppLayer : public engine::Layer, public BackKeyScreen {
  public:
    enum Tag {
        kTagTitle = 1,
        kTagScrollView = 2,
        kTagInput = 3,
        kTagCloseMenu = 4,
        kTagListMenu = 5,
        kTagListFrame = 9,
        kTagPanel = 8,
        kTagRewardRow = 1,
        kTagInputRow = 6,
        kTagShareRow = 7,
    };
    static constexpr float kRowPitch = 50.f;

    static AppToAppLayer* create() { return engine::createAutoreleased<AppToAppLayer>(); }
    engine::MenuItem* backKeyItem() const override { return lastItemOf(this, {kTagCloseMenu}); }
    bool init() override;

    void installBtn();
    void setControl(bool enabled);
    void close();

    void pressAppToAppBtn(engine::MenuItem* item);
    void pressPresentBtn(engine::MenuItem* item);
    void pressInvitationBtn(engine::MenuItem* item);
    void pressInvitationIdShareBtn(engine::MenuItem* item);
    void pressInvitationIdInputBtn(engine::MenuItem* item);

    void responseAppToApp(engine::HttpClient* client, engine::HttpResponse* response);
    void responsePresent(engine::HttpClient* client, engine::HttpResponse* response);
    void responseInvitation(engine::HttpClient* client, engine::HttpResponse* response);

    AppToAppBtn* getPressAppToAppBtn() const { return pressAppToAppBtn_.get(); }
    void setPressAppToAppBtn(AppToAppBtn* row) { pressAppToAppBtn_ = row; }
    PresentBtn* getPressPresentBtn() const { return pressPresentBtn_.get(); }
    void setPressPresentBtn(PresentBtn* row) { pressPresentBtn_ = row; }
    InvitationBtn* getPressInvitationBtn() const { return pressInvitationBtn_.get(); }
    void setPressInvitationBtn(InvitationBtn* row) { pressInvitationBtn_ = row; }

    // The list menu, or null while the list is removed.
    MenuEx* listMenu() const;

    // The alert texts and tracking label of one kind of claim.
    struct ClaimKind {
        const char* prefixKey;
        const char* suffixKey;
        const char* trackLabel;
    };

  private:
    // Marks the row claimed and pays it (or not, on failure), then, while
    // this screen is shown, tells the player.
    void finishClaim(const ClaimKind& kind, engine::HttpResponse* response,
                     const std::function<bool()>& markClaimed, int reward);
    // True when the row was unpaid and now is paid, in one transaction.
    static bool payClaim(const std::function<bool()>& markClaimed, int reward);
    engine::HttpCallback claimCallback(void (AppToAppLayer::*handler)(engine::HttpClient*,
                                                                      engine::HttpResponse*));
    bool noAccount();
    void removeList();
    void alert(const std::string& text, void (AppToAppLayer::*after)());
    void addRows(MenuEx* menu, float contentHeight, float width);

    // Kept until the answer has been handled (the list may be rebuilt).
    engine::RefPtr<AppToAppBtn> pressAppToAppBtn_;
    engine::RefPtr<PresentBtn> pressPresentBtn_;
    engine::RefPtr<InvitationBtn> pressInvitationBtn_;
};
