/*
 * Hands an analytics event to the host, or drops it when there is none.
 */
#include "framework/HxTrackerLauncher.h"

#include "framework/HxHostLauncher.h"

void HxTrackerLauncher::trackLog(const std::string& category, const std::string& label) {
    if (auto* host = HxHostLauncher::hostFor("trackLog")) host->trackLog(category, label);
}
