// Plays a short scripted session headless and saves the README's pictures:
// the field with monsters and a magic effect, the equipment menu, the boss
// panel, a boss battle and the settings menu.
//
//     screenshots OUTPUT_DIR [ja|en]
//
// It starts from a fresh data folder of its own, skips the tutorial and buys
// a few monster kinds, so the field fills within seconds.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BossScene.h"
#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "framework/HxHostTexts.h"
#include "host/desktop/DesktopHost.h"

namespace {

// The session advances in fixed steps of this length, so waits are counted in simulated frames and
// not in real time.
constexpr float kFrame = 1.f / 60.f;

class Session {
  public:
    Session(engine::HeadlessRunner& runner, std::filesystem::path out)
        : runner_(runner), out_(std::move(out)) {}

    void play(float seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) runner_.step(kFrame);
    }
    // Taps the centre of the node found by tags below the running main scene.
    bool press(std::initializer_list<int> tags) {
        engine::Node* node = GameUtilityTop();
        for (int tag : tags) node = node ? node->getChildByTag(tag) : nullptr;
        if (!node) return false;
        engine::Size s = node->getContentSize();
        tapWorld(node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f}));
        return true;
    }
    void tapWorld(engine::Vec2 world) {
        engine::Vec2 view = engine::Director::getInstance().convertToUI(world);
        runner_.touchBegan(view);
        runner_.step(kFrame);
        runner_.touchEnded(view);
        runner_.step(kFrame);
    }
    bool save(const char* name) {
        std::filesystem::path path = out_ / name;
        bool ok = runner_.saveScreenshot(path.string());
        std::printf("%s %s\n", ok ? "saved" : "FAILED", path.string().c_str());
        return ok;
    }

  private:
    // Gives press its starting node, the last child of the target scene, or null when no scene
    // runs or it has no children.
    static engine::Node* GameUtilityTop() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene || scene->getTargetScene()->getChildren().empty()) return nullptr;
        return scene->getTargetScene()->getChildren().back();
    }
    engine::HeadlessRunner& runner_;
    std::filesystem::path out_;
};

// A player some minutes in: tutorial done, the first kinds bought, gold and
// jewels to spend.
void skipAhead() {
    // Must run after launch and before the main scene is replaced, so that the new scene starts
    // from these values.
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setTutorial(5);
    keeper->setJewel(12);
    keeper->setLevel(9);
    keeper->setExp("48250");
    keeper->setEffect(1);
    std::string totalEarn = "0";
    for (int kind = 1; kind <= 4; ++kind) {
        MonsterData* row = keeper->getMonsterData(kind);
        MonsterMaster* master = keeper->getMonsterMaster(kind);
        if (!row || !master) continue;
        // Earlier kinds get higher levels: kind 1 becomes level 4 and kind 4 becomes level 1.
        row->setLevel(5 - kind);
        row->setHidden(0);
        keeper->setMonsterData(row);
    }
    keeper->setTotalEarn("1210");
    keeper->save();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [ja|en]\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    // Any other second argument, or none, selects English.
    bool japanese = argc > 2 && std::string(argv[2]) == "ja";

    std::string error;
    auto settings = GameSettings::load(GRAZ_CONFIG_FILE, error);
    if (!settings) {
        std::fprintf(stderr, "screenshots: %s\n", error.c_str());
        return 2;
    }
    GameSettings::install(*settings);
    std::filesystem::path data = std::filesystem::temp_directory_path() / "grazmoor-screenshots";
    // The folder name is fixed, so leftovers of an earlier run are removed before the game starts.
    std::filesystem::remove_all(data);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(GRAZ_RESOURCE_DIR);
    files.setWritablePath(data.string());
    // Reloaded only after the writable path is set, so the stored defaults belong to the new
    // folder.
    engine::UserDefault::getInstance().reload();
    // The language must be set before the host is built, because the price list below is chosen by
    // the current language.
    engine::Device::setCurrentLanguage(japanese ? engine::LanguageType::Japanese
                                                : engine::LanguageType::English);
    engine::Device::setTargetPlatform(engine::Platform::Android);

    host::DesktopHost host(
        GameSettings::getInstance().productPrices(GameUtility::getCurrentLanguageStr()),
        "LevelUp.fnt", HxHostTexts::text);
    HxHostLauncher::install(&host);
    GameApplication app;
    engine::HeadlessRunner runner(app);
    if (!runner.launch()) return 1;
    Session session(runner, out);
    session.play(1.0f);  // splash, import, first main scene
    skipAhead();
    engine::Director::getInstance().replaceScene(MainScene::scene());
    session.play(16.0f);  // three advents
    session.tapWorld({160, 250});
    session.play(0.35f);
    // The results are joined with &=, which does not short-circuit: after a failed tap or picture
    // the later ones are still attempted, and the exit status becomes 1.
    bool ok = session.save("field.png");

    ok &= session.press({MainScene::kTagMainMenu, MainScene::kTagEquipmentBtn});
    session.play(0.6f);
    ok &= session.save("equipment.png");
    // A new main scene drops the opened equipment menu, so the next press searches from a fresh
    // scene.
    engine::Director::getInstance().replaceScene(MainScene::scene());
    session.play(0.5f);

    ok &= session.press({MainScene::kTagMainMenu, MainScene::kTagBossBtn});
    session.play(0.6f);
    ok &= session.save("boss_panel.png");

    // The battle is entered directly, without going through the boss panel.
    engine::Director::getInstance().replaceScene(BossScene::scene(1));
    session.play(2.5f);
    session.tapWorld({160, 330});
    session.play(0.2f);
    ok &= session.save("battle.png");

    engine::Director::getInstance().replaceScene(MainScene::scene());
    session.play(0.5f);
    ok &= session.press({MainScene::kTagMainMenu, MainScene::kTagMenuBtn});
    session.play(0.8f);
    ok &= session.save("settings.png");

    // Uninstalled while the host, a local of main, still exists.
    HxHostLauncher::uninstall();
    std::filesystem::remove_all(data);
    return ok ? 0 : 1;
}
