// A JSON object kept in one small file, for the desktop host's local records.
#pragma once

#include <picojson.h>

#include <string>

namespace host {

// The file's object; an empty object when the file is missing, and when it is
// not a JSON object (then kept aside under a dated name, see JsonObjectFile.h).
picojson::object readJsonObject(const std::string& path);
// Replaces the file atomically. False (and logged) on failure.
bool writeJsonObject(const std::string& path, const picojson::object& object);
// Appends `object` as one line. False (and logged) on failure.
bool appendJsonLine(const std::string& path, const picojson::object& object);

}  // namespace host
