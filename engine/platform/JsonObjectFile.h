// A JSON object kept in one file of the writable directory (the stored
// settings, the desktop host's records).
//
// A file that is there but is no JSON object (truncated, empty, random bytes,
// unreadable) is never silently replaced: it is renamed beside itself to
// "<name>.damaged-<YYYYMMDD-HHMMSS>" (local time; "-2", "-3", ... when that
// name is taken) with one log line naming both, and the caller starts from an
// empty object. When even the rename fails the file is left as it is (also
// logged), and the caller must not write over it.
#pragma once

#include <picojson.h>

#include <string>

namespace engine {

enum class JsonFileState {
    Missing,      // no file: an empty object
    Read,         // the file's object
    KeptAside,    // damaged and renamed: an empty object, the name is free
    LeftDamaged,  // damaged and could not be renamed: leave the file alone
};

// `path` is used as it is (an absolute path), never through the search paths.
JsonFileState readJsonObjectFile(const std::string& path, picojson::object& object);

}  // namespace engine
