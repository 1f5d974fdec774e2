// What the screens that talk to the game server share (data takeover,
// treasure, invitation-id input): their full panel and title, the captioned
// "Box_CloseBtn.png" buttons, and the rules for an answer.
//
// A request keeps its screen alive until the answer has come, but the
// screen may have been closed meanwhile: answers go through answerIfShown,
// which drops them for a screen that has left the running scene.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

class HxJSON;

namespace server_screen {

inline constexpr const char* kErrorText = "error";

// "Background_Menu.png"; `screen` takes the panel's size and the panel sits
// at (width / 2, 50 + height / 2). Null when the picture is missing.
engine::Sprite* addFullPanel(engine::Layer* screen, int zOrder, int tag);
// A label of LocalizedString(key) at (window width / 2, window height - 13).
void addTitle(engine::Node* parent, const char* key, int zOrder, int tag);
// "Box_CloseBtn.png" (pressed at opacity 155) with LocalizedString(captionKey)
// at its centre, at `position`; null when the picture is missing.
engine::MenuItemImage* createCaptionedItem(const char* captionKey, engine::Vec2 position,
                                           engine::MenuCallback press);
// A menu at (0, 0) holding `item` (when not null).
engine::Menu* menuWith(engine::MenuItem* item);

// A server callback that runs `handle` only while `screen` is in the running
// scene. `screen` is the request's target, so it is alive when this runs.
engine::HttpCallback answerIfShown(engine::Node* screen,
                                   std::function<void(engine::HttpResponse*)> handle);
// True for a completed transfer with status 200.
bool succeeded(const engine::HttpResponse* response);
// The answer's "detail" text (cut with "…" after 200 characters), or "error"
// when it has none. A 200 answer that could not be read is "error" too.
std::string failureText(engine::HttpResponse* response);
// The failure alert over `screen` for an answer that did not do its job:
// the retired-account offer (HxRetiredAccount) for that answer, otherwise
// failureText in an OK alert. `after` runs when the player has answered.
void showFailure(engine::Layer* screen, engine::HttpResponse* response,
                 std::function<void()> after);
// A reward count member: a whole number from 0 to INT_MAX, else nullopt.
std::optional<int> readCount(HxJSON* object, const char* key);

}  // namespace server_screen
