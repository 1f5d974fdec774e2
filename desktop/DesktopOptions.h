// Command-line flags of the desktop game.
//
// parseDesktopOptions never exits: it returns the options or an error text,
// and the caller prints usage() and leaves with a non-zero status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Device.h"

namespace desktop {

struct DesktopOptions {
    engine::LanguageType language = engine::LanguageType::Japanese;
    engine::Platform platform = engine::Platform::Android;
    std::string dataDir;       // the game's writable directory
    std::string settingsFile;  // the game's settings (keys, server, ids)
    std::string resourceDir;   // the folder holding HD/...
    int windowWidth = 640;
    int windowHeight = 1136;
    bool headless = false;
    double seconds = 10.0;   // how long a headless run plays
    std::string screenshot;  // headless: picture saved at the end
    std::string script;      // commands to play instead of a free session
    std::string record;      // where the window session's input is written as a script
    std::optional<std::uint32_t> seed;
    bool help = false;
};

struct ParseResult {
    std::optional<DesktopOptions> options;
    std::string error;
};

// `defaults` supplies the folders found next to the program.
ParseResult parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions defaults);
std::string usage(const std::string& program);
// $XDG_DATA_HOME/grazmoor, else ~/.local/share/grazmoor.
std::string defaultDataDir();

}  // namespace desktop
