#include "ScriptSession.h"

#include <cstdio>
#include <ctime>
#include <sstream>

#include "ScriptClock.h"
#include "ScriptPlayer.h"
#include "ScriptRecorder.h"
#include "SoundLog.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/sdl/WindowRunner.h"
#include "engine/base/Clock.h"

namespace desktop {

namespace {
constexpr float kFrame = 1.f / 60;

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}
}  // namespace

// Constructor and destructor are defined here, where the clock, player and recorder are complete
// types, as unique_ptr needs to destroy them.
ScriptSession::ScriptSession() = default;
ScriptSession::~ScriptSession() = default;

bool ScriptSession::open(const DesktopOptions& options, std::string& error) {
    std::uint32_t seed = 0;
    // A given seed wins, with or without a recording. With neither, the random source is left as
    // it is.
    if (options.seed) {
        seed = *options.seed;
        engine::Random::seed(seed);
    } else if (!options.record.empty()) {
        // A recording is only replayable with the dice it was played with.
        seed = static_cast<std::uint32_t>(std::time(nullptr));
        engine::Random::seed(seed);
    }
    if (!options.script.empty()) {
        std::string text;
        if (!readFile(options.script, text)) {
            error = "cannot read the script " + options.script;
            return false;
        }
        script::ParsedScript parsed = script::parseScript(text);
        if (!parsed.commands) {
            error = options.script + ": " + parsed.error;
            return false;
        }
        commands_ = std::move(parsed.commands);
    }
    if (!options.script.empty() || !options.record.empty()) {
        // From the start, so the game never sees another clock.
        clock_ = std::make_unique<script::ScriptClock>(std::time(nullptr));
        clock_->install();
    }
    // The player gets a copy, as commands_ stays behind to tell a scripted run from others. Its
    // constructor sets the data-ready hook, so it has to exist before the game loads its data.
    if (commands_) player_ = std::make_unique<script::ScriptPlayer>(*commands_, *clock_);
    if (!options.record.empty()) {
        recordFile_.open(options.record, std::ios::trunc);
        if (!recordFile_) {
            error = "cannot write the recording " + options.record;
            return false;
        }
        recordFile_ << "# Grazmoor input recording; replay with: grazmoor --script "
                    << options.record << " --seed " << seed
                    << " (on a copy of the data folder as it was when the recording began)\n";
        recorder_ = std::make_unique<script::ScriptRecorder>(recordFile_, *clock_);
    }
    return true;
}

bool ScriptSession::report() {
    if (!player_ || !player_->failed()) return true;
    std::fprintf(stderr, "grazmoor: script %s\n", player_->error().c_str());
    return false;
}

bool ScriptSession::play(engine::Application& app, engine::HeadlessRunner& runner,
                         const std::function<bool()>& stop) {
    if (!commands_) return true;
    script::SoundLog::install();
    player_->setApplication(app);
    while (!stop() && player_->beforeFrame()) runner.step(kFrame);
    return report();
}

void ScriptSession::attach(engine::WindowOptions& window, engine::Application& app) {
    if (!commands_ && !recorder_) return;
    window.fixedStep = kFrame;  // game time moves by whole frames, as in a replay
    if (commands_) {
        player_->setApplication(app);
        window.beforeFrame = [this] {
            // Called before each frame; once the log is in place it returns at once.
            script::SoundLog::install();  // the window installs its audio at start
            return player_->beforeFrame();
        };
        return;
    }
    // The window gets a bare pointer and the callbacks capture `this`, so the session must outlive
    // the window's run.
    window.observer = recorder_.get();
    window.beforeFrame = [this] {
        recorder_->frameRuns();
        return true;
    };
}

int ScriptSession::finish(int status) {
    // Comes first, so the recording gets its last wait and "quit" whatever the status is.
    if (recorder_) recorder_->finish();
    if (!report()) return 2;
    return status;
}

}  // namespace desktop
