/*
 * Builds the list of other settings and sends each press to its action. init works out one row
 * height that fits the whole list into the panel, then places the effect switch, the rows of
 * kLinkRows and the back button from top to bottom. The table rows share pressBtn, which picks the
 * action by tag; the effect switch and back have callbacks of their own. Effect, notation and away
 * change a stored setting and update their text in place, while the data takeover opens as a child
 * over the locked menu.
 */
#include "SettingOtherLayer.h"

#include <algorithm>
#include <iterator>

#include "AwayBanner.h"
#include "DataKeeper.h"
#include "DataTakeoverLayer.h"
#include "EffectSwitchBtn.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MenuScreenParts.h"
#include "NumberNotation.h"
#include "SettingBtn.h"
#include "SettingListParts.h"
#include "engine/platform/Device.h"
#include "engine/render/LabelBMFont.h"
#include "framework/GameSettings.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxTrackerLauncher.h"
#include "framework/HxUtilityLauncher.h"

using menu_screen::format;

namespace {

// A false result is treated as Android where a review link or mail subject is chosen.
bool onApple() {
    const engine::Platform p = engine::Device::getTargetPlatform();
    return p == engine::Platform::IPhone || p == engine::Platform::IPad;
}

effectSetting storedEffect() {
    // The range is checked before the cast, so a stored number outside kEffectSettingOff to
    // kEffectSettingAuto becomes Auto and not an invalid enum value.
    const long long stored = DataKeeper::getInstance()->getEffect();
    return stored >= kEffectSettingOff && stored <= kEffectSettingAuto
               ? static_cast<effectSetting>(stored)
               : kEffectSettingAuto;
}

// A null textKey marks a row whose text depends on a stored setting; rowTextKey must then supply
// the key.
struct LinkRow {
    int tag;
    const char* textKey;
};

// The panel's lower edge (setting_list::addFrame), with a little room.
constexpr float kPanelBottom = 54;

const char* awayKey() {
    return AwayBanner::isOn() ? "SETTING_AWAY_ON" : "SETTING_AWAY_OFF";
}

// Rows 1-8 below the effect switch, top to bottom; LINE stays last, so
// hiding it leaves no gap.
const LinkRow kLinkRows[] = {
    {SettingOtherLayer::kTagWebBtn, "SETTING_OTHER_HXAPP_WEB"},
    {SettingOtherLayer::kTagWallBtn, "SETTING_OTHER_WALL"},
    {SettingOtherLayer::kTagReviewBtn, "SETTING_OTHER_REVIEW"},
    {SettingOtherLayer::kTagBugBtn, "SETTING_OTHER_BUG"},
    {SettingOtherLayer::kTagDataBtn, "MENU_DATA_TAKEOVER"},
    {SettingOtherLayer::kTagNotationBtn, nullptr},
    {SettingOtherLayer::kTagAwayBtn, nullptr},
    {SettingOtherLayer::kTagLineBtn, "SETTING_OTHER_LINE"},
};

const char* rowTextKey(const LinkRow& row) {
    if (row.tag == SettingOtherLayer::kTagNotationBtn)
        return number_notation::captionKey(number_notation::stored());
    if (row.tag == SettingOtherLayer::kTagAwayBtn) return awayKey();
    return row.textKey;
}

void showRowText(engine::MenuItem* row, const char* key) {
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(row->getChildByTag(SettingBtn::kTagLabel)))
        label->setString(LocalizedString(key));
}

}  // namespace

bool SettingOtherLayer::lineAvailable() {
    return onApple() && engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese;
}

bool SettingOtherLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size w = menu_screen::win();
    const float x = w.width * 0.5f;
    // Ten rows with LINE do not fit the panel at full height: all shrink alike.
    const float shown = static_cast<float>(std::size(kLinkRows)) + (lineAvailable() ? 2 : 1);
    // The effect switch, eight table rows and back make ten, or nine without LINE. With rows 50
    // high in a window 568 high, 484 is left: ten rows get 48.4 each and are scaled by 0.968,
    // while nine could have 53.8 and keep their full 50.
    const float c = std::min(setting_list::rowHeight(), (w.height - 30 - kPanelBottom) / shown);
    // The row height is 0 when its picture is missing; scale 1 avoids dividing by it.
    const float rowScale = setting_list::rowHeight() > 0 ? c / setting_list::rowHeight() : 1.f;
    engine::Menu* menu = setting_list::addFrame(this, "MENU_OTHER");

    if (EffectSwitchBtn* effect = EffectSwitchBtn::create(
            [this](engine::MenuItem* item) { effectSwitch(item); }, storedEffect())) {
        effect->setAnchorPoint({0.5f, 1});
        effect->setPosition(x, w.height - 30);
        effect->setScale(rowScale);
        menu->addChild(effect, 1, kTagEffectBtn);
    }
    auto press = [this](engine::MenuItem* item) { pressBtn(item); };
    float row = 1;
    for (const LinkRow& link : kLinkRows) {
        // Slot 0 belongs to the effect switch. Each row is centred in its slot: with c = 50 and a
        // window 568 high, row 1 sits at 568 - 30 - 50 - 25 = 463.
        if (SettingBtn* added = setting_list::addRow(menu, press, rowTextKey(link), "",
                                                     {x, w.height - 30 - row * c - c * 0.5f},
                                                     {0.5f, 0.5f}, link.tag))
            added->setScale(rowScale);
        // Counted even when the row could not be made, so the later rows keep their slots.
        ++row;
    }
    float backRows = row;
    if (!lineAvailable()) {
        if (auto* lineRow = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kTagLineBtn))) {
            lineRow->setEnabled(false);
            lineRow->setOpacity(0);
            lineRow->setCascadeOpacityEnabled(true);
            // Also hidden: giving the menu back (setControll) enables every row.
            lineRow->setVisible(false);
        }
        // Back moves up into the slot of the hidden LINE row, 8 instead of 9.
        backRows = row - 1;
    }
    if (SettingBtn* back = setting_list::addRow(
            menu, [this](engine::MenuItem* item) { pressBackBtn(item); }, "MENU_BACK", "",
            {x, w.height - backRows * c - 30}, {0.5f, 1}, kTagBackBtn))
        back->setScale(rowScale);
    return true;
}

void SettingOtherLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    HxTrackerLauncher::trackLog("ContentView", "View_SettingOtherLayer");
}

void SettingOtherLayer::pressBtn(engine::MenuItem* item) {
    menu_screen::playEffect(kButtonSound);
    switch (item->getTag()) {
        case kTagWebBtn:
            reccomendApps();
            break;
        case kTagWallBtn:
            wall();
            break;
        case kTagReviewBtn:
            review();
            break;
        case kTagBugBtn:
            bug();
            break;
        case kTagLineBtn:
            line();
            break;
        case kTagDataBtn:
            dataSave();
            break;
        case kTagNotationBtn:
            notationSwitch(item);
            break;
        case kTagAwayBtn:
            awaySwitch(item);
            break;
        default:
            break;
    }
}

void SettingOtherLayer::effectSwitch(engine::MenuItem* item) {
    menu_screen::playEffect(kButtonSound);
    auto* button = dynamic_cast<EffectSwitchBtn*>(item);
    if (!button) return;
    const effectSetting current = button->getEffectSettingNum();
    // Steps through the values in order and wraps from Auto to Off. It starts from what the button
    // shows, so an out-of-range stored value, shown as Auto, turns into Off on the first press.
    const effectSetting next =
        current == kEffectSettingAuto ? kEffectSettingOff : static_cast<effectSetting>(current + 1);
    DataKeeper::getInstance()->setEffect(next);
    button->switchLbl(next);
    HxTrackerLauncher::trackLog("Event", "EffectSwitch");
}

void SettingOtherLayer::notationSwitch(engine::MenuItem* item) {
    const NumberNotation next = number_notation::next(number_notation::stored());
    number_notation::store(next);
    showRowText(item, number_notation::captionKey(next));
}

void SettingOtherLayer::awaySwitch(engine::MenuItem* item) {
    // Stored first, because awayKey reads the setting back.
    AwayBanner::setOn(!AwayBanner::isOn());
    showRowText(item, awayKey());
}

void SettingOtherLayer::reccomendApps() {
    const std::string& page = GameSettings::getInstance().makerPageUrl;
    // An address that already has a query needs "&": "page" is continued with "?la=", "page?x=1"
    // with "&la=".
    const char* joiner = page.find('?') == std::string::npos ? "?" : "&";
    HxAdLauncher::openURL(page + joiner + "la=" + GameUtility::getCurrentLanguageStr());
    HxTrackerLauncher::trackLog("Event", "HalvexApps");
}

void SettingOtherLayer::wall() {
    // The events count presses; whether an interstitial appeared is not read back here.
    HxAdLauncher::showInterstitial(true);
    HxTrackerLauncher::trackLog("Event", "ShowInterstitialButton");
    HxTrackerLauncher::trackLog("Event", "AdViewing_Interstitial");
    HxTrackerLauncher::trackLog("Event", "AdViewing_All");
}

void SettingOtherLayer::review() {
    const GameSettings& settings = GameSettings::getInstance();
    HxAdLauncher::openURL(onApple() ? settings.iosReviewUrl : settings.androidReviewUrl);
    HxTrackerLauncher::trackLog("Event", "Review");
}

void SettingOtherLayer::bug() {
    const std::string version = HxUtilityLauncher::getAppVersion();
    // Either text must hold exactly one "%s", for the version. Its spaces have to be encoded
    // before it goes into the mail link.
    const std::string subject =
        format(onApple() ? "iOS ver %s Grazmoor" : "Android ver %s Grazmoor", version.c_str());
    HxAdLauncher::openURL("mailto:" + GameSettings::getInstance().supportMail +
                          "?subject=" + GameUtility::urlEncode(subject));
    HxTrackerLauncher::trackLog("Event", "BugReport");
}

void SettingOtherLayer::line() {
    if (onApple()) {
        const GameSettings& settings = GameSettings::getInstance();
        // Text and page address are encoded as one string, so that a "&" or "?" in them is not
        // read as part of the link around them.
        const std::string text = GameUtility::urlEncode(settings.lineText + settings.webPageUrl);
        // The format holds exactly one "%s" and no other '%' (checked on load).
        const std::size_t slot = settings.lineLinkFormat.find("%s");
        if (slot != std::string::npos) {
            std::string link = settings.lineLinkFormat;
            // 2 is the length of "%s". Replacing by position leaves the escapes of the encoded
            // text alone: "a/%s" with "x%20y" gives "a/x%20y".
            link.replace(slot, 2, text);
            HxAdLauncher::openURL(link);
        }
    }
    HxTrackerLauncher::trackLog("Event", "PostLine");
}

void SettingOtherLayer::dataSave() {
    setControl(false);
    if (DataTakeoverLayer* takeover = DataTakeoverLayer::create())
        addChild(takeover, 2, kTagDataTakeover);
}

void SettingOtherLayer::setControl(bool enabled) {
    menu_screen::setMenuEnabled(this, kTagMenu, enabled);
}

void SettingOtherLayer::pressBackBtn(engine::MenuItem*) {
    setting_list::closeScreen(this);
}
