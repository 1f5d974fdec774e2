// The first-start import of the master data, the preloading and the shipped
// data files themselves.
#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameController.h"
#include "GameSession.h"
#include "GameUtility.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/platform/Audio.h"
#include "records/AchievementTables.h"
#include "records/KeyValueParameters.h"
#include "records/MonsterTables.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {
// Runs the first start against CSV files and checks what reaches the database, the keeper, the log
// and the audio engine. Some tests read the shipped files, so a bad edit to the game data fails
// here; others replace a file by name before importing to provoke one case. Importing fills the
// database, but the keeper sees the stored player values only after a fetch, so the order is
// override, import, fetch, check. The last test checks that a saved game which cannot be read
// stays untouched.
class ImportTest : public GameSession {
  protected:
    bool import() { return GameController::sharedInstance()->initData(); }
    MonsterMasterManager::Rows masters() { return MonsterMasterManager::create()->selectAll(); }
};

TEST(CsvTest, SplitDropsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    // Because empty pieces vanish, an empty CSV field moves the later fields one place left and
    // the row comes out short. The importer therefore has to check the field count.
    EXPECT_EQ(GameUtility::split("a,,b,", ","), (Pieces{"a", "b"}));
    EXPECT_EQ(GameUtility::split(",a", ","), (Pieces{"a"}));
    EXPECT_EQ(GameUtility::split("", ","), Pieces{});
    EXPECT_EQ(GameUtility::split("abc", ","), (Pieces{"abc"}));
    // The search matches the whole delimiter but resumes one character after its start, so the
    // second dash stays in the next piece.
    EXPECT_EQ(GameUtility::split("a--b", "--"), (Pieces{"a", "-b"})) << "steps over one character";
}

TEST_F(ImportTest, ReaderSkipsBlankLinesAndKeepsCarriageReturns) {
    overrideResource("Sample.csv", "1,a,2\r\n\n\n2,b,3\r\n");
    auto rows = GameUtility::createArrayForCsv("Sample.csv");
    ASSERT_EQ(rows.size(), 2u);
    // Lines end at the line feed alone, so the last field keeps its carriage return and whoever
    // parses it must strip it.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "b", "3\r"}));
    auto lines = GameUtility::readCsvLines("Sample.csv");
    EXPECT_EQ(lines[1].lineNumber, 4);
    EXPECT_TRUE(GameUtility::createArrayForCsv("Missing.csv").empty());
}

TEST_F(ImportTest, ImportsEveryShippedTableWithItsStartingValues) {
    ASSERT_TRUE(import());
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->fetch();
    EXPECT_EQ(keeper->getHeart(), 3);
    EXPECT_EQ(keeper->getSound(), 1);
    EXPECT_EQ(keeper->getEffect(), 2);
    EXPECT_EQ(keeper->getExp(), "0");
    ASSERT_EQ(keeper->getMonsterMasters().size(), 30u);
    ASSERT_EQ(keeper->getMonsterDatas().size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(keeper->getMonsterMasters()[i]->getId(), static_cast<int>(i + 1));
        EXPECT_EQ(keeper->getMonsterDatas()[i]->getLevel(), 0);
        EXPECT_EQ(keeper->getMonsterDatas()[i]->getHidden(), 1);
    }
    auto achievements = AchievementRecordManager::create()->selectAll();
    // The size check must stop the test here, since the loop below indexes the first nine rows.
    ASSERT_GE(achievements.size(), 9u);
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(achievements[id - 1]->getId(), id);
}

TEST_F(ImportTest, ShippedMonstersNeverLoseValueByFusing) {
    ASSERT_TRUE(import());
    auto rows = masters();
    ASSERT_EQ(rows.size(), 30u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->getName());
        EXPECT_FALSE(rows[i]->getName().empty());
        EXPECT_FALSE(rows[i]->getJaName().empty());
        EXPECT_GE(rows[i]->getCarry(), 2);
        if (i + 1 == rows.size()) {
            // The top kind's group pays five times its earn to the big
            // monster, on the field and in an advent: only carry 5 keeps the
            // value, a larger one loses some, a smaller one makes some.
            EXPECT_EQ(rows[i]->getCarry(), 5);
            // The last kind has no successor, and the checks below would read past the end.
            break;
        }
        // A group of `carry` monsters fuses into one of the next kind, which must earn at least as
        // much as the group did: with earn 1 and carry 4 the next kind needs 4 or more.
        auto fused = GameCalculator::stringMultiplication(rows[i]->getEarn(),
                                                          std::to_string(rows[i]->getCarry()));
        // Values may exceed 64 bits, so they are compared by the sign of the difference. An equal
        // value gives "0" and passes.
        EXPECT_NE(GameCalculator::stringSubtraction(rows[i + 1]->getEarn(), fused)[0], '-');
        EXPECT_NE(
            GameCalculator::stringSubtraction(rows[i + 1]->getPrice(), rows[i]->getPrice())[0],
            '-');
    }
}

TEST_F(ImportTest, ShippedBossesHaveEveryField) {
    auto bosses = GameUtility::createArrayForCsv("BossMaster.csv");
    auto titles = GameUtility::createArrayForCsv("BossTitle.csv");
    ASSERT_GE(titles.size(), 20u);
    ASSERT_EQ(bosses.size(), titles.size());
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        // The fields are indexed up to 6 below, so a short row has to stop the test first. An
        // empty field also shows up here, as a missing piece.
        ASSERT_EQ(bosses[i].size(), 7u) << "boss " << i + 1;
        ASSERT_EQ(titles[i].size(), 3u) << "title " << i + 1;
        // atoi returns 0 for text that is not a number, so this catches a misplaced field as well
        // as a zero.
        EXPECT_GT(std::atoi(bosses[i][3].c_str()), 0);
        EXPECT_GT(std::atoi(bosses[i][4].c_str()), 0);
        EXPECT_GT(std::atof(bosses[i][5].c_str()), 0.0);
        EXPECT_GT(std::atoi(bosses[i][6].c_str()), 0);
    }
}

