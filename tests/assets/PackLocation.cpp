/*
 * Ties the tests to the built pack and to the source data, whose two root folders come in as
 * compile-time macros. Lookups go through searchPaths in order, while the boss count and PNG sizes
 * are taken from raw bytes supplied by readFile.
 */
#include "PackLocation.h"

#include <filesystem>
#include <sstream>

#include "GameAssetNames.h"
#include "PackReaders.h"

namespace packtest {

std::string resourceDir() {
    return GRAZ_RESOURCE_DIR;
}
std::string sourceResourceDir() {
    return GRAZ_SOURCE_RESOURCES;
}

std::string findAsset(const std::string& name) {
    for (const std::string& dir : searchPaths()) {
        std::filesystem::path p = std::filesystem::path(resourceDir()) / dir / name;
        if (std::filesystem::is_regular_file(p)) return p.string();
    }
    return "";
}

int bossCount() {
    std::string text = readFile(sourceResourceDir() + "/HD/Data/BossTitle.csv");
    // An empty table also gives -1, because readFile returns "" for both cases.
    if (text.empty()) return -1;
    int n = 0;
    std::istringstream lines(text);
    // Lines holding just blanks or a carriage return are skipped, so CRLF files count the same as
    // LF files.
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) ++n;
    return n;
}

PngSize pngSize(const std::string& path) {
    std::string d = readFile(path);
    // 24 bytes reach to the end of the height field: width is at 16, height at 20, both
    // big-endian.
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return {};
    auto u32 = [&](size_t at) {
        return int(uint8_t(d[at]) << 24 | uint8_t(d[at + 1]) << 16 | uint8_t(d[at + 2]) << 8 |
                   uint8_t(d[at + 3]));
    };
    return {u32(16), u32(20)};
}

}  // namespace packtest
