#include <gtest/gtest.h>

#include "Script.h"

using desktop::script::Op;
using desktop::script::parseScript;

namespace {

TEST(ScriptParse, EveryCommandWithItsArguments) {
    auto parsed = parseScript(
        "# a comment line\n"
        "\n"
        "wait 1.5\n"
        "tap 160 284\n"
        "drag 0 0 320 568 0.5\n"
        "back\n"
        "type pass # word\n"
        "background 3600\n"
        "clock 1798761600\n"
        "shot out/a.png\n"
        "state out/s.json\n"
        "set BossClear 19\n"
        "set Exp 123456789012345678901234567890\n"
        "tapnode 6/8/7/3\n"
        "quit\n");
    ASSERT_TRUE(parsed.commands) << parsed.error;
    const auto& c = *parsed.commands;
    // Fifteen lines go in; the comment and the blank line yield no command, which leaves 13.
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c[0].op, Op::Wait);
    EXPECT_EQ(c[0].line, 3);
    // 1.5 seconds at 60 frames a second are 90 frames.
    EXPECT_EQ(desktop::script::framesOf(c[0].numbers[0]), 90);
    EXPECT_EQ(c[2].numbers, (std::vector<double>{0, 0, 320, 568, 0.5}));
    EXPECT_EQ(c[4].text, "pass # word");  // only whole lines are comments
    EXPECT_EQ(c[5].numbers[0], 3600);
    EXPECT_EQ(c[7].text, "out/a.png");
    EXPECT_EQ(c[9].text, "BossClear");
    // The value stays text at this stage, which lets the script above give Exp 30 digits, more
    // than a 64-bit integer can hold.
    EXPECT_EQ(c[9].value, "19");
    EXPECT_EQ(c[11].tags, (std::vector<int>{6, 8, 7, 3}));
    EXPECT_EQ(c[12].op, Op::Quit);
}

TEST(ScriptParse, BadLinesNameTheirLineAndWhy) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1", "unknown command 'jump'"},
        {"wait", "wait: missing argument"},
        {"tap 10", "tap: missing argument"},
        {"tap 1 2 3", "tap: too many arguments"},
        {"wait soon", "'soon' is not a number"},
        {"wait -1", "wait takes 0 to 86400 seconds"},
        {"wait nan", "'nan' is not a number"},
        {"tap 321 10", "tap takes X 0..320"},
        {"tap 10 -0.5", "tap takes X 0..320"},
        {"drag 0 0 10 10 0", "a drag lasts more than 0"},
        {"clock 2147483648", "whole seconds from 0 to 2147483647"},
        {"background 1.5", "whole seconds"},
        {"back now", "back takes no argument"},
        {"type", "type: missing argument"},
        {"shot picture.jpg", "shot takes a FILE.png"},
        {"state dump.txt", "state takes a FILE.json"},
        {"set Gold 10", "'Gold' is not a player-state key"},
        {"set Exp", "set takes KEY VALUE"},
        {"set Exp -5", "Exp takes a whole number of at most 10,000 digits, without sign"},
        {"set Exp 007", "Exp takes a whole number of at most 10,000 digits, without sign"},
        {"set Heart three", "Heart takes a whole number from"},
        {"set Heart 2147483648", "Heart takes a whole number from"},
        {"set Heart 1 2", "set takes KEY VALUE, not more"},
        {"tapnode 13/", "tapnode takes"},
        {"tapnode 13/x", "tapnode takes whole-number tags"},
    };
    for (const Case& c : cases) {
        auto parsed = parseScript(std::string("wait 1\n# note\n") + c.line + "\nwait 1\n");
        EXPECT_FALSE(parsed.commands) << c.line;
        EXPECT_EQ(parsed.error.rfind("line 3: ", 0), 0u) << c.line << " -> " << parsed.error;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos)
            << c.line << " -> " << parsed.error;
    }
    // Big numbers go up to 10,000 digits.
    EXPECT_TRUE(parseScript("set TotalEarn " + std::string(10000, '9') + "\n").commands);
    EXPECT_FALSE(parseScript("set TotalEarn 1" + std::string(10000, '0') + "\n").commands);
}

}  // namespace
