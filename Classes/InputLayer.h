// The invitation-id input of the treasure screen: the player types another
// player's invitation id (at most 8 characters) and receives jewels for it.
// Its parent is the treasure screen (AppToAppLayer), whose list it replaces
// while open; it claims every touch so nothing below reacts.
//
// Children: 1 the caption, 2 the edit box, 3 the panel, 4 the send and back
// menu. Without a stored server account nothing is sent and the failure
// alert ("error") comes at once. The send button stays off until the box
// holds a whole id, so an empty or short id is never sent.
#pragma once

#include "BackKeyScreen.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

class InputLayer : public engine::Layer, public engine::EditBoxDelegate, public BackKeyScreen {
  public:
    enum Tag { kTagCaption = 1, kTagEditBox = 2, kTagPanel = 3, kTagMenu = 4 };
    static constexpr int kMaxIdLength = 8;

    static InputLayer* create() { return engine::createAutoreleased<InputLayer>(); }
    engine::MenuItem* backKeyItem() const override { return lastItemOf(this, {kTagMenu}); }
    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch*) override { return true; }

    // Sends only an id of the full length (kMaxIdLength characters).
    void postInvitationId();
    // The send button is on only while the box holds a whole id.
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void responseInvitationId(engine::HttpClient* client, engine::HttpResponse* response);
    void close();

  private:
    void addEditBox();
    void addButtons();
    void showResult(const std::string& text);
    void enableSend(const std::string& text);
};
