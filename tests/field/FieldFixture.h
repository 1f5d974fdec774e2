// A player's session on the main field, headless: the generated asset pack and
// game data, the session's settings, and the real application started through
// its splash.
//
//     savedGame([](DataKeeper& k) { k.setTotalEarn("10"); });  // optional
//     start();                                   // splash, import, main field
//     driver->step(5.0);                          // one advent
//     tap(monsters().front());
//
// Without savedGame the game starts for the very first time (tutorial step 0).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "GameSession.h"

class DataKeeper;
class MainScene;
class Monster;

namespace engine {
class MenuItem;
}  // namespace engine

class FieldTest : public GameSession {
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

    bool musicIs(const std::string& file);

    GameApplication app;

  private:
    // The first-start import into this test's new database, as the splash
    // does it, and the process-wide player state read from it.
    void importGameData();
    bool imported_ = false;
};
