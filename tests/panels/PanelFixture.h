// A fresh game on the generated assets and the shipped data for each test:
// the master data imported into a new writable directory, the main scene
// running (with the tutorial done unless a test says otherwise), a recording
// host and settings with a value key and outward addresses.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestDriver.h"
#include "host/recording/RecordingHost.h"

class BossLayer;
class DataKeeper;
class EquipmentLayer;
class HxAlertView;
class MainScene;

namespace engine {
class Layer;
class Node;
}  // namespace engine

class PanelTest : public ::testing::Test {
  protected:
    static constexpr const char* kWebPage = "http://127.0.0.1:1/grazmoor";
    static constexpr const char* kAndroidReview = "http://127.0.0.1:1/review/android";

    // The texts' language is fixed by the first text a program reads, so a
    // program tests one language.
    explicit PanelTest(engine::LanguageType language = engine::LanguageType::English);
    ~PanelTest() override;

    // Puts `contents` into a data file searched before the shipped ones.
    void overrideResource(const std::string& name, const std::string& contents);
    // Replaces the running scene by a new main scene and lets it enter.
    MainScene* startMainScene();
    // The running scene's layer (the last child of the scene).
    engine::Node* runningLayer() const;
    // The main scene's panels, and its buttons that open them.
    EquipmentLayer* equipmentLayer();
    BossLayer* bossLayer();
    void pressMainButton(int tag);

    // Taps the centre of `node` on the screen.
    void tapNode(engine::Node* node);
    // The alert shown over `layer`, or null.
    static HxAlertView* alertOn(engine::Node* layer);
    // Its message text ("" without an alert).
    static std::string alertText(engine::Node* layer);
    // Taps the alert's OK or CANCEL button and runs its action.
    void pressAlert(engine::Node* layer, bool ok);

    // Times a sound effect was played.
    std::size_t played(const std::string& file);
    bool tracked(const std::string& category, const std::string& label) const;
    // Fails for every logged missing picture, frame, font glyph or effect.
    void expectNothingMissing() const;
    // Saves the screen as build/<dir>/screens/<name>.png.
    void saveScreen(const std::string& name);

    test::Driver driver;
    host::RecordingHost host;
    DataKeeper* keeper = nullptr;

  private:
    std::string overrideDir_;
};
