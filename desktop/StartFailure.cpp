#include "StartFailure.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace desktop {

namespace {

// SDL would try a box even under its dummy driver; with nowhere to show it,
// it must not wait for a click nobody can give.
bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

void reportStartFailure(const std::string& text, bool window, const std::string& boxText) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        std::fprintf(stderr, "grazmoor: %s\n", line.c_str());
    if (!window || !hasDisplay()) return;
    const std::string& shown = boxText.empty() ? text : boxText;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Grazmoor", shown.c_str(), nullptr) != 0)
        std::fprintf(stderr, "grazmoor: no message box: %s\n", SDL_GetError());
}

}  // namespace desktop
