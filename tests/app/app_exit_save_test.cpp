// Leaving the program saves what going to the background saves: a session is
// played in a window on SDL's dummy video driver and left by the close button
// or a signal; a new process then starts the game and finds the same gold,
// jewels, level and field.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "ChildProcess.h"
#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameSession.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "engine/backends/sdl/WindowRunner.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

namespace {

// What the player has: gold, jewels, level and the field's value.
std::string progressLine() {
    DataKeeper* keeper = DataKeeper::getInstance();
    auto* field = dynamic_cast<MainScene*>(GameUtility::getRunningScene());
    std::ostringstream line;
    line << "gold " << keeper->getExp() << " jewels " << keeper->getJewel() << " level "
         << keeper->getLevel() << " field " << (field ? field->getFieldEarn() : "none");
    return line.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A session: buys, taps and a filled field change the state in memory only;
// then `leave` ends the program. The progress at the moment the program
// leaves is written to `progressFile` before the game's own handler runs.
class PlayedApp : public GameApplication {
  public:
    PlayedApp(std::function<void()> leave, std::string progressFile)
        : leave_(std::move(leave)), progressFile_(std::move(progressFile)) {}

    bool applicationDidFinishLaunching() override {
        bool ok = GameApplication::applicationDidFinishLaunching();
        engine::Node* player = engine::Node::create();
        player->scheduleOnce("play", 0.3f, [](float) {
            DataKeeper* keeper = DataKeeper::getInstance();
            keeper->setExp("123456789");
            keeper->setJewel(42);
            keeper->setLevel(7);
            if (auto* field = dynamic_cast<MainScene*>(GameUtility::getRunningScene()))
                field->adventCheckWithStr("5000");
        });
        player->scheduleOnce("leave", 1.5f, [this](float) { leave_(); });
        // On the field's layer, which must stay the scene's top layer.
        engine::Director::getInstance().getRunningScene()->getChildren().front()->addChild(player);
        return ok;
    }
    void applicationDidEnterBackground() override {
        writeFile(progressFile_, progressLine());
        GameApplication::applicationDidEnterBackground();
    }

  private:
    std::function<void()> leave_;
    std::string progressFile_;
};

class AppExitSaveTest : public GameSession {
  protected:
    AppExitSaveTest() { engine::Device::setTargetPlatform(engine::Platform::IPhone); }
    ~AppExitSaveTest() override { engine::Device::setTargetPlatform(engine::Platform::Android); }

    std::string file(const char* name) const { return (driver->writableDir() / name).string(); }
};

TEST_F(AppExitSaveTest, LeavingTheWindowSavesEverythingANewStartFinds) {
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"close button",
         [] {
             SDL_Event close{};
             close.type = SDL_WINDOWEVENT;
             close.window.event = SDL_WINDOWEVENT_CLOSE;
             SDL_PushEvent(&close);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        std::filesystem::remove(databasePath());
        const std::string played = file("played.txt"), found = file("found.txt");
        int windowed = test::runInChild([&] {
            PlayedApp app(way.leave, played);
            engine::WindowOptions options;
            options.size = {320, 568};
            options.frameLimit = 600;  // ten seconds if the way out failed
            return engine::runWindowed(app, options);
        });
        ASSERT_EQ(windowed, 0);
        const std::string progress = readFile(played);
        ASSERT_EQ(progress.rfind("gold 123456789 jewels 42 level 7 field ", 0), 0u) << progress;
        ASSERT_EQ(progress.find("field 0"), std::string::npos) << "the field was filled";

        int restarted = test::runInChild([&] {
            GameApplication app;
            driver->launch(app);
            driver->step(0.1);  // the entry rebuilds the field and credits no time
            writeFile(found, progressLine());
            return 0;
        });
        ASSERT_EQ(restarted, 0);
        EXPECT_EQ(readFile(found), progress);
    }
}

}  // namespace
