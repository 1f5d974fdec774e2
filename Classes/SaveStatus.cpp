#include "SaveStatus.h"

#include "GameConstants.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "framework/HxAlertView.h"
#include "records/HxBaseManager.h"

SaveStatus& SaveStatus::state() {
    static SaveStatus status;
    return status;
}

bool SaveStatus::note(bool saved) {
    SaveStatus& status = state();
    if (saved) {
        if (status.failingSince_) engine::log("the progress is saved again");
        status = SaveStatus();
        return true;
    }
    const std::int64_t now = engine::Clock::now();
    if (!status.failingSince_) status.failingSince_ = now;
    status.lockOnly_ = status.lockOnly_ && HxBaseManager::lastFailureWasLock();
    const bool due = !status.lockOnly_ || now - *status.failingSince_ >= kLockPatienceSeconds ||
                     now < *status.failingSince_;
    auto* screen = dynamic_cast<engine::Layer*>(GameUtility::getRunningScene());
    if (status.told_ || !due || !screen) return false;
    status.told_ = true;
    const std::string text = failureText();
    engine::log("%s", text.c_str());
    HxAlertView::showAlert(nullptr, nullptr, screen, text.c_str(), kHxAlertOkOnly);
    return false;
}

bool SaveStatus::lastSaveFailed() {
    return state().failingSince_.has_value();
}

std::string SaveStatus::failureText() {
    return LocalizedString(state().lockOnly_ ? "SAVE_LOCKED_ALERT" : "SAVE_FAILED_ALERT");
}
