// The data takeover screen: "Save" uploads the whole progress and shows the
// ID and password the server issued for it (once; the password is not kept);
// "Load" takes such an ID and password, restores the saved progress and,
// after the success alert, restarts the main scene. Its parent is the
// other-settings screen; it claims every touch while it is up.
//
// Children: 1 labels (title, later ID, password and caution), 2 the close
// menu, 3 the panel, 4 the save and load buttons (in the load form: the send
// button), 5 the ID box, 6 the password box.
//
// Without a stored server account nothing can be sent: the failure alert
// ("error") comes at once and its OK gives the controls back.
#pragma once

#include <string>

#include "BackKeyScreen.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

class DataTakeoverLayer : public engine::Layer,
                          public engine::EditBoxDelegate,
                          public BackKeyScreen {
  public:
    enum Tag {
        kTagLabel = 1,
        kTagCloseMenu = 2,
        kTagPanel = 3,
        kTagMenu = 4,
        kTagIdBox = 5,
        kTagPasswordBox = 6,
    };

    static DataTakeoverLayer* create() { return engine::createAutoreleased<DataTakeoverLayer>(); }
    engine::MenuItem* backKeyItem() const override { return lastItemOf(this, {kTagCloseMenu}); }
    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch*) override { return true; }

    void installMenuBtn();
    void pressSaveBtn();
    void dataSave();
    void responseDataSave(engine::HttpClient* client, engine::HttpResponse* response);
    void pressLoadBtn();
    void dataLoad();
    void responseDataLoad(engine::HttpClient* client, engine::HttpResponse* response);
    void refreshScene();
    void alertCancel();
    void close();

  private:
    void addLabel(const std::string& text, engine::Vec2 position, bool caution = false);
    engine::EditBox* addEditBox(engine::Vec2 position, int tag);
    void showFailure(const std::string& text);
    // An answer that failed or could not be read.
    void showFailedAnswer(engine::HttpResponse* response);
    std::string editBoxText(int tag) const;
};
