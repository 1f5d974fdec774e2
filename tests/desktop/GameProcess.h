// The real desktop program as a child process of a test: started with its
// flags, its stdout and stderr in one file, waited for with a time limit.
//
//     pid_t game = test::startGame({"--headless", "--data-dir", dir}, dir / "out.txt");
//     EXPECT_EQ(test::waitForExit(game, std::chrono::seconds(60)), 0);
//
// The test target defines GRAZMOOR_BINARY.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

// `workDir` (when given) becomes the program's working directory.
inline pid_t startGame(const std::vector<std::string>& flags, const std::filesystem::path& output,
                       const std::filesystem::path& workDir = {}) {
    std::vector<char*> argv{const_cast<char*>(GRAZMOOR_BINARY)};
    for (const std::string& flag : flags) argv.push_back(const_cast<char*>(flag.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        if (FILE* log = std::fopen(output.c_str(), "w")) {
            dup2(fileno(log), STDOUT_FILENO);
            dup2(fileno(log), STDERR_FILENO);
        }
        execv(GRAZMOOR_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status, 128 + the signal that ended it, or -1 when it had not
// ended within `limit` (it is then killed).
inline int waitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace test
