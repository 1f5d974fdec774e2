// A script of the desktop program: one command a line; a line starting with
// "#" is a comment.
//
//     wait SECONDS             game time, in whole 1/60 s frames
//     tap X Y                  design points (320 x 568, origin bottom-left)
//     drag X1 Y1 X2 Y2 SECONDS
//     back                     the back key
//     type TEXT                into the focused edit box
//     background SECONDS       to the background, the clock on, back again
//     clock EPOCH_SECONDS      sets the game clock
//     quit                     ends the program as closing the window does
//     shot FILE.png            a screenshot
//     state FILE.json          what a tester needs to see (StateDump.h)
//     set KEY VALUE            a player-state key (PlayerStateKeys.h)
//     tapnode TAG/TAG/...      a tap at the centre of the node found by tags
//
// parseScript checks every line before anything plays: the command, the
// number and range of its arguments, the type of a `set` value. A bad line
// gives "line N: ..." and no script.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop::script {

enum class Op { Wait, Tap, Drag, Back, Type, Background, Clock, Quit, Shot, State, Set, TapNode };

struct Command {
    Op op;
    int line;                     // 1-based, for messages
    std::vector<double> numbers;  // wait, tap, drag, background, clock
    std::string text;             // type, shot, state, set's key
    std::string value;            // set's value
    std::vector<int> tags;        // tapnode
};

// Bounds of the arguments.
inline constexpr double kDesignWidth = 320;
inline constexpr double kDesignHeight = 568;
inline constexpr double kMaxWait = 86400;
inline constexpr double kMaxDrag = 60;
inline constexpr double kMaxClock = 2147483647;  // times are 32-bit seconds

struct ParsedScript {
    std::optional<std::vector<Command>> commands;
    std::string error;  // "line N: ..." when commands is empty
};

ParsedScript parseScript(const std::string& text);

// Frames a wait or drag of `seconds` runs (at least 1 for a drag).
int framesOf(double seconds);

}  // namespace desktop::script
