/*
 * Builds one offer row from an AppToApp record. The installed state is looked up once, during
 * init, and selects the texts, so a later change shows only when the row is built again.
 */
#include "AppToAppBtn.h"

#include "LocalizedString.h"
#include "MenuScreenParts.h"
#include "RewardRowParts.h"
#include "framework/ImageDownloader.h"

namespace {
constexpr float kTextLimit = 240.f;
constexpr float kIconHeight = 40.f;
}  // namespace

AppToAppBtn* AppToAppBtn::create(engine::MenuCallback press, AppToApp* row) {
    return engine::createAutoreleased<AppToAppBtn>(std::move(press), row);
}

bool AppToAppBtn::initWithTarget(engine::MenuCallback press, AppToApp* row) {
    if (!row || !reward_row::initRow(this, std::move(press), false)) return false;
    // The row holds its own reference to the record, so the press handlers can still read it after
    // the list it came from is gone.
    setAppToApp(row);
    const std::string name = row->getName();
    setIsInstalled(AppToAppManager::create()->isInstalled(name));
    const char* prefix = LocalizedString(isInstalled_ ? "MENU_RECCOMEND_HXAPP_DL_OK_PREFIX"
                                                      : "MENU_RECCOMEND_HXAPP_DL_PREFIX");
    // The count goes into the suffix lookup as well as the text, so the wording after the number
    // can depend on it.
    const char* suffix = LocalizedCountString(
        isInstalled_ ? "MENU_RECCOMEND_HXAPP_DL_OK_SUFIX" : "MENU_RECCOMEND_HXAPP_DL_SUFIX",
        row->getPresentNum());
    reward_row::addText(this, menu_screen::format("%s%d%s", prefix, row->getPresentNum(), suffix),
                        kTextLimit);
    reward_row::addIcon(
        this, ImageDownloader::getImageFullPath("AppToAppIcon_" + name + ".png", "Icon_Arrow.png"),
        kIconHeight);
    return true;
}
