#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestDriver.h"
#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The scene owns the node once it is added, so the raw pointers here are only for access. A test
// that takes the node out of the scene and goes on using it has to retain it first.
class TimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        driver.runScene(scene);
    }
    // The director's running frame count. Tests store it and compare differences, so the frames
    // already run by the setup do not matter.
    unsigned long long frame() const { return Director::getInstance().getTotalFrames(); }

    test::Driver driver;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// 0.5 s is reached on frame 30. After 29 frames the call must not have happened, and one frame
// later it must have, with the action gone in that same frame.
TEST_F(TimeTest, CallInsideSequenceRunsOnTheFrameItsTimeIsReached) {
    unsigned long long calledAt = 0;
    unsigned long long start = frame();
    node->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calledAt = frame(); })));
    driver.stepFrames(29);
    EXPECT_EQ(calledAt, 0u);
    driver.stepFrames(1);
    EXPECT_EQ(calledAt, start + 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TimeTest, SequencePassesLeftoverTimeOnWithinTheFrame) {
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.2f, {0, 20})));
    // A single frame of 0.2 s: the first move takes 0.1 s and hands the other 0.1 s on, which is
    // half of the second move, so y is 10. If the rest were lost, y would still be 0.
    driver.stepFrame(0.2);  // the first move ends, half of the second runs
    EXPECT_FLOAT_EQ(node->getPosition().x, 10.f);
    EXPECT_NEAR(node->getPosition().y, 10.f, 1e-3);
}

// The body lasts 0.2 s, as the call takes no time, so 2 s hold exactly 10 rounds. Time lost at a
// restart would leave fewer calls and a y other than 0.
TEST_F(TimeTest, RepeatForeverRestartsItsBodyWithoutDrift) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.1f, {0, 3}),
                                                           MoveBy::create(0.1f, {0, -3}),
                                                           CallFunc::create([&] { ++calls; }))));
    driver.step(2.0);
    EXPECT_EQ(calls, 10);
    EXPECT_NEAR(node->getPosition().y, 0.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Both sequences add up to zero: 3 - 3 in y, and 2 - 4 + 4 - 2 in x. They last 0.2 s and 0.3 s but
// new ones start every 1 to 3 frames, so many run at once. The node returns to 100,200 only if
// each action adds its own change and never writes back a position remembered from its start.
TEST_F(TimeTest, OverlappingMovesAddUpOnlyTheirDeltas) {
    node->setPosition(100, 200);
    for (int i = 0; i < 50; ++i) {
        node->runAction(
            Sequence::create(MoveBy::create(0.1f, {0, 3}), MoveBy::create(0.1f, {0, -3})));
        node->runAction(
            Sequence::create(MoveBy::create(0.05f, {2, 0}), MoveBy::create(0.1f, {-4, 0}),
                             MoveBy::create(0.1f, {4, 0}), MoveBy::create(0.05f, {-2, 0})));
        driver.stepFrames(1 + i % 3);
    }
    // Longer than the longest sequence, so even the last ones started have ended.
    driver.step(1.0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPosition().x, 100.f, 1e-3);
    EXPECT_NEAR(node->getPosition().y, 200.f, 1e-3);

    // A position set meanwhile is kept; a MoveTo still ends at its destination.
    node->runAction(MoveBy::create(1.f, {10, 0}));
    // At this point x is 105. The y set by hand next is kept, and the remaining half of the move
    // adds the last 5 points, giving 110,250.
    driver.step(0.5);
    node->setPosition(node->getPosition() + Vec2{0, 50});
    driver.step(0.6);
    EXPECT_NEAR(node->getPosition().x, 110.f, 1e-3);
    EXPECT_NEAR(node->getPosition().y, 250.f, 1e-3);
    node->runAction(MoveTo::create(0.5f, {0, 0}));
    // Adds 3 points in x in all and is over after 0.3 s, while the MoveTo is still running. The
    // MoveTo ends at 0.5 s and lands on 0,0 in spite of them.
    node->runAction(Sequence::create(MoveBy::create(0.1f, {0, 5}), MoveBy::create(0.2f, {3, -5})));
    driver.step(0.6);
    EXPECT_NEAR(node->getPosition().x, 0.f, 1e-3);
    EXPECT_NEAR(node->getPosition().y, 0.f, 1e-3);
}

// The three parts last 0.5 s, 1 s and 0.25 s. At 0.5 s the move and the fade are complete and the
// scale is halfway from 1 to 2; the call after the spawn waits for the full second.
TEST_F(TimeTest, SpawnRunsSideBySideAndEndsWithTheLongest) {
    bool after = false;
    node->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.5f, {50, 0}), ScaleTo::create(1.0f, 2.f),
                                       FadeTo::create(0.25f, 0)),
                         CallFunc::create([&] { after = true; })));
    driver.step(0.5);
    EXPECT_FLOAT_EQ(node->getPosition().x, 50.f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getScale(), 1.5f, 0.02f);
    EXPECT_FALSE(after);
    driver.step(0.5);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
    EXPECT_TRUE(after);
}

