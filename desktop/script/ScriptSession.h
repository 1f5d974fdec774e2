// What --script, --record and --seed add to a run of the desktop program.
//
//     desktop::ScriptSession session;
//     if (!session.open(options, error)) exit 2;    // before anything plays
//     headless: session.play(app, runner, stop)  in place of the timed frames
//     window:   session.attach(window, app); status = session.finish(status);
//
// open() seeds the random source, reads and checks the whole script and
// opens the recording file, so a bad script or an unwritable recording stops
// the program before the game touches the player's data. A script that
// fails later stops with "line N: ..." on stderr and exit status 2, ending
// the program the way closing the window does.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "Script.h"

namespace engine {
class Application;
class HeadlessRunner;
struct WindowOptions;
}  // namespace engine

namespace desktop {

namespace script {
class ScriptClock;
class ScriptPlayer;
class ScriptRecorder;
}  // namespace script

class ScriptSession {
  public:
    ScriptSession();
    ~ScriptSession();

    bool open(const DesktopOptions& options, std::string& error);
    bool scripted() const { return commands_.has_value(); }
    // Headless: plays the script to its end, or until `stop` says so before
    // a frame; true unless a line failed.
    bool play(engine::Application& app, engine::HeadlessRunner& runner,
              const std::function<bool()>& stop);
    // Window: hooks the script or the recorder into the window's frames.
    void attach(engine::WindowOptions& window, engine::Application& app);
    // The program's exit status once the window closed with `status`.
    int finish(int status);

  private:
    bool report();

    std::optional<std::vector<script::Command>> commands_;
    std::unique_ptr<script::ScriptClock> clock_;
    std::unique_ptr<script::ScriptPlayer> player_;
    std::ofstream recordFile_;
    std::unique_ptr<script::ScriptRecorder> recorder_;
};

}  // namespace desktop
