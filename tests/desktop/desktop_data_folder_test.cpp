// The data folder belongs to one running game: a second start on it is
// refused before it reads or writes anything there, a lock file left behind
// never blocks, and a folder given by a relative name is the same folder
// for every file of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/file.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLockFile = "grazmoor.lock";
constexpr std::chrono::seconds kLimit{60};

class DataFolderTest : public ::testing::Test {
  protected:
    DataFolderTest() {
        std::string pattern = (fs::temp_directory_path() / "grazmoor-folder-XXXXXX").string();
        root = mkdtemp(pattern.data());
        data = root / "data";
        fs::create_directories(data);
    }
    ~DataFolderTest() override { fs::remove_all(root); }

    // Every file below `dir` with its bytes.
    static std::map<std::string, std::string> contents(const fs::path& dir) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            files[fs::relative(entry.path(), dir).string()] =
                entry.is_regular_file() ? test::readText(entry.path()) : "<folder>";
        return files;
    }

    // True while some process holds the game's lock on `dir`.
    static bool lockHeld(const fs::path& dir) {
        int fd = open((dir / kLockFile).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    }

    std::vector<std::string> headless(const char* seconds) const {
        return {"--headless", "--seconds", seconds, "--data-dir", data.string()};
    }

    fs::path root, data;
};

TEST_F(DataFolderTest, AStartOnAFolderInUseIsRefusedInBothLanguagesAndTouchesNothing) {
    std::ofstream(data / "UserDefault.json") << R"({"USERID": "ABCD2345"})";
    // The test holds the lock as a running game would.
    int holder = open((data / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const auto before = contents(data);

    const struct {
        const char* mode;
        std::vector<std::string> flags;
    } starts[] = {{"headless", headless("1")}, {"window", {"--data-dir", data.string()}}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.mode);
        const fs::path out = root / (std::string(start.mode) + ".txt");
        EXPECT_EQ(test::waitForExit(test::startGame(start.flags, out), kLimit), 3);
        const std::string said = test::readText(out);
        EXPECT_NE(said.find("Grazmoor is already running with this data folder"), std::string::npos)
            << said;
        EXPECT_NE(said.find("すでに起動しています"), std::string::npos) << said;
        EXPECT_EQ(contents(data), before) << "nothing read into a new file, nothing written";
    }
    close(holder);
}

TEST_F(DataFolderTest, OfManyStartsAtOnceExactlyOnePlays) {
    for (int starts : {2, 3, 10}) {
        SCOPED_TRACE(std::to_string(starts) + " starts");
        fs::remove_all(data);
        fs::create_directories(data);
        std::vector<pid_t> games;
        games.reserve(starts);
        for (int i = 0; i < starts; ++i)
            games.push_back(
                test::startGame(headless("86400"), root / ("start-" + std::to_string(i) + ".txt")));
        // Every start but one is refused; the one that plays goes on.
        std::vector<int> refused;
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (games.size() > 1 && std::chrono::steady_clock::now() < deadline) {
            for (auto game = games.begin(); game != games.end();) {
                int status = 0;
                if (waitpid(*game, &status, WNOHANG) == *game) {
                    refused.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                    game = games.erase(game);
                } else {
                    ++game;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(refused, std::vector<int>(static_cast<std::size_t>(starts - 1), 3));
        if (games.size() != 1) {
            for (pid_t game : games) kill(game, SIGKILL);
            for (pid_t game : games) test::waitForExit(game, kLimit);
            FAIL() << games.size() << " starts play at once";
        }
        kill(games.front(), SIGTERM);
        EXPECT_EQ(test::waitForExit(games.front(), kLimit), 0);
    }
}

TEST_F(DataFolderTest, ALockFileLeftBehindNeverBlocks) {
    const struct {
        const char* name;
        std::function<void()> leave;
    } leftovers[] = {
        {"empty", [&] { std::ofstream(data / kLockFile); }},
        {"a gone process's id", [&] { std::ofstream(data / kLockFile) << "999999999\n"; }},
        {"read-only",
         [&] {
             std::ofstream(data / kLockFile) << "1\n";
             fs::permissions(data / kLockFile, fs::perms::owner_read | fs::perms::group_read);
         }},
        {"a killed game's",
         [&] {
             pid_t game = test::startGame(headless("86400"), root / "killed.txt");
             const auto deadline = std::chrono::steady_clock::now() + kLimit;
             while (!lockHeld(data) && std::chrono::steady_clock::now() < deadline)
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             kill(game, SIGKILL);
             EXPECT_EQ(test::waitForExit(game, kLimit), 128 + SIGKILL);
         }},
    };
    for (const auto& leftover : leftovers) {
        SCOPED_TRACE(leftover.name);
        fs::remove_all(data);
        fs::create_directories(data);
        leftover.leave();
        ASSERT_TRUE(fs::exists(data / kLockFile));
        const fs::path out = root / "out.txt";
        EXPECT_EQ(test::waitForExit(test::startGame(headless("1"), out), kLimit), 0)
            << test::readText(out);
        EXPECT_TRUE(fs::exists(data / "new.db"));
    }
}

TEST_F(DataFolderTest, ARelativeDataFolderKeepsItsSettingsAndScores) {
    std::ofstream(data / "UserDefault.json") << R"({"USERID": "ABCD2345", "Note": "kept"})";
    std::ofstream(data / "leaderboards.json") << R"({"grazmoor.level": "999999"})";
    const fs::path out = root / "out.txt";
    // Run from the folder above, naming the data folder relative to it.
    EXPECT_EQ(
        test::waitForExit(
            test::startGame({"--headless", "--seconds", "1", "--data-dir", "data"}, out, root),
            kLimit),
        0);
    const std::string said = test::readText(out);
    EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
    EXPECT_EQ(said.find("not found"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(data / "new.db"));

    picojson::value settings, boards;
    ASSERT_EQ(picojson::parse(settings, test::readText(data / "UserDefault.json")), "");
    EXPECT_EQ(settings.get("USERID").to_str(), "ABCD2345");
    EXPECT_EQ(settings.get("Note").to_str(), "kept");
    ASSERT_EQ(picojson::parse(boards, test::readText(data / "leaderboards.json")), "");
    EXPECT_EQ(boards.get("grazmoor.level").to_str(), "999999") << "the best score stays";
    EXPECT_NE(boards.get("grazmoor.totalexp").to_str(), "null") << "this run's score is added";
}

}  // namespace
