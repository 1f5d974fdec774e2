// The game's modal dialog: a dimmed backdrop, a panel with a wrapped message
// and "OK" (and "CANCEL") buttons.
//
//     HxAlertView::showAlert(engine::CallFunc::create([this] { alertCancel(); }), nullptr,
//                            this, LocalizedString("SOME_KEY"), kHxAlertOkOnly);
//
// While it is up the view claims every touch at the parent layer's touch
// priority - 1 and its buttons sit at priority - 2, so nothing the parent
// layer (or anything after it in touch order) handles sees a touch. Callers
// switch off their own menus first (menus come earlier in touch order). A
// button hides the view at once, plays "System_BtnPush.wav" and, on the next
// frame, runs its action (when the view has a parent layer and the action is
// not null) and removes the view. Each action runs at most once.
#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"

enum HxAlertType {
    kHxAlertOkCancel = 0,  // "CANCEL" on the left, "OK" on the right
    kHxAlertOkOnly = 1,    // one centred "OK"
};

class HxAlertView : public engine::Layer {
  public:
    static constexpr int kPanelTag = 2;
    static constexpr int kMenuTag = 3;
    static constexpr int kZOrder = 999;

    // Null actions are allowed; the view keeps a reference to each action.
    static HxAlertView* create(engine::Action* okAction, engine::Action* cancelAction,
                               engine::Layer* parentLayer, const char* text, int alertType);
    // Creates the view at the window centre, adds it to `parentLayer` (z 999)
    // and shows it. Does nothing, with a log line, without a parent layer.
    static void showAlert(engine::Action* okAction, engine::Action* cancelAction,
                          engine::Layer* parentLayer, const char* text, int alertType);

    HxAlertView() = default;
    ~HxAlertView() override = default;
    bool onTouchBegan(engine::Touch* touch) override;
    virtual bool init(engine::Action* okAction, engine::Action* cancelAction,
                      engine::Layer* parentLayer, const char* text, int alertType);

    // Takes the touch and plays the panel's pop-in.
    void show();
    void pressOkBtn();
    void pressNoBtn();
    // The device back key: CANCEL when the view has it, else OK.
    void pressBackKey();

  private:
    void addBackdrop();
    engine::Node* addPanel();
    void addMessage(engine::Node* panel, const char* text, int alertType);
    static float buttonTop(int alertType);
    void addButtons(engine::Node* panel, int alertType);
    void close(engine::Action* action);

    engine::Layer* parentLayer_ = nullptr;
    engine::RefPtr<engine::Action> okAction_;
    engine::RefPtr<engine::Action> cancelAction_;
    bool closing_ = false;
    bool hasCancel_ = false;
};
