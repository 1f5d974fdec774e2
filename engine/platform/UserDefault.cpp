#include "engine/platform/UserDefault.h"

#include <picojson.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonObjectFile.h"

namespace engine {

namespace {

const char kFileName[] = "UserDefault.json";

// "" when no writable directory is set: values then live in memory only.
std::string settingsPath() {
    // The file name is appended without a separator, so the directory has to end in a slash.
    const std::string& dir = FileUtils::getInstance().getWritablePath();
    return dir.empty() ? "" : dir + kFileName;
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback) {
    load();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    load();
    values_[key] = value;
    flush();
}

bool UserDefault::hasKey(const std::string& key) {
    load();
    return values_.count(key) != 0;
}

void UserDefault::removeKey(const std::string& key) {
    load();
    if (values_.erase(key) != 0) flush();
}

void UserDefault::flush() {
    load();
    std::string path = settingsPath();
    if (path.empty() || keepFile_) return;
    picojson::object object;
    for (const auto& [key, value] : values_) object.emplace(key, picojson::value(value));
    FileUtils::getInstance().writeContents(path, picojson::value(object).serialize(true));
}

void UserDefault::reload() {
    loaded_ = false;
    keepFile_ = false;
    values_.clear();
}

void UserDefault::load() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    std::string path = settingsPath();
    if (path.empty()) {
        log("UserDefault: no writable directory; settings are kept in memory only");
        return;
    }
    picojson::object root;
    // Settings then live in memory only for this run.
    keepFile_ = readJsonObjectFile(path, root) == JsonFileState::LeftDamaged;
    std::size_t skipped = 0;
    for (const auto& [key, value] : root) {
        if (value.is<std::string>()) {
            values_[key] = value.get<std::string>();
        } else {
            ++skipped;
        }
    }
    if (skipped != 0)
        log("UserDefault: %s has %zu non-text values; ignored", path.c_str(), skipped);
}

}  // namespace engine
