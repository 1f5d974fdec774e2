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
#include "GameSettings.h"
#include "HxHostLauncher.h"
#include "engine/platform/FileUtils.h"
#include "host/recording/RecordingHost.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    pid_t pid = -1;
    FILE* output = nullptr;  // the program's stdout and stderr
};

GameRun startGame(const std::string& dataDir, const char* seconds) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        execl(GRAZMOOR_BINARY, GRAZMOOR_BINARY, "--headless", "--seconds", seconds, "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    return {pid, fdopen(pipeEnds[0], "r")};
}

// Reads the program's output until the field has checked its state (it
// cancels the reminder then); false when the output ended first.
bool waitUntilPlaying(FILE* output) {
    char line[4096];
    while (std::fgets(line, sizeof line, output)) {
        if (std::string(line).find("local push 1 cancelled") != std::string::npos) return true;
    }
    return false;
}

int exitStatus(GameRun& run) {
    char drain[4096];
    while (std::fgets(drain, sizeof drain, run.output)) {
    }
    std::fclose(run.output);
    int status = 0;
    waitpid(run.pid, &status, 0);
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
        GameRun run = startGame(dir.string(), way.signal ? "86400" : "1");
        ASSERT_NE(run.output, nullptr);
        ASSERT_TRUE(waitUntilPlaying(run.output));
        const auto sent = std::chrono::steady_clock::now();
        if (way.signal) kill(run.pid, way.signal);
        EXPECT_EQ(exitStatus(run), 0) << "left by its own way out, not killed";
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(20));

        // The first start imported AppBGTime 0; only the way out stamps it.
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
