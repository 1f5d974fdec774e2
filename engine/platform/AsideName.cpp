#include "engine/platform/AsideName.h"

#include <ctime>
#include <filesystem>

#include "engine/base/Clock.h"

namespace engine {

std::string unusedName(const std::string& base) {
    std::error_code error;
    std::string name = base;
    // An error asking is no name taken: the rename then reports it.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, error)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

std::string asideName(const std::string& path, const std::string& label) {
    std::tm local = Clock::localTime(Clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return unusedName(path + "." + label + "-" + stamp);
}

}  // namespace engine
