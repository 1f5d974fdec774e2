/*
 * Gives the server screens common building blocks and one way to treat answers. A reply first
 * passes answerIfShown, which drops it when its screen is no longer running; the handler can then
 * test it with succeeded and read numbers with readCount, or hand it to showFailure. That function
 * picks between the account offer and an alert whose text comes from failureText, and both are
 * given the same follow-up.
 */
#include "ServerScreenParts.h"

#include <climits>

#include "GameConstants.h"
#include "LocalizedString.h"
#include "MenuScreenParts.h"
#include "engine/actions/Action.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "framework/HxAlertView.h"
#include "framework/HxJSON.h"
#include "framework/HxRetiredAccount.h"

namespace server_screen {
namespace {

// The server's messages are short; anything longer is cut, visibly.
constexpr std::size_t kMaxDetailCharacters = 200;

// `text` up to its `limit`th UTF-8 character, with "…" when cut there.
std::string shortened(const std::string& text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx, so a byte of another form starts a character,
        // and the cut falls between characters. With limit 2, "aéb" is cut at byte 3, where the
        // third character starts, and gives "aé…".
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == limit) return text.substr(0, i) + "…";
    }
    // Reached by a text of exactly `limit` characters too, which comes back whole and without the
    // dots.
    return text;
}

}  // namespace

engine::Sprite* addFullPanel(engine::Layer* screen, int zOrder, int tag) {
    engine::Sprite* panel = engine::Sprite::create("Background_Menu.png");
    if (!panel) return nullptr;
    const engine::Size size = panel->getContentSize();
    screen->setContentSize(size);
    panel->setPosition(size.width * 0.5f, 50 + size.height * 0.5f);
    screen->addChild(panel, zOrder, tag);
    return panel;
}

void addTitle(engine::Node* parent, const char* key, int zOrder, int tag) {
    const engine::Size w = menu_screen::win();
    if (auto* title = engine::LabelBMFont::create(LocalizedString(key), kMainFont)) {
        title->setPosition(w.width * 0.5f, w.height - 13);
        parent->addChild(title, zOrder, tag);
    }
}

engine::MenuItemImage* createCaptionedItem(const char* captionKey, engine::Vec2 position,
                                           engine::MenuCallback press) {
    auto* item =
        engine::MenuItemImage::create("Box_CloseBtn.png", "Box_CloseBtn.png", "", std::move(press));
    if (!item) return nullptr;
    item->getSelectedImage()->setOpacity(menu_screen::kPressedOpacity);
    item->setPosition(position);
    const engine::Size size = item->getContentSize();
    if (auto* caption = engine::LabelBMFont::create(LocalizedString(captionKey), kMainFont)) {
        caption->setPosition(size.width * 0.5f, size.height * 0.5f);
        item->addChild(caption, 1);
    }
    return item;
}

engine::Menu* menuWith(engine::MenuItem* item) {
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // A missing button still leaves the caller with a menu, just an empty one.
    if (item) menu->addChild(item);
    return menu;
}

engine::HttpCallback answerIfShown(engine::Node* screen,
                                   std::function<void(engine::HttpResponse*)> handle) {
    return [screen, handle = std::move(handle)](engine::HttpClient*, engine::HttpResponse* r) {
        if (screen->isRunning()) handle(r);
    };
}

bool succeeded(const engine::HttpResponse* response) {
    return response && response->isSucceed();
}

std::string failureText(engine::HttpResponse* response) {
    // A successful transfer gets here when the caller could not use its content, so it is not
    // searched for a detail text.
    if (!response || response->isSucceed()) return kErrorText;
    std::string detail = HxJSON::createWithResponse(response)->getString("detail");
    return detail.empty() ? kErrorText : shortened(detail, kMaxDetailCharacters);
}

void showFailure(engine::Layer* screen, engine::HttpResponse* response,
                 std::function<void()> after) {
    if (HxRetiredAccount::isRetiredAnswer(response)) {
        HxRetiredAccount::offerNewAccount(screen, after);
        return;
    }
    HxAlertView::showAlert(engine::CallFunc::create([after = std::move(after)] {
                               // Calling an empty std::function would throw; the test lets callers
                               // pass none.
                               if (after) after();
                           }),
                           nullptr, screen, failureText(response).c_str(), kHxAlertOkOnly);
}

std::optional<int> readCount(HxJSON* object, const char* key) {
    // get<object>() is only valid on a value of that type, so the type is tested first.
    if (!object || !object->getValue().is<picojson::object>()) return std::nullopt;
    const auto& members = object->getValue().get<picojson::object>();
    auto it = members.find(key);
    // A number with a fraction, such as 2.5, is held as a double and gives nullopt, as do a text
    // value and a missing key.
    if (it == members.end() || !it->second.is<std::int64_t>()) return std::nullopt;
    const std::int64_t n = it->second.get<std::int64_t>();
    // Checked at 64 bits, before the cast: 2147483648 is refused instead of turning into a wrong
    // int.
    if (n < 0 || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace server_screen
