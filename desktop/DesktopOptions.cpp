/*
 * Turns the argument list into a DesktopOptions by starting from the caller's defaults and
 * overwriting a field for each flag. The small parsers convert one text each and write their
 * output only on success. Parsing stops at the first error, which travels back as text in the
 * ParseResult. Rules about flag combinations run after the loop, so the order of flags on the
 * command line does not matter. The help text calls defaultDataDir() too, so it shows the folder
 * that applies in the current environment.
 */
#include "DesktopOptions.h"

#include <cstdlib>
#include <sstream>

namespace desktop {

namespace {
// Only the wording for the help and the error message. engine::languageFromCode decides what is
// accepted, so the two must be kept in step.
const std::string kLanguageCodes = "ja, en, zh, fr, it, de, es, nl, ru, ko, hu, pt, ar";

// Splits at the first 'x' and needs both halves to be consumed completely. For "640x1136" x is 3,
// stoi uses 3 characters for 640, and the rest "1136" gives the height. Width and height are
// assigned together, so a bad height leaves both untouched.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // stoi throws when a half has no number, as in "x600", or when it overflows int. Both count as
    // a malformed size.
    try {
        std::size_t used = 0;
        int w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        std::string rest = text.substr(x + 1);
        int h = std::stoi(rest, &used);
        if (used != rest.size() || w < 64 || h < 64 || w > 8192 || h > 8192) return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Accepts more than 0 and up to 86400 seconds. Writing the test as !(value > 0) also refuses
// "nan", which stod parses, and the upper bound refuses "inf".
bool parseSeconds(const std::string& text, double& seconds) {
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        if (used != text.size() || !(value > 0) || value > 86400) return false;
        seconds = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
// The digits-only test comes first because stoull would accept a sign and wrap "-1" to a huge
// value. Ten digits at most fit easily in 64 bits, so stoull cannot throw here, and 4294967296 is
// then refused by the range test.
bool parseSeed(const std::string& text, std::optional<std::uint32_t>& seed) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFFull) return false;
    seed = static_cast<std::uint32_t>(value);
    return true;
}
}  // namespace

// The options are taken by value, so the caller's defaults stay as they were. A repeated flag
// overwrites the earlier value.
ParseResult parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions o) {
    auto fail = [](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves i on to the value, so it may be called only once per flag. Null means the flag was
        // the last argument. The next argument is taken whatever it looks like, even if it starts
        // with "--".
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        // Parsing goes on after this, so an error later in the line is still reported in place of
        // the help.
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--lang" || flag == "--platform" || flag == "--data-dir" ||
                   flag == "--settings" || flag == "--resources" || flag == "--window" ||
                   flag == "--seconds" || flag == "--screenshot" || flag == "--script" ||
                   flag == "--record" || flag == "--seed") {
            const std::string* v = value();
            if (!v) return fail(flag + " needs a value");
            if (flag == "--lang") {
                auto language = engine::languageFromCode(*v);
                if (!language) return fail("--lang takes " + kLanguageCodes + ", not '" + *v + "'");
                o.language = *language;
            } else if (flag == "--platform") {
                if (*v == "android")
                    o.platform = engine::Platform::Android;
                else if (*v == "ios")
                    o.platform = engine::Platform::IPhone;
                else
                    return fail("--platform takes android or ios, not '" + *v + "'");
            } else if (flag == "--window") {
                if (!parseWindowSize(*v, o.windowWidth, o.windowHeight))
                    return fail("--window takes WIDTHxHEIGHT in pixels (64..8192), not '" + *v +
                                "'");
            } else if (flag == "--seconds") {
                if (!parseSeconds(*v, o.seconds)) return fail("--seconds takes a positive number");
            } else if (flag == "--seed") {
                if (!parseSeed(*v, o.seed))
                    return fail("--seed takes a whole number from 0 to 4294967295");
            } else if (flag == "--script") {
                o.script = *v;
            } else if (flag == "--record") {
                o.record = *v;
            } else if (flag == "--data-dir") {
                o.dataDir = *v;
            } else if (flag == "--settings") {
                o.settingsFile = *v;
            } else if (flag == "--resources") {
                o.resourceDir = *v;
            } else {
                // Only --screenshot is left here. A new flag added to the list above without its
                // own branch would store its value in this field.
                o.screenshot = *v;
            }
        } else {
            return fail("unknown flag '" + flag + "'");
        }
    }
    if (!o.screenshot.empty() && !o.headless) return fail("--screenshot needs --headless");
    if (!o.record.empty() && o.headless) return fail("--record needs the window");
    if (!o.record.empty() && !o.script.empty())
        return fail("--record and --script exclude each other");
    if (!o.script.empty() && !o.screenshot.empty())
        return fail("--screenshot does not go with --script (use the script's shot command)");
    return {o, ""};
}

// Apart from the data folder, the defaults named here are literals, so a changed initial value in
// DesktopOptions must be repeated in this text.
std::string usage(const std::string& program) {
    std::ostringstream out;
    out << "usage: " << program << " [flags]\n"
        << "  --lang CODE            device language: " << kLanguageCodes << " (default ja;\n"
        << "                         texts in ja or en, every other language reads en)\n"
        << "  --platform android|ios platform the game believes it runs on (default android)\n"
        << "  --data-dir DIR         where the game keeps its database and settings\n"
        << "                         (default " << defaultDataDir() << ")\n"
        << "  --settings FILE        the game's settings file (default: config/game.json)\n"
        << "  --resources DIR        folder with the game's HD/ assets (default: the build's)\n"
        << "  --window WxH           window size in pixels (default 640x1136)\n"
        << "  --headless             run without a window\n"
        << "  --seconds N            headless: play N seconds of game time (default 10)\n"
        << "  --screenshot FILE.png  headless: save a picture of the last frame\n"
        << "  --script FILE          play the commands of FILE (see the README), then quit\n"
        << "  --record FILE          window: write this session's input as such a script\n"
        << "  --seed N               seed the random source (replays need the recording's)\n"
        << "  --help                 this text\n";
    return out.str();
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
// /data/grazmoor, and with neither variable it is a folder relative to the working directory.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/grazmoor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/grazmoor";
    return "./grazmoor-data";
}

}  // namespace desktop
