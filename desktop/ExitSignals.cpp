#include "ExitSignals.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <initializer_list>

namespace desktop {

namespace {
volatile std::sig_atomic_t requested = 0;

void onExitSignal(int) {
    requested = 1;
}
}  // namespace

void catchExitSignals() {
    // SDL would turn two of them into its quit event, and not SIGHUP.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool exitRequested() {
    return requested != 0;
}

}  // namespace desktop
