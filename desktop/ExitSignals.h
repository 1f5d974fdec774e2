// SIGTERM and SIGINT during a headless run: the run stops between two frames
// instead of dying, so the game leaves as it does at the end of a run and
// saves. (In a window SDL turns both signals into its quit event itself.)
#pragma once

namespace desktop {

// Catches SIGTERM and SIGINT from now on.
void catchExitSignals();
// True once one of them arrived.
bool exitRequested();

}  // namespace desktop
