#include "host/desktop/JsonFile.h"

#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonObjectFile.h"

namespace host {

picojson::object readJsonObject(const std::string& path) {
    picojson::object object;
    engine::readJsonObjectFile(path, object);
    return object;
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
