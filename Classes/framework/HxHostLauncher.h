// Where the game installs its phone host.
//
// Every Hx*Launcher forwards to the host installed here: the desktop program
// installs the desktop host at start, tests install a RecordingHost. Installing
// also attaches the game's callback entry points (reward movies, purchases)
// to the host. The host is not owned; uninstall it before it is destroyed.
//
// With no host installed, every launcher call writes one log line naming the
// operation and returns its failure value ("", false, or nothing).
#pragma once

#include "host/Host.h"

class HxHostLauncher {
  public:
    static void install(host::Host* host);
    static void uninstall() { install(nullptr); }
    // The installed host, or null after logging "host missing: <operation>".
    static host::Host* hostFor(const char* operation);
};
