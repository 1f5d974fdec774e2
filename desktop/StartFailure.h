// A start of the desktop program that cannot go on: the player is told why,
// on stderr as "grazmoor: <text>" (every line), and, for a window start on a
// machine with a display, also in a message box that waits for OK (`boxText`
// when given, else `text`). The caller then leaves with its non-zero status.
#pragma once

#include <string>

namespace desktop {

void reportStartFailure(const std::string& text, bool window, const std::string& boxText = "");

}  // namespace desktop
