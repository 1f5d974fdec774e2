// SIGTERM, SIGINT and SIGHUP (a closed terminal) end a run between two
// frames instead of killing it, so the game leaves as it does at the end of a
// run and saves: headless, scripted and in a window alike. SDL is told to
// leave the signals alone, and the window loop asks exitRequested() before
// every frame.
#pragma once

namespace desktop {

// Catches the three signals from now on.
void catchExitSignals();
// True once one of them arrived.
bool exitRequested();

}  // namespace desktop
