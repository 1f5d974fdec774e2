// Opening links with the desktop's opener.
//
// Only http, https and mailto links are opened, through "xdg-open" found on
// PATH, run directly (no shell) with the URL as its one argument; the child
// is reaped in the background. Anything else, or no opener, is logged.
#pragma once

#include <string>

namespace host {

bool isOpenableUrl(const std::string& url);
// True when the opener was started.
bool openUrlWithDesktop(const std::string& url);

}  // namespace host
