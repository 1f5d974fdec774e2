// A player's session with the game, headless: a temporary writable directory
// (so an empty "new.db"), a fixed clock, a captured log, the shipped resources
// on the game's search paths, a recording host and settings with a value key.
//
//     useSessionSettings();              // every outward address, on loopback
//     tap(node);                         // the node's centre, then one frame
//     EXPECT_EQ(alertText(), "...");     // the alert up in the running scene
//     answer(true);                      // OK once it has popped in
//     EXPECT_EQ(tracked("Event"), ...);  // what the host was told to track
//
// One timing rule for every test: a tap runs the frame after it, an answer
// first waits out the alert's pop-in and then runs two frames (its action).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "TestDriver.h"
#include "host/recording/RecordingHost.h"

class GameSettings;
class HxAlertView;

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class GameSession : public ::testing::Test {
  protected:
    static constexpr const char* kValueKey = "0123456789abcdef0123456789ABCDEF";
    static constexpr const char* kApiKey = "TestApiKey000016";
    static constexpr const char* kProductPrefix = "test.grazmoor.jewel.";
    static constexpr const char* kLevelBoard = "level";
    static constexpr const char* kTotalExpBoard = "totalexp";
    static constexpr const char* kWebPage = "http://127.0.0.1:1/grazmoor";
    static constexpr const char* kAndroidReview = "http://127.0.0.1:1/review/android";
    static constexpr const char* kSharePage = "https://share.example.com";

    explicit GameSession(std::int64_t startTime = test::Driver::Options{}.startTime,
                         engine::LanguageType language = engine::LanguageType::English);
    explicit GameSession(engine::LanguageType language);
    ~GameSession() override;

    // Puts `contents` into a file of a private resource folder that is searched
    // before the shipped resources, so a test can replace one data file.
    void overrideResource(const std::string& name, const std::string& contents);
    // Installs settings whose value key is `key`.
    static void useValueKey(const std::string& key);
    // Settings with every outward address, leaderboard and product the game
    // uses; the server is on loopback where nothing listens.
    static GameSettings sessionSettings();
    static void useSessionSettings();
    // Points the installed settings at a game server (base URL ending in '/').
    static void useServer(const std::string& baseUrl, const std::string& apiKey);
    // Runs one statement on new.db outside the record store.
    void rawSql(const std::string& sql);
    std::string databasePath() const;

    // Taps the middle of `node` and runs one frame.
    void tap(engine::Node* node);
    static engine::Vec2 centreOf(engine::Node* node);

    // The visible alert over `layer` (null: anywhere in the running scene,
    // the last one added), its message, and an answer to the last one.
    HxAlertView* alert(engine::Node* layer = nullptr) const;
    std::string alertText(engine::Node* layer = nullptr) const;
    void answer(bool ok);
    // Runs frames until an alert is up over `layer` (see Driver::waitFor).
    bool waitForAlert(engine::Node* layer = nullptr);

    // Child `tag` of `parent` (null safe), and as a menu item.
    static engine::Node* child(engine::Node* parent, int tag);
    static engine::MenuItem* item(engine::Node* parent, int tag);
    static engine::Node* firstChild(engine::Node* parent);
    // The text of the label with `tag` under `parent`, "" when there is none.
    static std::string labelText(engine::Node* parent, int tag);
    // The texts of every label child of `parent`, in child order.
    static std::vector<std::string> labelTexts(engine::Node* parent);

    // Tracking labels the host received for `category`, in order.
    std::vector<std::string> tracked(const std::string& category) const;
    bool tracked(const std::string& category, const std::string& label) const;
    // The tracked "Event" labels, in order.
    std::vector<std::string> events() const { return tracked("Event"); }
    bool hasEvent(const std::string& label) const { return tracked("Event", label); }
    // Times a sound effect was played.
    std::size_t played(const std::string& file);
    // Saves the screen as build/<dir>/screens/<name>.png.
    void saveScreen(const std::string& name);

    std::unique_ptr<test::Driver> driver;
    host::RecordingHost host;

  private:
    std::string overrideDir_;
};
