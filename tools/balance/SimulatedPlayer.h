// Plays the real game, headless, the way one profile would.
//
// A session runs frames of kFrame seconds in the foreground: real touches on
// the most valuable monster (the big one included) and on the present box,
// purchases through the equipment panel, magic through the settings menu's
// magic screen, battles through the boss panel with touches at 4 a second.
// Every dialog is answered: OK on the field (movies, sharing posts and the
// fevers they give), CANCEL after a battle (no post, no review page). Between
// sessions the app is in the background and the clock jumps: the game's own
// offline earnings and heart recovery pay for the absence.
//
// Like a player it uses the main buttons only while they are on (not during
// a fever). It buys the purchase with the lowest price per point of earn among
// the kinds bought so far and the next one, as soon as it is affordable;
// unlocks the next magic as soon as the jewels suffice; fights the next boss
// when a heart is left and the numbers on the panel say 4 taps a second win.
// When it leaves for a battle it stamps the background time, as the game
// should (the battle's seconds are time away), so it never collects the
// time before the battle a second time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Milestones.h"
#include "Profiles.h"

namespace engine {
class HeadlessRunner;
class Node;
}  // namespace engine
class MainScene;
class BossScene;

namespace balance {

class SimulatedPlayer {
  public:
    static constexpr double kFrame = 0.125;
    static constexpr double kBattleTapsPerSecond = 4.0;

    // `now` is the clock the game reads; the player moves it with the frames.
    SimulatedPlayer(engine::HeadlessRunner& runner, const Profile& profile, std::int64_t& now);

    // Waits for the field after the first start. False when it never came.
    bool start();
    // Plays the profile's sessions until `days` have passed since start().
    void play(double days);
    const Milestones& milestones() const { return milestones_; }

  private:
    struct Boss {
        long long hp = 0;
        long long attack = 0;
        double interval = 0;
    };

    void session();
    void frame();
    bool busy();
    bool answerAlert();
    void onField(MainScene* field);
    void inBattle();
    void tapField(MainScene* field);
    void touch(engine::Node* node);
    bool shop(MainScene* field);
    bool buyMagic(MainScene* field);
    bool fightBoss(MainScene* field);
    bool winnable(int boss, long long level) const;
    void note();
    double elapsed() const { return static_cast<double>(now_ - start_) + fraction_; }

    engine::HeadlessRunner& runner_;
    const Profile& profile_;
    std::int64_t& now_;
    std::int64_t start_ = 0;
    double fraction_ = 0;
    double sessionEnd_ = 0;
    double nextTap_ = 0;
    double nextShop_ = 0;
    double nextBattleTap_ = 0;
    double alertSeen_ = -1;
    engine::Node* alert_ = nullptr;
    bool movieUp_ = false;
    bool inFever_ = false;
    std::vector<Boss> bosses_;
    Milestones milestones_;
};

}  // namespace balance
