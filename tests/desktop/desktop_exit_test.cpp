// The desktop program saves on its way out of a headless run: at the end of
// the run, and on SIGTERM or SIGINT in the middle of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "DataKeeper.h"
#include "engine/platform/FileUtils.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "host/recording/RecordingHost.h"

namespace {

namespace fs = std::filesystem;

// Starts the program headless on `dataDir`; its output goes to a file there.
pid_t startGame(const fs::path& dataDir, const char* seconds) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* log = std::fopen((dataDir / "output.txt").c_str(), "w");
        if (log) {
            dup2(fileno(log), STDOUT_FILENO);
            dup2(fileno(log), STDERR_FILENO);
        }
        execl(GRAZMOOR_BINARY, GRAZMOOR_BINARY, "--headless", "--seconds", seconds, "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits until the field has run a minute of game time: its first autosave
// leaves a backup copy. False after a minute of real time.
bool waitUntilPlaying(const fs::path& dataDir) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::error_code error;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!fs::is_empty(dataDir / "backups", error) && !error) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int exitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(DesktopExitTest, EveryEndOfAHeadlessRunSavesThePlayerState) {
    std::string error;
    auto settings = GameSettings::load(GRAZ_CONFIG_FILE, error);
    ASSERT_TRUE(settings) << error;
    GameSettings::install(*settings);
    host::RecordingHost host;  // the real value cipher, to read the saved state
    HxHostLauncher::install(&host);
    const struct {
        const char* way;
        int signal;  // 0: the run plays to its end
    } ways[] = {{"end of the run", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const fs::path dir = fs::temp_directory_path() /
                             ("grazmoor-exit-" + std::to_string(getpid()) + "-" + way.way);
        fs::remove_all(dir);
        fs::create_directories(dir);
        pid_t game = startGame(dir, way.signal ? "86400" : "1");
        ASSERT_GT(game, 0);
        if (way.signal) {
            if (!waitUntilPlaying(dir)) kill(game, SIGKILL);
            kill(game, way.signal);
        }
        EXPECT_EQ(exitStatus(game), 0) << "left by its own way out, not killed";
        // Scores are posted only on the way out (or by the back key).
        EXPECT_TRUE(fs::exists(dir / "leaderboards.json"));

        // The first start imported AppBGTime 0; the field's entry stamps it.
        ASSERT_TRUE(engine::FileUtils::getInstance().setWritablePath(dir.string()));
        DataKeeper* keeper = DataKeeper::getInstance();
        keeper->fetch();
        EXPECT_GT(keeper->getAppBGTime(), 0);
        EXPECT_EQ(keeper->getLastSeenTime(), keeper->getAppBGTime());
        EXPECT_FALSE(fs::is_empty(dir / "backups")) << "a backup after the save";
        fs::remove_all(dir);
    }
    HxHostLauncher::uninstall();
}

}  // namespace
