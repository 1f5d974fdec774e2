/*
 * Passes reminder calls on to the host looked up by operation name; with no host the call has no
 * effect.
 */
#include "framework/HxLocalPushLauncher.h"

#include "framework/HxHostLauncher.h"

void HxLocalPushLauncher::pushCreate(int id, long seconds, const std::string& text) {
    if (auto* host = HxHostLauncher::hostFor("pushCreate")) host->pushCreate(id, seconds, text);
}

void HxLocalPushLauncher::pushKill(int id) {
    if (auto* host = HxHostLauncher::hostFor("pushKill")) host->pushKill(id);
}
