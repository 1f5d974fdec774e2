// Plays a parsed script, one frame at a time, on whichever backend runs the
// frames: call beforeFrame() before every frame of 1/60 s; it sends the
// frame's touches and runs the commands that take no time, and returns false
// when the script is over (its last line, `quit`, or a failing line).
//
//     ScriptPlayer player(commands, clock);
//     player.setApplication(app);
//     while (player.beforeFrame()) runner.step(1.f / 60);
//     if (player.failed()) fprintf(stderr, "%s\n", player.error().c_str());
//
// Touches are touch 0 in the director's dispatcher; a tap is down in one
// frame and up in the next, a drag of N frames moves in each and lifts in its
// last. The clock moves one frame with each frame played. `set` lines met
// before the game has loaded its data run the moment it has, before the
// first screen is built from it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/base/Types.h"
#include "engine/input/Touch.h"

namespace engine {
class Application;
class Node;
}  // namespace engine

namespace desktop::script {

class ScriptClock;

class ScriptPlayer {
  public:
    // The application may come later (setApplication), before the first frame.
    ScriptPlayer(std::vector<Command> commands, ScriptClock& clock);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    void setApplication(engine::Application& app) { app_ = &app; }
    bool beforeFrame();
    bool failed() const { return !error_.empty(); }
    // "line N: ..." of the failing line.
    const std::string& error() const { return error_; }
    // Frames played so far.
    long long frames() const { return frames_; }

  private:
    // Runs `c`; false when the script stops here.
    bool run(const Command& c);
    bool fail(const Command& c, const std::string& why);
    // The data has just loaded: the `set` (and `clock`) lines waiting for it
    // run before the first screen is made, so it is built from them.
    void runWaitingSets();
    void queueTap(engine::Vec2 world);
    void queueDrag(engine::Vec2 from, engine::Vec2 to, int frames);
    void touchDown(engine::Vec2 world);
    void touchMove(engine::Vec2 world);
    void touchUp(engine::Vec2 world);
    bool tapNode(const Command& c);
    bool writeFile(const Command& c, const std::string& text);

    std::vector<Command> commands_;
    engine::Application* app_ = nullptr;
    ScriptClock& clock_;
    std::size_t next_ = 0;
    long long waitFrames_ = 0;
    int dataWaitFrames_ = 0;
    bool waitingForData_ = false;
    std::deque<std::function<void()>> frameSteps_;
    std::optional<engine::Touch> touch_;
    long long frames_ = 0;
    std::string error_;
};

// A scroll view's content counts as its own children, as a player sees it.
engine::Node* childByTag(engine::Node& node, int tag);
// The node at `tags` below the running screen's own layer, or null (with the
// first tag that found nothing in `missing`).
engine::Node* findByTags(const std::vector<int>& tags, std::string& missing);
// Scrolls the nearest scroll view holding `node` so that its centre shows.
void scrollIntoView(engine::Node& node);

}  // namespace desktop::script