// From 350 to 10 is 20 degrees forwards or 340 back. Halfway along the short way is 360, which
// fmod turns into 0; the long way would be at 180.
TEST_F(TimeTest, RotateToTurnsTheShortWayAndActionTagsFindActions) {
    node->setRotation(350.f);
    Action* turn = RotateTo::create(1.f, 10.f);
    turn->setTag(5);
    node->runAction(turn);
    EXPECT_EQ(node->getActionByTag(5), turn);
    driver.step(0.5);
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.f), 0.f,
                0.5f);  // 350 -> 360, not back through 180
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
}

// The node goes at 0.1 s, so the call due at 0.5 s must never come. Afterwards only the scene and
// the flag are read, because the removal may have freed the node.
TEST_F(TimeTest, RemoveSelfEndsTheNodeAndItsOtherActions) {
    bool moved = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    node->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { moved = true; })));
    driver.step(1.0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(moved);
}

// Frames rarely add up to exactly 5 s. Carrying the excess over to the next interval keeps the
// calls at 300, 600 and 900; starting again from zero would let them slip later and later.
TEST_F(TimeTest, TimerKeepsItsOvershootAndFiresEveryIntervalExactly) {
    std::vector<unsigned long long> fired;
    unsigned long long start = frame();
    node->schedule("advent", 5.0f, [&](float) { fired.push_back(frame() - start); });
    driver.step(15.0);
    EXPECT_EQ(fired, (std::vector<unsigned long long>{300, 600, 900}));
}

// However it is scheduled within a frame, a repeating timer fires a whole
// interval later: a 1.5 s timer at 1/60 s frames 90, 180, 270, 360 frames on.
TEST_F(TimeTest, TimerScheduledDuringAFrameFiresOneFullIntervalLater) {
    // The places a timer can be started from: within an action, a queued task or another timer, or
    // outside the frame altogether. They come at different points of a frame, so the timer could
    // wrongly be given part of the current frame's time.
    enum class From { Action, Task, Timer, BetweenFrames };
    for (From from : {From::Action, From::Task, From::Timer, From::BetweenFrames}) {
        unsigned long long scheduledAt = 0;
        std::vector<unsigned long long> fired;
        // Notes the frame in which the timer is really started, since three of the four cases call
        // this later, and the intervals are measured from there.
        auto startTimer = [&] {
            scheduledAt = frame();
            node->schedule("attack", 1.5f, [&](float) { fired.push_back(frame() - scheduledAt); });
        };
        switch (from) {
            case From::Action:
                node->runAction(
                    Sequence::create(DelayTime::create(0.8f), CallFunc::create(startTimer)));
                break;
            case From::Task:
                Director::getInstance().getScheduler().performInMainThread(startTimer);
                break;
            case From::Timer:
                node->scheduleOnce("start", 0.8f, [&](float) { startTimer(); });
                break;
            case From::BetweenFrames:
                startTimer();
                break;
        }
        // The latest start is at 0.8 s, and four intervals of 1.5 s take 6 s more, so 6.8 s are
        // enough for four calls.
        driver.step(7.0);
        // Must stop the test when it fails, as the next check reads the first four entries.
        ASSERT_GE(fired.size(), 4u);
        EXPECT_EQ(std::vector<unsigned long long>(fired.begin(), fired.begin() + 4),
                  (std::vector<unsigned long long>{90, 180, 270, 360}))
            << static_cast<int>(from);
        // Needed before the next round: scheduling "attack" again would only change the interval
        // and keep the old callback, whose captured locals no longer exist.
        node->unscheduleAllCallbacks();
    }
}

