// The settings menu on the shipped game data: a fresh install with the master
// data imported and the menu shown as the scene's top layer.
#pragma once

#include "GameSession.h"
#include "SettingLayer.h"

namespace engine {
class MenuItem;
}  // namespace engine

class MenusTest : public GameSession {
  protected:
    void SetUp() override;

    // Shows a new settings menu alone in a scene and runs one frame.
    SettingLayer* showSettings();
    // The grid item of the settings menu with `tag`.
    engine::MenuItem* gridItem(int tag) const;
    // The screen open over the settings menu, or null.
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(child(settings, SettingLayer::kTagScreen));
    }

    SettingLayer* settings = nullptr;
};
