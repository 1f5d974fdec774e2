// A fresh game on the generated assets and the shipped data for each test:
// the master data imported into a new writable directory and the main scene
// running, with the tutorial done unless a test says otherwise.
#pragma once

#include "GameSession.h"

class BossLayer;
class DataKeeper;
class EquipmentLayer;
class MainScene;

class PanelTest : public GameSession {
  protected:
    // The texts' language is fixed by the first text a program reads, so a
    // program tests one language.
    explicit PanelTest(engine::LanguageType language = engine::LanguageType::English);
    ~PanelTest() override;

    // Replaces the running scene by a new main scene and lets it enter.
    MainScene* startMainScene();
    // The running scene's layer (the last child of the scene).
    engine::Node* runningLayer() const;
    // The main scene's panels, and its buttons that open them.
    EquipmentLayer* equipmentLayer();
    BossLayer* bossLayer();
    void pressMainButton(int tag);

    // Fails for every logged missing picture, frame, font glyph or effect.
    void expectNothingMissing() const;

    DataKeeper* keeper = nullptr;
};
