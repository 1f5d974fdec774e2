// What the player sees on the main field: a picture of a busy field with a
// magic effect, saved for a look, and every picture and glyph it needs found.
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "GameCalculator.h"
#include "MainScene.h"
#include "Monster.h"
#include "engine/render/Image.h"

namespace {

class FieldScreenTest : public FieldTest {
  protected:
    void expectNothingMissing() const {
        for (const std::string& line : driver->logLines())
            for (const char* sign : {"not found", "no glyph", "enum invalid", "missing"})
                if (line.find(sign) != std::string::npos) ADD_FAILURE() << line;
    }
};

TEST_F(FieldScreenTest, BusyFieldWithTheBigMonsterAndAMagicEffect) {
    savedGame([](DataKeeper& keeper) {
        keeper.setMagic(5);
        keeper.setJewel(12);
        keeper.setExp("1234567");
        keeper.setLevel(23);
        keeper.getMonsterData(5)->setLevel(1);
    });
    start();
    // A few of several kinds (below their carry) and the big monster.
    std::string budget = "0";
    for (int kind : {1, 2, 3, 5, 8, 12, 20}) {
        budget = GameCalculator::stringSum(
            budget, GameCalculator::stringMultiplication(
                        DataKeeper::getInstance()->getMonsterMaster(kind)->getEarn(), "2"));
    }
    field()->adventCheckWithStr(GameCalculator::stringSum(
        budget, GameCalculator::stringMultiplication(
                    DataKeeper::getInstance()->getMonsterMaster(30)->getEarn(), "11")));
    driver->step(0.5);
    field()->adventPresent();
    driver->step(0.5);
    ASSERT_GE(monsters().size(), 10u);
    tap(monsters().front());  // the big monster comes last: keep it
    driver->step(0.25);

    const engine::Image shot = driver->render();
    ASSERT_FALSE(shot.empty());
    // Something is drawn all over: the background, the field, the buttons.
    int lit = 0;
    for (int y = 0; y < shot.height(); y += 16)
        for (int x = 0; x < shot.width(); x += 16) {
            const engine::Color4B p = shot.pixelAt(x, y);
            if (p.r + p.g + p.b > 30) ++lit;
        }
    EXPECT_GT(lit, (shot.width() / 16) * (shot.height() / 16) * 9 / 10);
    saveScreen("field");
    expectNothingMissing();
}

}  // namespace
