// The home screen: the field where monsters appear, are tapped and fuse.
//
// MainScene is always the top layer of its scene (`scene()`); other screens
// find it through GameUtility::getRunningScene(). It builds the field
// (background, banner, hero, state box, the monster and magic-circle batch
// nodes, the main menu, the hidden equipment and boss panels), runs the
// advent and present timers, turns taps into gold and fuses complete groups
// of a kind.
//
// Its flows live in one file each: MainScene.cpp the frame and its buttons,
// MainSceneField.cpp advents, taps, the present box and fusion,
// MainSceneRewards.cpp fever, level-up prompts and reward movies,
// MainSceneTutorial.cpp the first-start guide (the "Tutorial" step in the
// player state), MainSceneSharing.cpp the sharing posts. Every dialog goes
// through showAlert(): one is up at a time, the next waits until it closes.
// The first of them remembers what was enabled and locks the field;
// alertCancel() gives back exactly that (no buttons while a fever runs).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AwayBanner.h"
#include "GameCalculator.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

class BossLayer;
class EquipmentLayer;
class Monster;
class MonsterMaster;

class MainScene : public engine::Layer {
  public:
    // Children of the layer.
    enum Tag {
        kTagBanner = 1,
        kTagBackground = 2,
        kTagStateBox = 3,
        kTagSettingLayer = 4,
        kTagEquipmentLayer = 5,
        kTagBossLayer = 6,
        kTagPresentBox = 7,
        kTagPlayer = 8,
        kTagMonsterBatch = 11,
        kTagMagicCircleBatch = 12,
        kTagMainMenu = 13,
        kTagEquipmentBtn = 14,
        kTagBossBtn = 15,
        kTagMenuBtn = 16,
        kTagTweetBtn = 17,
        kTagFeverBtn = 18,
        kTagFeverLabel = 19,
        kTagTapEffect = 1,
        kTagTutorial = 20,
        kTagArrow = 21,
        kTagAwayBanner = 22,
        kTagTapGains = 23,
        kTagFeverBanner = 24,
        kTagFeverCaption = 25,  // on the fever button
    };
    // Children of the monster batch node.
    enum MonsterTag { kTagFusedMonster = 1, kTagAdventMonster = 9, kTagBigMonster = 10 };

    static MainScene* create() { return engine::createAutoreleased<MainScene>(); }
    static engine::Scene* scene();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void keyBackClicked() override;

    virtual int getTweetId() const { return tweetId_; }
    virtual void setTweetId(int id) { tweetId_ = id; }
    virtual bool getIsFever() const { return isFever_; }
    virtual void setIsFever(bool fever) { isFever_ = fever; }
    virtual bool getIsFusion() const { return isFusion_; }
    virtual void setIsFusion(bool fusion) { isFusion_ = fusion; }
    virtual int getAppFGTime() const { return appFGTime_; }
    virtual void setAppFGTime(int seconds) { appFGTime_ = seconds; }
    virtual EquipmentLayer* getEquipmentLayer() const { return equipmentLayer_; }
    virtual void setEquipmentLayer(EquipmentLayer* layer) { equipmentLayer_ = layer; }
    virtual BossLayer* getBossLayer() const { return bossLayer_; }
    virtual void setBossLayer(BossLayer* layer) { bossLayer_ = layer; }
    virtual float getDt() const { return dt_; }
    virtual void setDt(float dt) { dt_ = dt; }
    virtual int getPretutorialIdx() const { return pretutorialIdx_; }
    virtual void setPretutorialIdx(int index) { pretutorialIdx_ = index; }

    // --- the frame ---
    void updateExp();
    void updateJewel();
    void setBtnEnabled(bool enabled);
    // Gives the field back after a dialog: the touch handling and the menu
    // items as they were when the first dialog opened. Does nothing when no
    // dialog took them.
    void alertCancel();
    void resumeVolume();
    // Takes the credit for the time away at once (before anything can stamp
    // the time anew), then shows it after 0.01 s in stateCheckAfter().
    void stateCheck();
    void stateCheckAfter();
    // The app leaves the field: the hearts now are what the next
    // welcome-back note counts from.
    void noteLeaving();
    void achievementCheck();
    // After the tutorial, badges point at the next goal: MONSTER counts the
    // kinds the gold can buy, BOSS shows 1 while the next boss is winnable.
    // Our addition.
    void goalCheck();
    // The server account first, then the presents (badge counts them).
    void responseCreateUser(engine::HttpClient* client, engine::HttpResponse* response);
    void responsePushPresent(engine::HttpClient* client, engine::HttpResponse* response);
    void pressBtn(engine::MenuItem* item);

    // --- advent and tapping ---
    void startAdvent();
    void stopAdvent();
    void adventCheck(float dt);
    void adventCheckWithStr(const std::string& amount);
    // Spends `amount` ("" means TotalEarn) on new monsters, top kinds first.
    void adventMonster(const std::string& amount);
    std::string getFieldEarn() const;
    void touchMonster(Monster* monster);
    void heroAction();
    void effectInPosition(Monster* monster);
    void noEffect(Monster* monster);
    void effectCallBack(engine::Node* sender, Monster* monster);
    // The "+N" of a paid tap over `monster` (TapGainLabels), unless effects are off.
    void showTapGain(Monster* monster, const std::string& gain);
    // The welcome-back note (AwayBanner) for what the entry credited.
    void showAwaySummary(const AwayCredit& credit);
    void adventPresentCheck(float dt);
    void adventPresent();

