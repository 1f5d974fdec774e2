/*
 * Keeps small JSON records through the engine's file utilities and picojson, turning failures into
 * return values. Because a missing or malformed file reads as an empty object, callers can read,
 * change and write back the whole object with no special case for a first run.
 */
#include "host/desktop/JsonFile.h"

#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace host {

picojson::object readJsonObject(const std::string& path) {
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path)) return {};
    const auto contents = files.getContents(path);
    picojson::value value;
    // The order matters: the contents are dereferenced only once they are known to be there, and
    // the type is tested after picojson has returned an empty error string.
    if (!contents || !picojson::parse(value, *contents).empty() || !value.is<picojson::object>()) {
        engine::log("host file %s is not a JSON object; starting it afresh", path.c_str());
        return {};
    }
    return value.get<picojson::object>();
}

bool writeJsonObject(const std::string& path, const picojson::object& object) {
    const bool ok =
        engine::FileUtils::getInstance().writeContents(path, picojson::value(object).serialize());
    if (!ok) engine::log("host file %s could not be written", path.c_str());
    return ok;
}

bool appendJsonLine(const std::string& path, const picojson::object& object) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << picojson::value(object).serialize() << '\n';
    out.flush();
    if (!out) engine::log("host file %s could not be appended to", path.c_str());
    // The state after the flush also covers a failed open, since writes to an unopened stream
    // leave it failed.
    return static_cast<bool>(out);
}

}  // namespace host
