// Scripted sessions of the real desktop program, headless, each on its own
// fresh data folder.
#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which state() then reports as a JSON error.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class ScriptRun : public ::testing::Test {
  protected:
    ScriptRun() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer rather than a
        // constant string.
        std::string pattern = (fs::temp_directory_path() / "grazmoor-script-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~ScriptRun() override { fs::remove_all(dir); }

    // Runs the program on `script`; returns its exit status, keeps stderr.
    int play(const std::string& script, const std::string& seed = "7",
             const std::string& mode = "--headless") {
        std::ofstream(dir / "play.txt") << script;
        const std::string command = std::string(GRAZMOOR_BINARY) + " " + mode +
                                    " --lang en --data-dir " + (dir / "data").string() +
                                    " --seed " + seed + " --script " + (dir / "play.txt").string() +
                                    " >" + (dir / "out.txt").string() + " 2>" +
                                    (dir / "err.txt").string();
        const int raw = std::system(command.c_str());
        errors = slurp(dir / "err.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    // Reads a file that a "state" line wrote. Broken JSON marks the test as failed but still
    // returns an empty object; the type check comes first because picojson's get refuses a value
    // of another type.
    picojson::object state(const std::string& name) {
        picojson::value v;
        const std::string error = picojson::parse(v, slurp(dir / name));
        EXPECT_TRUE(error.empty()) << error;
        return v.is<picojson::object>() ? v.get<picojson::object>() : picojson::object{};
    }

    // Returns the first label whose text matches exactly, or null. The pointer leads into s, so
    // the caller must keep that object in a variable for as long as it uses the label.
    static const picojson::value* labelWithText(const picojson::object& s,
                                                const std::string& text) {
        for (const picojson::value& label : s.at("labels").get<picojson::array>())
            if (label.get("text").to_str() == text) return &label;
        return nullptr;
    }

    std::string at(const std::string& name) const { return (dir / name).string(); }

    // A returning player's start: the tutorial done, the clock fixed.
    static constexpr const char* kReturning =
        "clock 1798761600\n"
        "set Tutorial 5\n"
        "set AppBGTime 1798761600\n";

    fs::path dir;
    // Holds the error output of the latest play only; each call replaces it.
    std::string errors;
};

// Takes one snapshot before the row is tapped and one after, so the panel and the battle can be
// checked separately. The script has no quit line: reaching its end also exits with 0.
TEST_F(ScriptRun, ASetUpBossCaseIsPlayedThroughTagPaths) {
    ASSERT_EQ(play(std::string(kReturning) +
                   "set BossClear 18\n"
                   "wait 2\n"
                   "tapnode 13/15\n"  // the boss button
                   "wait 1\n"
                   "state " +
                   at("panel.json") +
                   "\n"
                   "tapnode 6/8/7/19\n"  // boss 19's row, far below the view
                   "wait 3\n"
                   "state " +
                   at("battle.json") +
                   "\n"
                   "shot " +
                   at("battle.png") + "\n"),
              0)
        << errors;
    picojson::object panel = state("panel.json");
    EXPECT_EQ(panel["scene"].to_str(), "MainScene");
    EXPECT_EQ(panel["player"].get("BossClear").get<std::int64_t>(), 18);
    const picojson::value* row = labelWithText(panel, "Forest Ancient");
    ASSERT_TRUE(row);
    // The closing slash ties the label to a node below row 19 itself; without it, a path through a
    // tag such as 190 would match too.
    EXPECT_EQ(row->get("path").to_str().rfind("6/8/7/19/", 0), 0u);
    EXPECT_TRUE(row->get("visible").get<bool>());
    // The list is searched as one serialized string, so the sound may stand anywhere in it.
    const std::string sounds = picojson::value(panel["sounds"]).serialize();
    EXPECT_NE(sounds.find("effect System_BtnPush.wav"), std::string::npos) << sounds;

    picojson::object battle = state("battle.json");
    EXPECT_EQ(battle["scene"].to_str(), "BossScene");
    EXPECT_EQ(battle["battle"].get("bossId").get<std::int64_t>(), 19);
    EXPECT_GT(battle["battle"].get("bossHP").get<std::int64_t>(), 0);
    // The size only shows that a picture with some content was written; its pixels are not
    // compared.
    EXPECT_GT(fs::file_size(dir / "battle.png"), 1000u);
}

// Walks through the menus by tag path, then types. The text contains " #" to show that it reaches
// the box whole and is not cut off as a comment.
TEST_F(ScriptRun, TypedTextReachesTheFocusedEditBox) {
    ASSERT_EQ(play(std::string(kReturning) +
                   "wait 2\n"
                   "tapnode 13/16\n"      // the settings menu
                   "tapnode 4/2/11\n"     // other settings
                   "tapnode 4/16/3/10\n"  // data takeover
                   "wait 0.5\n"
                   "tap 160 462\n"        // restore: the ID and password boxes
                   "tapnode 4/16/12/5\n"  // the ID box takes the focus
                   "type AB12 #cd\n"
                   "state " +
                   at("typed.json") + "\n"),
              0)
        << errors;
    const picojson::object shown = state("typed.json");
    const picojson::value* typed = labelWithText(shown, "AB12 #cd");
    ASSERT_TRUE(typed);
    // The label sits one step below the tapped node 4/16/12/5, which shows that the text went into
    // that box and not another.
    EXPECT_EQ(typed->get("path").to_str(), "4/16/12/5/-1");
}

// Plays one script three times, twice with seed 7 and once with seed 8. The expected clock stamp
// is the start plus 612: the 12 s wait before the background line and its 600 s. The 6 s played
// afterwards are not in it.
TEST_F(ScriptRun, TheSameScriptAndSeedPlayTheSameGame) {
    const std::string script = std::string(kReturning) +
                               "set TotalEarn 1000\n"
                               "wait 12\n"
                               "tap 160 300\n"
                               "tap 100 250\n"
                               "background 600\n"
                               "wait 6\n"
                               "state " +
                               at("s.json") + "\n";
    ASSERT_EQ(play(script), 0) << errors;
    // This must be read before the next play, which writes the same s.json again.
    picojson::object first = state("s.json");
    // Without this the second run would start from the first one's saved state and could differ
    // for that reason alone.
    fs::remove_all(dir / "data");
    ASSERT_EQ(play(script), 0) << errors;
    picojson::object second = state("s.json");
    EXPECT_EQ(picojson::value(first["field"]).serialize(),
              picojson::value(second["field"]).serialize());
    EXPECT_EQ(picojson::value(first["player"]).serialize(),
              picojson::value(second["player"]).serialize());
    // Two empty fields would also compare equal, so the match above means something only if
    // monsters were there.
    EXPECT_FALSE(first["field"].get("monsters").get<picojson::array>().empty());
    fs::remove_all(dir / "data");
    ASSERT_EQ(play(script, "8"), 0) << errors;
    EXPECT_NE(picojson::value(first["field"]).serialize(),
              picojson::value(state("s.json")["field"]).serialize())
        << "another seed places the monsters elsewhere";
    // The game clock is the script's: 600 s away and 18 s of frames.
    EXPECT_EQ(first["player"].get("AppBGTime").get<std::int64_t>(), 1798761600 + 612);
}

// The "wait 100" after quit is there to be skipped, since quit ends the run at once with status 0.
TEST_F(ScriptRun, TheWindowPlaysScriptsToo) {
    // SDL's dummy video driver (set by the test run) stands in for a display.
    ASSERT_EQ(play(std::string(kReturning) + "wait 2\ntapnode 13/14\nwait 0.5\nstate " +
                       at("window.json") + "\nquit\nwait 100\n",
                   "7", "--window 320x568"),
              0)
        << errors;
    picojson::object window = state("window.json");
    EXPECT_EQ(window["scene"].to_str(), "MainScene");
    EXPECT_NE(labelWithText(window, "Gold: 0"), nullptr) << "the equipment panel is open";
    EXPECT_EQ(play(std::string(kReturning) + "wait 1\ntapnode 99\n", "7", "--window 320x568"), 2);
    EXPECT_NE(errors.find("line 5: tapnode: no node at 99"), std::string::npos) << errors;
}

TEST_F(ScriptRun, ABadLineStopsBeforeTheGameTouchesAnything) {
    EXPECT_EQ(play("wait 1\ntap 10 20 30\n"), 2);
    EXPECT_NE(errors.find("line 2: tap: too many arguments"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir / "data" / "new.db"));
    // So does a recording that cannot be written.
    const std::string command = std::string(GRAZMOOR_BINARY) + " --data-dir " +
                                (dir / "data").string() + " --record " + at("no/dir/r.txt") +
                                " 2>" + at("err.txt");
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    EXPECT_NE(slurp(dir / "err.txt").find("cannot write the recording"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "data" / "new.db"));
}

TEST_F(ScriptRun, ALineThatFailsInPlayStopsWithItsNumber) {
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"tapnode 13/99", "line 5: tapnode: no node at 13/99 on the running screen"},
        {"state " + at("no/such/dir/s.json"), "line 5: cannot write " + at("no/such/dir/s.json")},
        {"shot " + at("no/such/dir/a.png"), "line 5: cannot write " + at("no/such/dir/a.png")},
        {"type hello", "line 5: type: no edit box has the focus"},
    };
    // The rounds share one data folder; the set lines in kReturning put the starting values back
    // each time.
    for (const Case& c : cases) {
        EXPECT_EQ(play(std::string(kReturning) + "wait 1\n" + c.line + "\nwait 1\n"), 2) << c.line;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

}  // namespace
