// A boss battle: a tapping race between the hero and one boss.
//
// Every touch deals the hero's attack to the boss; every attack interval the
// boss strikes back. Whoever's hit points reach zero first loses, and from
// that moment nothing more can hit (battleEnd). A first win pays the boss's
// jewels and opens the next boss. Every result ends in an alert chain that
// returns to a new main scene; the map button and the back key leave at once
// during the fight, with no result and no refund.
//
//     director.replaceScene(BossScene::scene(bossId));
#pragma once

#include "engine/scene/Scene.h"

class BossScene : public engine::Layer {
  public:
    enum Tag {
        kTagResult = 1,
        kTagBackground = 2,
        kTagOverlay = 3,
        kTagBoss = 4,
        kTagBossMeter = 5,
        kTagHero = 6,
        kTagHeroMeter = 7,
        kTagMenu = 8,
        kTagMapBtn = 9,
    };
    // Children of the overlay, the boss and the hero.
    enum ChildTag { kTagStartLabel = 1, kTagEffect = 1 };

    static engine::Scene* scene(int bossId);
    static BossScene* create(int bossId) { return engine::createAutoreleased<BossScene>(bossId); }

    using Layer::init;
    virtual bool init(int bossId);
    virtual int getBossId() const { return bossId_; }
    virtual void setBossId(int id) { bossId_ = id; }
    virtual long long getHeroHP() const { return heroHP_; }
    virtual void setHeroHP(long long hp) { heroHP_ = hp; }
    virtual long long getHeroAtack() const { return heroAtack_; }
    virtual void setHeroAtack(long long atack) { heroAtack_ = atack; }
    virtual long long getBossHP() const { return bossHP_; }
    virtual void setBossHP(long long hp) { bossHP_ = hp; }
    virtual long long getBossAtack() const { return bossAtack_; }
    virtual void setBossAtack(long long atack) { bossAtack_ = atack; }
    virtual float getBossAtackDuration() const { return bossAtackDuration_; }
    virtual void setBossAtackDuration(float seconds) { bossAtackDuration_ = seconds; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch*) override {}
    void onTouchEnded(engine::Touch*) override {}
    void onTouchCancelled(engine::Touch*) override {}
    void keyBackClicked() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void installBoss();
    void installHero();
    void installBtn();
    void battleStart();
    void battleScheduleStart();
    void tap();
    void bossAtack();
    void battleEnd();
    void battleWin();
    void battleWinAfter();
    void battleLose();
    void tweet();
    void reviewPromotion();
    void review();
    void alertAfter();
    void mainScene();
    // Enables or disables the map button's menu.
    void setControll(bool enabled);

  private:
    // A "Battle ..." label at the window centre.
    engine::Node* bigLabel(const char* text, float heightShare = 0.5f) const;
    // Where the alert chain goes after a win's tweet or cancel.
    void afterWinPrompt();
    bool offersReview() const;
    engine::Action* call(void (BossScene::*step)());
    // A result's alert; the back key answers it (CANCEL, or its only OK).
    void showResultAlert(engine::Action* ok, engine::Action* cancel, engine::Layer* parent,
                         const char* text, int alertType);

    int bossId_ = 0;
    long long heroHP_ = 0;
    long long heroAtack_ = 0;
    long long bossHP_ = 0;
    long long bossAtack_ = 0;
    float bossAtackDuration_ = 0.f;
    bool ended_ = false;
};
