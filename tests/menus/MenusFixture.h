// The settings menu on the shipped game data: a fresh install with the master
// data imported, the menu shown as the scene's top layer, and helpers that tap
// nodes, answer alerts and read what the host was told to track.
#pragma once

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SettingLayer.h"

namespace engine {
class Node;
class Layer;
class MenuItem;
}  // namespace engine

class MenusTest : public GameTest {
  protected:
    void SetUp() override;

    // Shows a new settings menu alone in a scene and runs one frame.
    SettingLayer* showSettings();
    // The grid item of the settings menu with `tag`.
    engine::MenuItem* gridItem(int tag) const;
    // The screen open over the settings menu (child tag 16), or null.
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(child(settings, 16));
    }

    // Taps the centre of `node` and runs a frame.
    void tapNode(engine::Node* node);
    // The alert over `layer`, or null.
    engine::Node* alertOver(engine::Layer* layer) const;
    std::string alertText(engine::Layer* layer) const;
    // Taps OK (or CANCEL) of the alert over `layer` and runs its action.
    void answerAlert(engine::Layer* layer, bool ok);
    // Labels tracked under `category`, in order.
    std::vector<std::string> tracked(const std::string& category) const;
    // Saves build/<dir>/screens/<name>.png.
    void saveScreen(const std::string& name);

    static engine::Node* child(engine::Node* parent, int tag);
    static engine::Node* firstChild(engine::Node* parent);
    // The text of the label with `tag` under `parent`, "" when there is none.
    static std::string labelText(engine::Node* parent, int tag);
    // The texts of every label child of `parent`, in child order.
    static std::vector<std::string> labelTexts(engine::Node* parent);

    SettingLayer* settings = nullptr;
};
