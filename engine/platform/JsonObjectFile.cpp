#include "engine/platform/JsonObjectFile.h"

#include <ctime>
#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string damagedName(const std::string& path) {
    std::tm local = Clock::localTime(Clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code error;
    // An error asking is no name taken: the rename then reports it.
    for (int n = 2; fs::exists(name, error); ++n) name = base + "-" + std::to_string(n);
    return name;
}

JsonFileState keepAside(const std::string& path, const std::string& why) {
    const std::string aside = damagedName(path);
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
