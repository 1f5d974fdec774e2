// The settings menu's list, shop and server screens on the shipped game data.
//
// ScreensTest installs settings with every outward address, leaderboard id
// and product prefix the screens use, and opens a screen by pressing its
// button on the settings grid. ServerScreensTest
// adds a real server on loopback, fresh installs in their own folders, an
// account per install, admin commands, and a wait for server answers.
#pragma once

#include <string>

#include "MenusFixture.h"
#include "ServerProcess.h"

class GameSettings;

class ScreensTest : public MenusTest {
  protected:
    static constexpr const char* kProductPrefix = "test.grazmoor.jewel.";
    static constexpr const char* kLevelBoard = "board.level";
    static constexpr const char* kTotalExpBoard = "board.total";

    ScreensTest();
    static GameSettings testSettings();

    // Shows the settings menu and presses its grid button `gridTag`; the
    // screen it opened, if it is a T.
    template <class T>
    T* open(int gridTag) {
        showSettings();
        tapNode(gridItem(gridTag));
        return screen<T>();
    }
    // Times a sound effect was played.
    std::size_t played(const std::string& file) {
        return driver->audio().count("playEffect " + file);
    }
    // Lets the alert over `layer` finish popping in, then answers it.
    void answer(engine::Layer* layer, bool ok) {
        driver->step(0.5);
        answerAlert(layer, ok);
    }
    // Child `tag` of `parent`, as a menu item.
    static engine::MenuItem* item(engine::Node* parent, int tag);
    // The tracked "Event" labels, in order.
    std::vector<std::string> events() const { return tracked("Event"); }
    bool hasEvent(const std::string& label) const;
};

class ServerScreensTest : public ScreensTest {
  protected:
    ServerScreensTest();
    void SetUp() override;

    // Makes a fresh install in its own folder current (imported, no account).
    void newInstall(const std::string& name);
    // Makes an install made before current again.
    void useInstall(const std::string& name);
    // Creates this install's server account and stores it; its user id.
    std::string signUp();
    // Refreshes the three server lists into the local tables.
    void refreshLists();
    // Until an alert is up over `layer`.
    bool waitForAlert(engine::Layer* layer);

    graz::testing::ServerProcess server;
    bool started = false;

  private:
    // Points files and stored settings at the install's folder.
    void pointAtInstall(const std::string& name);
};
