// A player's session on the main field, headless: a fresh writable directory,
// a fixed clock, a seeded random source, the generated asset pack and game
// data, a recording host, and the real application started through its splash.
//
//     savedGame([](DataKeeper& k) { k.setTotalEarn("10"); });  // optional
//     start();                                   // splash, import, main field
//     driver->step(5.0);                          // one advent
//     tapNode(monsters().front());
//
// Without savedGame the game starts for the very first time (tutorial step 0).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "TestDriver.h"
#include "host/recording/RecordingHost.h"

class DataKeeper;
class HxAlertView;
class MainScene;
class Monster;

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class FieldTest : public ::testing::Test {
  protected:
    explicit FieldTest(engine::LanguageType language = engine::LanguageType::English);
    ~FieldTest() override;

    // Imports the game data and saves a player state changed by `edit`, as a
    // returning player's (tutorial done, background time now) unless `edit`
    // says otherwise.
    void savedGame(const std::function<void(DataKeeper&)>& edit = {});
    // Launches the game, plays through the splash onto the main field and
    // 0.1 s further, past the entry's state check.
    void start();

    MainScene* field() const;
    // The monsters on the field in child order, the big monster included.
    std::vector<Monster*> monsters() const;
    // How many field monsters of kind `id`.
    int countKind(int id) const;
    // A main-menu button by tag, and whether all / any of the five are on.
    engine::MenuItem* mainButton(int tag) const;
    bool allMainButtonsEnabled() const;
    bool anyMainButtonEnabled() const;

    // Taps the middle of `node` (world position of its centre).
    void tapNode(engine::Node* node);
    static engine::Vec2 centreOf(engine::Node* node);

    // The alert up on the field, its message, and an answer to it (waits
    // until its pop-in is over, taps the button, runs the frame after).
    HxAlertView* alert() const;
    std::string alertText() const;
    void answerAlert(bool ok);

    // Tracking labels the host received for `category`, in order.
    std::vector<std::string> tracked(const std::string& category) const;
    bool musicIs(const std::string& file);

    GameApplication app;
    host::RecordingHost host;
    std::unique_ptr<test::Driver> driver;

  private:
    // The first-start import into this test's new database, as the splash
    // does it, and the process-wide player state read from it.
    void importGameData();
    bool imported_ = false;
};
