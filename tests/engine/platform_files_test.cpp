#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::UserDefault;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory per test, a captured log, and FileUtils pointed at it.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "graz_files_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and
        // dir_ may only be set afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The sink captures this fixture, so the former one is kept and must be put back before
        // the fixture is destroyed.
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        files().setResourceRoot(dir_.string());
        files().setSearchPaths({""});
    }
    void TearDown() override {
        engine::setLogSink(previousSink_);
        // The settings object is shared by the whole process; reloading drops the values this test
        // left in memory.
        UserDefault::getInstance().reload();
        fs::remove_all(dir_);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    fs::path dir_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

TEST_F(FilesTest, SearchPathsAreTriedInOrder) {
    writeFile(dir_ / "HD/Data/both.csv", "data");
    writeFile(dir_ / "HD/Image/both.csv", "image");
    writeFile(dir_ / "HD/Image/only.png", "png");
    writeFile(dir_ / "root.txt", "root");

    files().setSearchPaths({"HD/Data", "HD/Image", ""});
    EXPECT_EQ(files().fullPathForFilename("both.csv"), (dir_ / "HD/Data/both.csv").string());
    EXPECT_EQ(files().getContents("only.png"), "png");
    EXPECT_EQ(files().getContents("root.txt"), "root");

    files().setSearchPaths({"HD/Image", "HD/Data"});
    // With the two directories swapped, the same name now finds the other file.
    EXPECT_EQ(files().getContents("both.csv"), "image");
    EXPECT_EQ(files().fullPathForFilename("root.txt"), "") << "the root is no longer searched";

    std::string absolute = (dir_ / "HD/Data/both.csv").string();
    // An absolute path bypasses the search list.
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
}

TEST_F(FilesTest, MissingFileGivesEmptyResultAndOneLogLine) {
    files().setSearchPaths({"HD"});
    fs::create_directories(dir_ / "HD/sub");

    EXPECT_EQ(files().fullPathForFilename("nothing.png"), "");
    EXPECT_EQ(files().fullPathForFilename("sub"), "") << "a directory is not a file";
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_FALSE(files().isFileExist((dir_ / "HD/nothing.png").string()));
    // Looking a file up is silent when it fails; only getContents below reports the missing file.
    ASSERT_TRUE(log_.empty());

    EXPECT_EQ(files().getContents("nothing.png"), std::nullopt);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("nothing.png"), std::string::npos);
}

TEST_F(FilesTest, WriteContentsReplacesWholeFileAndLeavesNoTemporary) {
    std::string path = (dir_ / "save.json").string();
    // The explicit length of 20 keeps the zero byte and the x behind it: 18 letters and spaces
    // plus 2. The shorter second write would leave a tail if the old file were not fully replaced.
    ASSERT_TRUE(files().writeContents(path, std::string("long first version\0x", 20)));
    ASSERT_TRUE(files().writeContents(path, "second"));
    EXPECT_EQ(files().getContents(path), "second");
    // Counts the directory entries: save.json must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    EXPECT_FALSE(files().writeContents((dir_ / "no/such/dir/file").string(), "x"));
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(FilesTest, WritablePathIsCreatedAndEndsWithSlash) {
    fs::path nested = dir_ / "a/b/writable";
    ASSERT_TRUE(files().setWritablePath(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(files().getWritablePath(), nested.string() + "/");

    writeFile(dir_ / "plainfile", "x");
    // The parent is a regular file, so no directory can be created below it.
    EXPECT_FALSE(files().setWritablePath((dir_ / "plainfile/below").string()));
    EXPECT_EQ(files().getWritablePath(), nested.string() + "/") << "a failed set keeps the old one";
}

TEST_F(FilesTest, ARelativeWritablePathIsMadeAbsoluteOnce) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    const bool set = files().setWritablePath("./data/../data");
    fs::current_path(before);
    ASSERT_TRUE(set);
    EXPECT_EQ(files().getWritablePath(), (dir_ / "data").string() + "/");

    // Its files are reached by their own path, whatever the search paths say.
    writeFile(dir_ / "data/UserDefault.json", R"({"USERID": "12345"})");
    files().setSearchPaths({"HD"});
    UserDefault::getInstance().reload();
    EXPECT_EQ(UserDefault::getInstance().getStringForKey("USERID"), "12345");
    EXPECT_TRUE(log_.empty());
}

class UserDefaultTest : public FilesTest {
  protected:
    void SetUp() override {
        // Must run first, since it creates dir_ and redirects FileUtils, which the next lines use.
        FilesTest::SetUp();
        ASSERT_TRUE(files().setWritablePath(dir_.string()));
        settings().reload();
    }
    static UserDefault& settings() { return UserDefault::getInstance(); }
    fs::path settingsFile() const { return dir_ / "UserDefault.json"; }
};

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    EXPECT_FALSE(settings().hasKey("USERID"));
    EXPECT_EQ(settings().getStringForKey("USERID", "none"), "none");

    settings().setStringForKey("USERID", "12345");
    settings().setStringForKey("NAME", "\xe3\x83\xa2\xe3\x83\xb3 \"quoted\"");
    settings().setStringForKey("GONE", "x");
    settings().removeKey("GONE");
    // Stands for the restart. No save call comes before it, so each set and remove must already
    // have reached the disk.
    settings().reload();

    EXPECT_EQ(settings().getStringForKey("USERID"), "12345");
    EXPECT_EQ(settings().getStringForKey("NAME"), "\xe3\x83\xa2\xe3\x83\xb3 \"quoted\"");
    EXPECT_FALSE(settings().hasKey("GONE"));
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, DamagedFileIsKeptAsideWithOneLogLineAndSettingsStartEmpty) {
    const std::vector<std::string> damaged = {"{\"USERID\": \"1", "[\"a\"]", "", "\x01\xff"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        log_.clear();
        writeFile(settingsFile(), text);
        settings().reload();

        EXPECT_EQ(settings().getStringForKey("USERID", "fallback"), "fallback");
        EXPECT_FALSE(settings().hasKey("USERID"));
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("UserDefault.json.damaged-"), std::string::npos) << log_[0];

        settings().setStringForKey("USERID", "7");
        settings().reload();
        EXPECT_EQ(settings().getStringForKey("USERID"), "7") << "a set writes a new file";
    }
    // Each damaged file is still there, under a name of its own.
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().rfind("UserDefault.json.damaged-", 0) == 0)
            kept.push_back(files().readFile(entry.path().string()).value_or("?"));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = damaged;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

TEST_F(UserDefaultTest, NonTextValuesAreSkippedWithALogLine) {
    // Written after the reload in SetUp and still seen, because the file is loaded at the first
    // access, not by reload itself.
    writeFile(settingsFile(), R"({"USERID": "9", "COUNT": 3, "LIST": []})");
    EXPECT_EQ(settings().getStringForKey("USERID"), "9");
    EXPECT_FALSE(settings().hasKey("COUNT"));
    // Two values are not text, COUNT and LIST, but the file gets one line in total.
    EXPECT_EQ(log_.size(), 1u);
}

}  // namespace
