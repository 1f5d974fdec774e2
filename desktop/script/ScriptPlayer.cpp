/*
 * Turns parsed commands into engine calls, spread over the frames that beforeFrame() is asked for.
 * run() carries out one command: it acts at once or leaves work behind, as touches in frameSteps_
 * or a count in waitFrames_. beforeFrame() uses up that work, one piece a frame, before it runs
 * another command. A failing command stores its message through fail() and returns false, which
 * ends the loop. The data-ready hook is the second way into run(), for the set-up lines next in
 * the queue.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameApplication.h"
#include "GameUtility.h"
#include "PlayerStateKeys.h"
#include "ScriptClock.h"
#include "StateDump.h"
#include "engine/platform/Application.h"
#include "engine/platform/TextInput.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"

namespace desktop::script {

namespace {

using engine::Director;
using engine::Vec2;

// How long `set` waits for the game data to load before it gives up.
constexpr int kDataWaitLimit = 60 * 30;

// Node space starts at the node's own corner: a 100 x 40 node has its centre at (50, 20), which is
// then taken to world points.
Vec2 centreOf(engine::Node& node) {
    const engine::Size& s = node.getContentSize();
    return node.convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

std::string joinTags(const std::vector<int>& tags) {
    std::string path;
    for (int tag : tags) path += (path.empty() ? "" : "/") + std::to_string(tag);
    return path;
}

}  // namespace

engine::Node* childByTag(engine::Node& node, int tag) {
    if (engine::Node* child = node.getChildByTag(tag)) return child;
    auto* view = dynamic_cast<engine::ScrollView*>(&node);
    return view && view->getContainer() ? view->getContainer()->getChildByTag(tag) : nullptr;
}

// The walk starts at the running scene, so no tags give the scene itself. With tags 4/9/2 and
// nothing at 9, `missing` becomes "4/9".
engine::Node* findByTags(const std::vector<int>& tags, std::string& missing) {
    engine::Node* node = GameUtility::getRunningScene();
    std::vector<int> walked;
    for (int tag : tags) {
        walked.push_back(tag);
        node = node ? childByTag(*node, tag) : nullptr;
        if (!node) {
            missing = joinTags(walked);
            return nullptr;
        }
    }
    return node;
}

void scrollIntoView(engine::Node& node) {
    engine::ScrollView* view = nullptr;
    for (engine::Node* up = node.getParent(); up && !view; up = up->getParent())
        view = dynamic_cast<engine::ScrollView*>(up);
    if (!view) return;
    const Vec2 at = view->convertToNodeSpace(centreOf(node));
    const engine::Size size = view->getViewSize();
    const Vec2 offset = view->getContentOffset();
    const Vec2 lowest = view->getMinContainerOffset();
    Vec2 wanted = offset;
    // Each axis moves only if the centre lies outside the view. In a view 200 wide at offset 0, a
    // centre at 350 asks for 0 + 100 - 350 = -250; with a lowest offset of -180 it is held there
    // and the centre shows at 170. The std::min keeps the lower bound at or below 0 even if the
    // lowest offset is positive, as std::clamp needs.
    if (at.x < 0 || at.x > size.width)
        wanted.x = std::clamp(offset.x + size.width * 0.5f - at.x, std::min(lowest.x, 0.f), 0.f);
    if (at.y < 0 || at.y > size.height)
        wanted.y = std::clamp(offset.y + size.height * 0.5f - at.y, std::min(lowest.y, 0.f), 0.f);
    if (wanted.x != offset.x || wanted.y != offset.y) view->setContentOffset(wanted);
}

ScriptPlayer::ScriptPlayer(std::vector<Command> commands, ScriptClock& clock)
    : commands_(std::move(commands)), clock_(clock) {
    GameApplication::setDataReadyHook([this] { runWaitingSets(); });
}

ScriptPlayer::~ScriptPlayer() {
    // The hook captures `this`, so it is taken out before the player goes.
    GameApplication::setDataReadyHook({});
}

void ScriptPlayer::runWaitingSets() {
    // Waiting at a `set`, or not started (the data loads during the launch).
    if (!waitingForData_ && frames_ > 0) return;
    waitingForData_ = false;
    waitFrames_ = 0;
    // Neither kind takes a frame. The first line of another kind stays for beforeFrame().
    auto setUp = [](Op op) { return op == Op::Set || op == Op::Clock; };
    while (next_ < commands_.size() && setUp(commands_[next_].op)) run(commands_[next_]);
}

bool ScriptPlayer::beforeFrame() {
    for (;;) {
        bool frameTaken = false;
        if (!frameSteps_.empty()) {
            std::function<void()> step = std::move(frameSteps_.front());
            frameSteps_.pop_front();
            step();
            frameTaken = true;
        } else if (waitFrames_ > 0) {
            --waitFrames_;
            frameTaken = true;
        } else if (next_ >= commands_.size() || !run(commands_[next_])) {
            return false;
        }
        // A command that acted at once or only queued work has taken no frame: the loop goes round
        // again, so a tap's touch goes down in the same call that read its line.
        if (frameTaken) {
            clock_.advanceFrame();
            ++frames_;
            return true;
        }
    }
}

bool ScriptPlayer::fail(const Command& c, const std::string& why) {
    error_ = "line " + std::to_string(c.line) + ": " + why;
    return false;
}

bool ScriptPlayer::run(const Command& c) {
    const std::vector<double>& n = c.numbers;
    if (c.op == Op::Set && !GameApplication::isDataReady()) {
        // Nothing to set before the game has read its data: wait for it
        // (runWaitingSets() goes on the moment it is there).
        if (++dataWaitFrames_ > kDataWaitLimit) return fail(c, "set: the game data never loaded");
        waitingForData_ = true;
        // One frame, with next_ still on this line, so the next pass tries it again. The 1801st
        // try, after 30 s of frames, fails.
        waitFrames_ = 1;
        return true;
    }
    // From here on the line counts as used, whether it works or fails; only the data wait above
    // leaves it to be tried again.
    ++next_;
    switch (c.op) {
        case Op::Wait:
            waitFrames_ = framesOf(n[0]);
            return true;
        case Op::Tap:
            queueTap({static_cast<float>(n[0]), static_cast<float>(n[1])});
            return true;
        case Op::Drag:
            queueDrag({static_cast<float>(n[0]), static_cast<float>(n[1])},
                      {static_cast<float>(n[2]), static_cast<float>(n[3])},
                      std::max(1, framesOf(n[4])));
            return true;
        case Op::Back:
            Director::getInstance().getKeypadDispatcher().backClicked();
            return true;
        case Op::Type:
            if (engine::TextInputReceiver* input = engine::TextInput::current()) {
                input->insertText(c.text);
                return true;
            }
            return fail(c, "type: no edit box has the focus");
        case Op::Background: {
            const auto seconds = static_cast<std::int64_t>(n[0]);
            // With the clock at 2147483600, 47 seconds still pass and 48 fail. Checked before the
            // application hears of the background, so a failing line leaves it alone.
            if (clock_.now() + seconds > static_cast<std::int64_t>(kMaxClock))
                return fail(c, "background: the clock would pass 2147483647");
            if (app_) app_->applicationDidEnterBackground();
            // Between the two calls, so the game reads the old time on leaving and the new one on
            // return. No frame is played meanwhile.
            clock_.advanceSeconds(seconds);
            if (app_) app_->applicationWillEnterForeground();
            return true;
        }
        case Op::Clock:
            clock_.set(static_cast<std::int64_t>(n[0]));
            return true;
        case Op::Quit:
            // Nothing is left to run and no error is set, so the script ends as a success.
            next_ = commands_.size();
            return false;
        case Op::Shot: {
            const std::string path = std::filesystem::absolute(c.text).string();
            if (engine::saveScreenshot(path).empty()) return fail(c, "cannot write " + c.text);
            return true;
        }
        case Op::State:
            return writeFile(c, stateJson());
        case Op::Set:
            // The lookup's result is used as it is, so c.text must already be a known key.
            writePlayerState(*findPlayerStateKey(c.text), c.value);
            return true;
        case Op::TapNode:
            return tapNode(c);
    }
    return true;
}

bool ScriptPlayer::tapNode(const Command& c) {
    std::string missing;
    engine::Node* node = findByTags(c.tags, missing);
    if (!node) return fail(c, "tapnode: no node at " + missing + " on the running screen");
    scrollIntoView(*node);
    // Measured after the scroll, which may have moved the node.
    queueTap(centreOf(*node));
    return true;
}

bool ScriptPlayer::writeFile(const Command& c, const std::string& text) {
    std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the last buffered bytes, so a write that fails only then still shows in the
    // test below.
    out.close();
    if (!out) return fail(c, "cannot write " + c.text);
    return true;
}

void ScriptPlayer::queueTap(Vec2 world) {
    frameSteps_.push_back([this, world] { touchDown(world); });
    frameSteps_.push_back([this, world] { touchUp(world); });
}

// Queues frames + 1 steps. For 3 frames from x = 0 to x = 30: down at 0, moves to 10 and 20, then
// a move to 30 and the release in one step.
void ScriptPlayer::queueDrag(Vec2 from, Vec2 to, int frames) {
    frameSteps_.push_back([this, from] { touchDown(from); });
    for (int i = 1; i < frames; ++i) {
        const Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        frameSteps_.push_back([this, at] { touchMove(at); });
    }
    frameSteps_.push_back([this, to] {
        touchMove(to);
        touchUp(to);
    });
}

void ScriptPlayer::touchDown(Vec2 world) {
    engine::TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    // There is one touch object, so a press still held is cancelled before emplace() replaces it.
    if (touch_) touches.touchCancelled(&*touch_);
    touch_.emplace(0, Director::getInstance().convertToUI(world));
    touches.touchBegan(&*touch_);
}

void ScriptPlayer::touchMove(Vec2 world) {
    if (!touch_) return;
    touch_->moveTo(Director::getInstance().convertToUI(world));
    Director::getInstance().getTouchDispatcher().touchMoved(&*touch_);
}

void ScriptPlayer::touchUp(Vec2 world) {
    if (!touch_) return;
    touch_->moveTo(Director::getInstance().convertToUI(world));
    Director::getInstance().getTouchDispatcher().touchEnded(&*touch_);
    // Only now, since touchEnded() is handed a pointer to it.
    touch_.reset();
}

}  // namespace desktop::script
