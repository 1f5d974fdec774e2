#include "GameData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FontFace.h"
#include "engine/base/Log.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {
bool readText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Non-empty lines of a text file; -1 when it cannot be read.
int countLines(const std::string& path) {
    std::string text;
    if (!readText(path, text)) return -1;
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) ++n;
    return n;
}
}  // namespace

GameData readGameData(const std::string& dataRoot) {
    GameData data;
    const fs::path hd = fs::path(dataRoot) / "HD";
    std::vector<fs::path> files;
    for (const char* name : {"Localized_ja", "Localized_en"})
        if (fs::exists(hd / name)) files.push_back(hd / name);
    std::error_code ec;
    if (fs::is_directory(hd / "Data", ec))
        for (const auto& entry : fs::directory_iterator(hd / "Data"))
            if (entry.path().extension() == ".csv") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string text;
        if (!readText(file, text)) continue;
        for (char32_t c : decodeUtf8(text))
            if (c >= 32 && c != 0xFEFF) data.textCharacters.insert(c);
        data.sources.push_back(file.string());
    }
    const fs::path bossTitle = hd / "Data" / "BossTitle.csv";
    int n = countLines(bossTitle.string());
    if (n > 0) {
        data.bossCount = n;
    } else {
        engine::log("assetgen: %s not found; making pictures for %d bosses",
                    bossTitle.string().c_str(), kDefaultBossCount);
    }
    return data;
}

}  // namespace assetgen
