// The rules a takeover save must meet before the server keeps it: the same
// ones the game applies before it replaces local progress, so a save the
// server accepted is one the game will restore.
#pragma once

#include <picojson.h>

#include <string>
#include <string_view>

namespace graz::server {

// The first section or value that is missing or damaged, or "" for a save
// the game accepts.
std::string saveProblem(const picojson::value& save);

// False for bytes that are not well-formed UTF-8 (overlong forms, surrogates
// and code points above U+10FFFF included).
bool isValidUtf8(std::string_view text);

}  // namespace graz::server
