/*
 * The handler only sets a sig_atomic_t flag, a write that is allowed inside a signal handler, and
 * exitRequested() lets the run poll it.
 */
#include "ExitSignals.h"

#include <csignal>

namespace desktop {

namespace {
volatile std::sig_atomic_t requested = 0;

void onExitSignal(int) {
    requested = 1;
}
}  // namespace

void catchExitSignals() {
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool exitRequested() {
    return requested != 0;
}

}  // namespace desktop