TEST_F(ImportTest, BadLinesAreLoggedAndSkipped) {
    overrideResource("MonsterMaster.csv",
                     "1,Pip,ピップ,1,10,4\r\n"
                     "\n"
                     "2,Sprout,,5,65,4\n"     // empty jaName: the fields shift left
                     "3,Puff,パフ,0,420,4\n"  // a kind worth nothing
                     "4,Bramble,ブランブル,125,2700,0\n"
                     "1,Pip Again,ピップ2,2,20,3\n");  // the same id: the later line wins
    // Bad lines do not fail the start; the import goes on with the lines it can use.
    ASSERT_TRUE(import());
    auto rows = masters();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getName(), "Pip Again");
    EXPECT_EQ(rows[0]->getEarn(), "2");
    EXPECT_EQ(rows[0]->getCarry(), 3);
    EXPECT_TRUE(driver->logged("MonsterMaster.csv line 3: 5 fields, 6 needed; line skipped"));
    EXPECT_TRUE(driver->logged("MonsterMaster.csv line 4: earn and carry must be above 0"));
    EXPECT_TRUE(driver->logged("MonsterMaster.csv line 5: earn and carry must be above 0"));
    // Player rows are made for the accepted kinds alone, and the repeated id still gives one row.
    EXPECT_EQ(MonsterDataManager::create()->selectAll().size(), 1u);
}

TEST_F(ImportTest, CarriageReturnStaysOutOfStoredNumbers) {
    overrideResource("BigParameter.csv", "1,Exp,250\r\n2,TotalEarn,7\r\n");
    overrideResource("PlayerParameter.csv", "1,Jewel,12\r\n");
    ASSERT_TRUE(import());
    DataKeeper::getInstance()->fetch();
    // With the carriage return left in, "250\r" would not be a valid big number and would count as
    // zero.
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "250");
    EXPECT_EQ(DataKeeper::getInstance()->getTotalEarn(), "7");
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 12);
}

TEST_F(ImportTest, MissingFileLeavesTheTableEmptyUntilTheNextStart) {
    // Empty content stands in for the missing file; the start still succeeds with the table left
    // empty.
    overrideResource("Achievement.csv", "");
    ASSERT_TRUE(import());
    EXPECT_TRUE(AchievementMasterManager::create()->selectAll().empty());
    overrideResource("Achievement.csv", "1,a,b,1,2,3\n");
    // The second start looks at each table on its own: the empty one is filled, while the monster
    // table keeps its 30 rows.
    ASSERT_TRUE(import());
    EXPECT_EQ(AchievementMasterManager::create()->selectAll().size(), 1u);
    EXPECT_EQ(masters().size(), 30u) << "filled tables are not imported twice";
}

TEST_F(ImportTest, PreloadsWhatExistsAndSetsTheVolumes) {
    auto* audio = new engine::RecordingAudio();
    // The engine takes ownership here; `audio` is kept as a plain pointer for reading the recorded
    // events.
    engine::AudioEngine::setInstance(std::unique_ptr<engine::AudioEngine>(audio));
    overrideResource("SystemParameter.csv", "1,Sound,0\n");
    overrideResource("BGM_0.mp3", "not really music");
    ASSERT_TRUE(import());
    DataKeeper::getInstance()->fetch();  // this process's player state came from another test
    // The volumes come from the keeper's values, so the start has to run again once the fetch has
    // loaded the stored Sound of 0.
    ASSERT_TRUE(import());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.f);
    const auto& events = audio->events();
    auto preloaded = [&](const std::string& file) {
        return std::find(events.begin(), events.end(), "preloadBackgroundMusic " + file) !=
               events.end();
    };
    EXPECT_TRUE(preloaded("BGM_0.mp3"));
    for (const char* file : {"BGM_1.mp3", "BGM_2.mp3", "BGM_Clear.mp3", "BGM_Lose.mp3"}) {
        // Two bools that must differ: a file that is both preloaded and logged fails, and so does
        // one that is neither.
        EXPECT_NE(preloaded(file), driver->logged(std::string("asset ") + file + " is missing"))
            << "each file is either preloaded or logged as missing: " << file;
    }
    // Takes the recording engine out again so that later tests do not run on it.
    engine::AudioEngine::setInstance(nullptr);
}

TEST_F(ImportTest, UnreadableSavedGameIsNeverWritten) {
    ASSERT_TRUE(import());
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->fetch();
    keeper->setJewel(40);
    ASSERT_TRUE(keeper->save());
    // Reads the whole file in binary mode, so the comparison below notices any changed byte and
    // not just changed values.
    auto bytes = [&] {
        std::ifstream in(databasePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();

    useValueKey("ffffffffffffffffffffffffffffffff");  // the settings changed
    // The start must report failure here; treating the file as new would import starting values
    // over the player's game.
    EXPECT_FALSE(import());
    keeper->fetch();  // reads zeros, and must not store them
    keeper->setJewel(0);
    // Both saves must be refused, since the keeper now holds zeros that would replace the stored
    // 40 jewels.
    EXPECT_FALSE(keeper->save());
    EXPECT_FALSE(AchievementManager::getInstance()->save());
    EXPECT_EQ(bytes(), before);

    useValueKey(kValueKey);
    EXPECT_TRUE(import()) << "the right key makes it playable again";
    keeper->fetch();
    // The 40 comes from the file: the keeper's own value was set to 0 above, so only the fetch can
    // bring it back.
    EXPECT_EQ(keeper->getJewel(), 40);
}
}  // namespace
