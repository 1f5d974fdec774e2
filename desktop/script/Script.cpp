/*
 * Parses a script text into a list of commands and checks it completely before anything is played.
 * parseScript goes line by line, and parseLine looks the first word up in kSyntax, which decides
 * whether numbers or one text follow. Numbers then go through checkRanges and text through
 * readText. Each helper reports a problem as a text, with empty meaning success, and parseScript
 * puts the line number in front.
 */
#include "Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "PlayerStateKeys.h"

namespace desktop::script {

namespace {

struct Syntax {
    const char* name;
    Op op;
    int numbers;  // how many numeric arguments; -1 for one text argument
};

// A new command needs a row here, and also a case in checkRanges if its numbers are limited or in
// readText if it takes text.
constexpr Syntax kSyntax[] = {
    {"wait", Op::Wait, 1},    {"tap", Op::Tap, 2},    {"drag", Op::Drag, 5},
    {"back", Op::Back, 0},    {"type", Op::Type, -1}, {"background", Op::Background, 1},
    {"clock", Op::Clock, 1},  {"quit", Op::Quit, 0},  {"shot", Op::Shot, -1},
    {"state", Op::State, -1}, {"set", Op::Set, -1},   {"tapnode", Op::TapNode, -1},
};

// Removing '\r' matters for files with CRLF line ends, since getline strips only the '\n'.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole word must be used up, so "1.5s" fails. strtod also understands "inf" and "nan", which
// the isfinite test refuses.
bool readNumber(const std::string& word, double& number) {
    char* end = nullptr;
    number = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(number);
}

// The strict comparison means a bare ".png" without a file name does not count.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() > tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Empty when every number of `c` is in its range.
std::string checkRanges(const Command& c) {
    auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    // Reads X at i and Y at i + 1. A drag holds X Y X Y SECONDS, so its points start at 0 and 2
    // and its duration is at 4. parseLine checks the count first, which keeps these indexes in
    // bounds.
    auto point = [&](std::size_t i) {
        return within(c.numbers[i], 0, kDesignWidth) && within(c.numbers[i + 1], 0, kDesignHeight);
    };
    switch (c.op) {
        case Op::Wait:
            if (!within(c.numbers[0], 0, kMaxWait)) return "wait takes 0 to 86400 seconds";
            break;
        case Op::Tap:
            if (!point(0)) return "tap takes X 0..320 and Y 0..568 (design points)";
            break;
        case Op::Drag:
            if (!point(0) || !point(2)) return "drag takes points with X 0..320 and Y 0..568";
            if (!(c.numbers[4] > 0) || c.numbers[4] > kMaxDrag)
                return "a drag lasts more than 0 and at most 60 seconds";
            break;
        case Op::Background:
        case Op::Clock:
            // The floor comparison refuses fractions such as 1.5.
            if (!within(c.numbers[0], 0, kMaxClock) || c.numbers[0] != std::floor(c.numbers[0]))
                return "takes whole seconds from 0 to 2147483647";
            break;
        default:
            break;
    }
    return "";
}

// The text argument of `c`; empty when it is fine.
std::string readText(Command& c, const std::string& name, const std::string& rest) {
    switch (c.op) {
        case Op::Shot:
            if (!endsWith(rest, ".png")) return "shot takes a FILE.png";
            c.text = rest;
            return "";
        case Op::State:
            if (!endsWith(rest, ".json")) return "state takes a FILE.json";
            c.text = rest;
            return "";
        case Op::Type:
            c.text = rest;
            return "";
        // Key and value are checked while parsing, so a misspelt key or a bad value stops the
        // script before it starts.
        case Op::Set: {
            std::istringstream words(rest);
            std::string extra;
            if (!(words >> c.text >> c.value)) return "set takes KEY VALUE";
            if (words >> extra) return "set takes KEY VALUE, not more";
            const PlayerStateKey* key = findPlayerStateKey(c.text);
            if (!key) return "'" + c.text + "' is not a player-state key";
            return checkPlayerStateValue(*key, c.value);
        }
        case Op::TapNode: {
            std::istringstream parts(rest);
            std::string part;
            // "13/15" becomes the tags 13 and 15, while "13//15" fails on the empty middle part.
            while (std::getline(parts, part, '/')) {
                char* end = nullptr;
                const long tag = std::strtol(part.c_str(), &end, 10);
                if (part.empty() || *end || tag < -2147483647 || tag > 2147483647)
                    return "tapnode takes whole-number tags joined by '/', as in 13/15";
                c.tags.push_back(static_cast<int>(tag));
            }
            // getline yields no empty part after a final '/', so "13/" would pass the loop and
            // needs this test.
            if (c.tags.empty() || rest.back() == '/') return "tapnode takes TAG/TAG/...";
            return "";
        }
        default:
            return name + " takes no text";
    }
}

// Empty when `line` is a good command (stored in `out`), else why not.
std::string parseLine(const std::string& line, Command& out) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (name == s.name) syntax = &s;
    if (!syntax) return "unknown command '" + name + "'";
    out.op = syntax->op;
    if (syntax->numbers < 0) {
        // Cuts the name off the raw line instead of reading words, so spaces inside typed text
        // survive: "type a  b" keeps both.
        const std::string rest = trim(line.substr(line.find(name) + name.size()));
        if (rest.empty()) return name + ": missing argument";
        return readText(out, name, rest);
    }
    std::string word;
    if (syntax->numbers == 0 && in >> word) return name + " takes no argument";
    while (in >> word) {
        double number = 0;
        if (!readNumber(word, number)) {
            std::string error = name;
            return error.append(": '").append(word).append("' is not a number");
        }
        out.numbers.push_back(number);
    }
    // The count is settled before checkRanges, which indexes the numbers without looking at the
    // size.
    const auto wanted = static_cast<std::size_t>(syntax->numbers);
    if (out.numbers.size() < wanted) return name + ": missing argument";
    if (out.numbers.size() > wanted) return name + ": too many arguments";
    const std::string range = checkRanges(out);
    return range.empty() ? "" : name + ": " + range;
}

}  // namespace

// Converts at 60 frames per second, rounding to the nearest: 0.5 s gives 30 frames and 0.02 s
// gives 1. The longest wait, 86400 s, gives 5184000, which fits an int.
int framesOf(double seconds) {
    return static_cast<int>(std::lround(seconds * 60.0));
}

// Stops at the first bad line and then returns no commands at all. Blank and comment lines still
// count towards the line number, and a text with nothing else gives an empty list, not an error.
ParsedScript parseScript(const std::string& text) {
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Comments are whole lines, so typed text may hold a '#'.
        const std::string content = trim(line);
        if (content.empty() || content[0] == '#') continue;
        // A fresh command per line, because the parser appends to numbers and tags and would
        // otherwise carry over earlier ones.
        Command command{};
        command.line = number;
        const std::string error = parseLine(content, command);
        if (!error.empty()) return {std::nullopt, "line " + std::to_string(number) + ": " + error};
        commands.push_back(std::move(command));
    }
    return {std::move(commands), ""};
}

}  // namespace desktop::script
