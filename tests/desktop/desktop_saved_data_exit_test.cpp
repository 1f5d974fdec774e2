// The desktop program ends a run whose start failed, or whose last save did
// not reach the file, with one line on stderr and an exit status of its own:
// 3 for a start that could not go on, 4 for a lost last save.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Played {
    int status = -1;
    std::string output;  // stdout and stderr
};

// One second of headless play in English on `dataDir`, with files limited
// to `fileLimit` bytes (a full disk) when that is set.
Played play(const fs::path& dataDir, std::optional<rlim_t> fileLimit = std::nullopt) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        if (fileLimit) {
            std::signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = *fileLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execl(GRAZMOOR_BINARY, GRAZMOOR_BINARY, "--headless", "--seconds", "1", "--lang", "en",
              "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Played played;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        played.output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    played.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return played;
}

bool saysOneLine(const Played& run, const std::string& line) {
    return run.output.find("grazmoor: " + line + "\n") != std::string::npos;
}

TEST(DesktopSavedDataExitTest, AFailedStartEndsWithStatus3AndALostLastSaveWith4) {
    const fs::path dir =
        fs::temp_directory_path() / ("grazmoor-saved-exit-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    Played run = play(dir, 0);  // a first start on a full disk
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_TRUE(saysOneLine(run,
                            "Your saved game could not be written to the data folder. Nothing has "
                            "been changed. Free some disk space or check the folder, then start "
                            "the game again."))
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "new.db"));

    run = play(dir);
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(fs::exists(dir / "new.db"));

    run = play(dir, 1);  // the disk fills up: the game starts, its exit save fails
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_TRUE(saysOneLine(run,
                            "Your progress could not be saved. Free some disk space or check the "
                            "data folder. The game tries again at every save."))
        << run.output;

    fs::rename(dir / "new.db", dir / "moved.db");
    fs::create_directory(dir / "new.db");
    run = play(dir);
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_TRUE(saysOneLine(run,
                            "new.db in the data folder is not a file (a folder or a link). It has "
                            "been left untouched. Move it out of the data folder and start the "
                            "game again."))
        << run.output;
    EXPECT_TRUE(fs::is_directory(dir / "new.db"));
    fs::remove_all(dir);
}

}  // namespace
