// The invitation-id input of the treasure screen: the player types another
// player's invitation id (at most 8 characters) and receives jewels for it.
// Its parent is the treasure screen (AppToAppLayer), whose list it replaces
// while open; it claims every touch so nothing below reacts.
//
// Children: 1 the caption, 2 the edit box, 3 the panel, 4 the send and back
// menu. Without a stored server account nothing is sent and the failure
// alert ("error") comes at once. An entry whose answer was lost is paid by
// the answer to its retry, once. The send button stays off until the box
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
    enum class Payment { Paid, PaidBefore, NotWritten };
    // Pays the entry's reward with its mark in one save; a repeated answer
    // ("already_entered") pays only a retry of an entry of this device that
    // was not paid yet.
    Payment payEntry(int reward, bool repeated);
    void addEditBox();
    void addButtons();
    void showResult(const std::string& text);

    long long markBefore_ = 0;  // the device's entry mark when the id was sent
    void enableSend(const std::string& text);
};
