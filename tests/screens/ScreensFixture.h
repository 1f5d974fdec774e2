// The settings menu's list, shop and server screens on the shipped game data.
//
// ScreensTest installs the session's settings (every outward address,
// leaderboard id and product prefix the screens use) and opens a screen by
// pressing its button on the settings grid. ServerScreensTest adds a real
// server on loopback, fresh installs in their own folders, an account per
// install, admin commands, and a wait for server answers.
#pragma once

#include <string>

#include "MenusFixture.h"
#include "ServerProcess.h"

class ScreensTest : public MenusTest {
  protected:
    ScreensTest();

    // Shows the settings menu and presses its grid button `gridTag`; the
    // screen it opened, if it is a T.
    template <class T>
    T* open(int gridTag) {
        showSettings();
        tap(gridItem(gridTag));
        return screen<T>();
    }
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

    graz::testing::ServerProcess server;
    bool started = false;

  private:
    // Points files and stored settings at the install's folder.
    void pointAtInstall(const std::string& name);
};
