#include "GameApplication.h"

#include <cstdint>

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameController.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "SaveStatus.h"
#include "ScorePosting.h"
#include "SplashScene.h"
#include "TrustedClock.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "framework/GameSettings.h"
#include "records/HxBaseManager.h"
#include "records/HxTransaction.h"
#include "records/StoredDataBackup.h"

namespace {
bool dataReady = false;
std::function<void()> dataReadyHook;
}  // namespace

void GameApplication::setDataReady(bool ready) {
    dataReady = ready;
    // The flag is already set when the hook runs, so the hook may save. The hook is kept, and each
    // further call with true runs it again.
    if (ready && dataReadyHook) dataReadyHook();
}

void GameApplication::setDataReadyHook(std::function<void()> hook) {
    dataReadyHook = std::move(hook);
}

bool GameApplication::isDataReady() {
    return dataReady;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    engine::FileUtils::getInstance().setSearchPaths(
        {"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
    director.setContentScaleFactor(2.0f);
    director.setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ExactFit);
    engine::HttpClient::getInstance().setMaxResponseBytes(
        GameSettings::getInstance().httpMaxResponseBytes);
    TrustedClock::listenToServerAnswers();

    engine::Platform platform = engine::Device::getTargetPlatform();
    engine::Scene* first = nullptr;
    if (platform == engine::Platform::IPhone || platform == engine::Platform::IPad) {
        first = SplashScene::loadDataAndGetMainScene();
    } else {
        first = SplashScene::scene();
    }
    director.runWithScene(first);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
    if (!dataReady) return;

    if (auto* main = dynamic_cast<MainScene*>(GameUtility::getRunningScene())) main->noteLeaving();
    GameController* controller = GameController::sharedInstance();
    controller->setAppBgTime();
    controller->setLocalPush();
    postPlayerScores();
    saveState();
}

bool GameApplication::savePlayerState() {
    HxBaseManager::clearFailure();
    DataKeeper* keeper = DataKeeper::getInstance();
    HxTransaction transaction(kGameDatabaseFile);
    // A transaction that could not begin (a lock, a vanished folder) is not
    // tried again statement by statement.
    if (!transaction.isActive() || !keeper->save() || !AchievementManager::getInstance()->save())
        transaction.fail();
    if (!SaveStatus::note(transaction.commit())) return false;
    keeper->noteSaveCommitted();
    return true;
}

bool GameApplication::saveState() {
    if (!dataReady) return false;
    if (auto* main = dynamic_cast<MainScene*>(GameUtility::getRunningScene()))
        DataKeeper::getInstance()->setFieldEarn(main->getFieldEarn());
    if (!savePlayerState()) return false;
    StoredDataBackup::backUpIfDue();
    return true;
}

std::string GameApplication::startFailure() {
    return GameController::sharedInstance()->startFailure();
}

bool GameApplication::lastSaveFailed() {
    return SaveStatus::lastSaveFailed();
}

std::string GameApplication::saveFailureText() {
    return SaveStatus::failureText();
}

bool GameApplication::autosave() {
    GameCalculator::rebaseIfClockBehind();
    DataKeeper::getInstance()->noteTimeSeen(GameCalculator::nowSeconds());
    return saveState();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
    if (auto* main = dynamic_cast<MainScene*>(GameUtility::getRunningScene())) main->stateCheck();
}
