#include "engine/platform/JsonObjectFile.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/AsideName.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

JsonFileState keepAside(const std::string& path, const std::string& why) {
    const std::string aside = asideName(path, "damaged");
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        log("%s is damaged (%s) and could not be kept aside (%s); it is left as it is",
            path.c_str(), why.c_str(), error.message().c_str());
        return JsonFileState::LeftDamaged;
    }
    log("%s is damaged (%s); kept as %s, starting afresh", path.c_str(), why.c_str(),
        aside.c_str());
    return JsonFileState::KeptAside;
}

}  // namespace

JsonFileState readJsonObjectFile(const std::string& path, picojson::object& object) {
    object.clear();
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return JsonFileState::Missing;
    if (!fs::is_regular_file(path, error)) return keepAside(path, "not a file");
    const auto text = FileUtils::getInstance().readFile(path);
    if (!text) return keepAside(path, "unreadable");
    picojson::value root;
    // Fixed reasons: the parser's own text quotes the file's bytes.
    if (text->empty()) return keepAside(path, "empty");
    if (!picojson::parse(root, *text).empty()) return keepAside(path, "not JSON");
    if (!root.is<picojson::object>()) return keepAside(path, "not a JSON object");
    object = std::move(root.get<picojson::object>());
    return JsonFileState::Read;
}

}  // namespace engine
