// Runs a piece of a test in a child process, so the child's singletons (the
// player state, the achievements) start fresh and a crash or kill stays in it.
//
//   int status = test::runInChild([] { ...; return 0; });
//
// Returns the child's exit status, or 128 + the signal that ended it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test {

inline int runInChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace test