TEST_F(TimeTest, ReschedulingOnlyChangesTheInterval) {
    int calls = 0;
    node->schedule("tick", 1.0f, [&](float) { ++calls; });
    driver.step(0.5);
    // The elapsed 0.5 s counts towards the new interval, so the first call is due at 2 s from the
    // very start. A result of 1 and not 100 shows that the first callback stayed.
    node->schedule("tick", 2.0f, [&](float) { calls += 100; });  // same key: callback kept
    driver.step(1.0);
    EXPECT_EQ(calls, 0);  // 1.5 s elapsed < 2 s
    driver.step(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeTest, ATimerMayReplaceItselfFromItsOwnCallback) {
    // A capture too big for the function's own storage: freed with its timer.
    const std::string payload(200, 'x');
    std::vector<std::string> calls;
    std::function<void(float)> second = [&](float) { calls.push_back("second"); };
    node->schedule("beat", 1.0f, [&, payload](float) {
        node->unschedule("beat");
        node->schedule("beat", 1.0f, second);
        calls.push_back(payload.substr(0, 5));  // still alive after the swap
    });
    driver.step(1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"xxxxx"});
    driver.step(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"xxxxx", "second"}));
}

TEST_F(TimeTest, OnceTimerFiresOnceAfterItsDelay) {
    int calls = 0;
    node->scheduleOnce("once", 0.3f, [&](float) { ++calls; });
    driver.step(0.29);
    EXPECT_EQ(calls, 0);
    driver.step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("once"));
}

// One frame covers ten intervals, yet gives one call. The 0.5 s after it shows that the nine
// others were dropped and not saved up for later frames.
TEST_F(TimeTest, LongFrameFiresOnceAndDropsTheRest) {
    int calls = 0;
    node->schedule("beat", 1.0f, [&](float) { ++calls; });
    driver.stepFrame(10.0);
    EXPECT_EQ(calls, 1);
    driver.step(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeTest, RemoveWithCleanupStopsActionsAndTimersForGood) {
    // Removal drops the parent's reference, so the test holds its own until the matching release()
    // at the end.
    node->retain();
    int ticks = 0;
    node->schedule("tick", 0.1f, [&](float) { ++ticks; });
    node->runAction(MoveBy::create(1.f, {100, 0}));
    node->removeFromParent(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    // Coming back into the scene must not bring anything back to life: cleanup has deleted the
    // timer and the move, not just paused them.
    scene->addChild(node);
    driver.step(1.0);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(node->getPosition().x, 0.f);
    node->release();
}

TEST_F(TimeTest, RemoveWithoutCleanupPausesAndResumes) {
    node->retain();
    int ticks = 0;
    node->schedule("tick", 0.1f, [&](float) { ++ticks; });
    node->runAction(MoveBy::create(1.f, {100, 0}));
    // Without cleanup the timer and the move stay attached but stand still while the node is
    // outside the scene. After it is added again, the move still has its full second to run.
    node->removeFromParent(false);
    driver.step(1.0);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(node->getPosition().x, 0.f);
    scene->addChild(node);
    driver.step(1.0);
    // Ten calls are due in one second of 0.1 s intervals; one less is accepted, as rounding may
    // push the last past the end.
    EXPECT_GE(ticks, 9);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.f);
    node->release();
}

// A stopped director ignores the frames it is given. The first frame after the restart has the
// normal length, so the second that went by while stopped is not made up for.
TEST_F(TimeTest, StoppedFrameLoopRunsNothingUntilStarted) {
    int ticks = 0;
    node->schedule("tick", 0.f, [&](float) { ++ticks; });
    Director::getInstance().stopAnimation();
    driver.step(1.0);
    EXPECT_EQ(ticks, 0);
    Director::getInstance().startAnimation();
    driver.stepFrames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(Director::getInstance().getDeltaTime(),
                    static_cast<float>(test::Driver::kFrame));
}

TEST_F(TimeTest, MainThreadTasksRunAtTheStartOfTheNextFrame) {
    std::vector<int> order;
    node->schedule(
        "tick", 0.f, [&](float) { order.push_back(2); }, 0);
    // Queued after the timer was scheduled, yet it runs first, because tasks are handled before
    // the timers of a frame. The empty list below shows that it does not run at once inside this
    // call.
    Director::getInstance().getScheduler().performInMainThread([&] { order.push_back(1); });
    EXPECT_TRUE(order.empty());
    driver.stepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
