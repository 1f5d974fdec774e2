/*
 * Turns a link into a child process in three steps: check the URL, find the opener, spawn it. Each
 * step that fails logs a line and returns false. Success means only that the process started; its
 * exit status is collected and dropped.
 */
#include "host/desktop/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace host {
namespace {

std::string lowerPrefix(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry traditionally means the current directory; skipping it keeps a
        // program there from being picked.
        if (dir.empty()) continue;
        std::string candidate = dir;
        candidate.append("/").append(program);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    const bool controlFree =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    return controlFree && (lowerPrefix(url, 7) == "http://" || lowerPrefix(url, 8) == "https://" ||
                           lowerPrefix(url, 7) == "mailto:");
}

bool openUrlWithDesktop(const std::string& url) {
    if (!isOpenableUrl(url)) {
        engine::log("openURL refused: only http, https and mailto links are opened");
        return false;
    }
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        engine::log("openURL (no desktop opener): %s", url.c_str());
        return false;
    }
    // argv takes pointers to writable characters, hence the local copies. They need to live only
    // until posix_spawn returns.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::log("openURL: could not start %s", opener.c_str());
        return false;
    }
    // An ended child stays a zombie until it is waited for. The wait may be long, so it runs on
    // its own thread, with pid copied because this function returns first.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    engine::log("openURL: %s", url.c_str());
    return true;
}

}  // namespace host
