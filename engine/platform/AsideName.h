// The name a file or folder is kept aside under, beside itself:
// "<path>.<label>-<YYYYMMDD-HHMMSS>" (local time by the engine's clock), with
// "-2", "-3", ... added while that name is taken. Damaged, unreadable and
// replaced files of the writable directory are all kept this way, so a player
// finds them by one pattern.
#pragma once

#include <string>

namespace engine {

std::string asideName(const std::string& path, const std::string& label);

// `base`, or `base` with "-2", "-3", ... when that name is taken (a dangling
// link counts as taken).
std::string unusedName(const std::string& base);

}  // namespace engine