    // --- fusion ---
    void checkFusion();
    void fusionMove(const std::vector<Monster*>& group);
    void fusion(int kind, int zOrder, engine::Vec2 point);

    // --- screens ---
    void openEquipmentLayer();
    void openBossLayer();
    // The settings menu, made anew each time; it gives input back when closed.
    void openMenuLayer();

    // --- fever, level-up and reward movies ---
    void feverCheck();
    void feverStart();
    void feverEnd();
    // Hero animation and level achievement after a purchase.
    void levelUp();
    // At most one prompt when the equipment menu closes.
    void levelCheck();
    void levelUpMovieCheck();
    // The present box has just been opened: offer the gold movie.
    void expMovieCheck();
    void expMovieStart();
    void jewelMovieStart();
    void expMovieIncentive(bool ok);
    void jewelMovieIncentive(bool ok);
    void expMovieShowed(bool ok);
    void jewelMovieShowed(bool ok);
    // Success alerts after a movie that paid.
    void getExp();
    void getJewel();

    // --- tutorial ---
    enum ArrowDirection { kArrowDown = 0, kArrowUp = 1, kArrowLeft = 2, kArrowRight = 3 };
    void pretutorial();
    void pushPretutorial();
    void tutorialFirst();
    void tutorialFirstAlert();
    void tutorialFirstAlertAfter();
    // Called by the equipment menu when it closes at tutorial step 1.
    void tutorialSecond();
    void tutorialSecondAlert();
    void tutorialSecondAlertAfter();
    // Called by the first paid tap at tutorial step 2.
    void tutorialThird();
    void tutorialFourthAlert();
    void tutorialFourthAlertAfter();
    void addArrow(engine::Vec2 point, int direction);
    void removeArrow();

    // --- sharing prompts ---
    void tweet();
    // Called by the equipment menu after the first purchase of a kind.
    void unlockTweetCheck(int id);
    void unlockTweet();
    void unlockTweetAfter(bool ok);
    void levelUpTweetCheck();
    void levelUpTweet();
    void levelUpTweetAfter(bool ok);

  private:
    static engine::Size win();
    static engine::Vec2 centre();
    // The advent timer at `interval` (scheduling again only changes it).
    void scheduleAdvent(float interval);
    // The present-box timer on (every 1.0 s) or off.
    void schedulePresentCheck(bool on);
    void installBtn();
    void setMainBadge(int tag, int count);
    // The "fever" caption of the jewel button shows outside the tutorial.
    void refreshFeverCaption();
    // The y just under the gold box and its earnings strip.
    float underStateBox() const;
    // The first enabled field sprite under `point` gets tapped; else the present box.
    void tapField(engine::Vec2 point);
    engine::Node* monsterBatch() const { return getChildByTag(kTagMonsterBatch); }
    // The big monster, created at the centre when the field has none.
    class BigMonster* bigMonster();
    // An advent's two phases: the top kind's share of `budget` goes to the
    // big monster (and leaves the budget), then the rest buys monsters.
    void feedBigMonster(MonsterMaster* top, GameCalculator::BigInt& budget);
    void adventOrdinaryMonsters(GameCalculator::BigInt budget);
    void revealKind(int kind);
    // Shows a dialog, or queues it while another is up; a two-button dialog
    // cancels with alertCancel().
    void showAlert(const std::string& text, void (MainScene::*ok)(), int alertType);
    // Remembers what is enabled (unless a dialog already did) and locks the field.
    void lockForDialog();
    // A dialog's button: runs `step`, then shows the next queued dialog.
    void closeAlert(void (MainScene::*step)());
    // Rebase, time away, earnings and hearts, and the new background time.
    void takeAwayCredit();
    // Fever without its price: faster advents for 30 s, then feverEnd().
    void beginFever();
    // Runs `step` on the scene after `seconds`.
    void runAfter(float seconds, void (MainScene::*step)());
    void showMovie(void (MainScene::*incentive)(bool), void (MainScene::*showed)(bool),
                   const char* trackingLabel);
    // Hands a post of "prefix value suffix #tag" with the share link to the host.
    void sendPost(const char* prefixKey, const std::string& value, const char* suffixKey,
                  const std::function<void(bool)>& done, const char* trackingLabel);

    int tweetId_ = 0;
    bool isFever_ = false;
    bool isFusion_ = false;
    // checkFusion's candidates by kind, kept so a check reuses its storage;
    // the group handed to fusionMove lives here (the next check runs later).
    std::vector<std::vector<Monster*>> fusionCandidates_;
    // The boss badge's last answer: the boss files are read only when the
    // next boss or the hero's level changes, not on every goal check.
    struct BossGoal {
        int boss = 0;
        long long level = -1;
        bool winnable = false;
    };
    BossGoal bossGoal_;
    int appFGTime_ = 0;
    EquipmentLayer* equipmentLayer_ = nullptr;  // children
    BossLayer* bossLayer_ = nullptr;
    float dt_ = 0.f;
    long long heartsWhenLeft_ = 0;
    AwayCredit pendingCredit_;
    bool creditPending_ = false;
    struct FieldInput {
        bool touch = false;
        std::vector<std::pair<engine::RefPtr<engine::MenuItem>, bool>> items;
    };
    std::optional<FieldInput> inputBeforeDialog_;
    struct QueuedAlert {
        std::string text;
        void (MainScene::*ok)();
        int alertType;
    };
    std::deque<QueuedAlert> queuedAlerts_;
    bool alertShown_ = false;
    float levelUpSoundLeft_ = 0.f;  // of the level-up jingle playing
    int pretutorialIdx_ = 0;
};
