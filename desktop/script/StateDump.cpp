/*
 * Builds one JSON text from the running scene, the player's state and the sound log. Each helper
 * makes one part and gives null or an empty list where its part does not apply, so the same keys
 * are there on every screen. stateJson() gathers the parts, asking for player state, monster kinds
 * and achievements only once the game data is ready. Positions are node centres in world points
 * and label paths are tags joined by "/", the forms that `tap` and `tapnode` take.
 */
#include "StateDump.h"

#include <cxxabi.h>
#include <picojson.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "AchievementManager.h"
#include "BigMonster.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "Monster.h"
#include "PlayerStateKeys.h"
#include "SoundLog.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/ScrollView.h"
#include "framework/HxAlertView.h"

namespace desktop::script {

namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// The cast picks the integer constructor: where long long is not int64_t itself, the plain
// argument would be ambiguous.
value number(long long n) {
    return value(static_cast<std::int64_t>(n));
}

value point(engine::Node& node) {
    const engine::Size& s = node.getContentSize();
    const engine::Vec2 centre = node.convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    return value(object{{"x", value(static_cast<double>(centre.x))},
                        {"y", value(static_cast<double>(centre.y))}});
}

// typeid on a reference gives the object's real class, not Node. __cxa_demangle returns memory
// from malloc, hence std::free; if it fails, the mangled name is used.
std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

value player() {
    object out;
    for (const PlayerStateKey& key : playerStateKeys()) {
        const std::string text = readPlayerState(key);
        // Big numbers stay text, since many JSON readers hold numbers as doubles, exact only up to
        // 2^53. The others go through std::stoll, which throws on text that is not a number, so
        // their keys must read as integers.
        out[key.name] = key.bigNumber ? value(text) : number(std::stoll(text));
    }
    return value(out);
}

value monsterKinds() {
    array out;
    for (const auto& row : DataKeeper::getInstance()->getMonsterDatas())
        out.push_back(value(object{{"id", number(row->getId())},
                                   {"level", number(row->getLevel())},
                                   {"hidden", number(row->getHidden())}}));
    return value(out);
}

value achievements() {
    AchievementManager* manager = AchievementManager::getInstance();
    array out;
    for (const auto& master : manager->getAchievementMasters()) {
        AchievementRecord* record = manager->getAchievementRecord(master->getId());
        // An achievement without a record is still listed, with 0 for `record` and `goal`; its
        // three goals come from the master.
        out.push_back(value(object{
            {"id", number(master->getId())},
            {"record", number(record ? record->getRecord() : 0)},
            {"goal", number(record ? record->getGoal() : 0)},
            {"goals", value(array{number(master->getFirstGoal()), number(master->getSecondGoal()),
                                  number(master->getThirdGoal())})}}));
    }
    return value(out);
}

// Null on any screen but a MainScene that has its monster batch. `bigMonster` stays null when the
// batch holds none.
value field(engine::Node* screen) {
    auto* main = dynamic_cast<MainScene*>(screen);
    engine::Node* batch = main ? main->getChildByTag(MainScene::kTagMonsterBatch) : nullptr;
    if (!batch) return value();
    array monsters;
    value big;
    for (engine::Node* child : batch->getChildren()) {
        // Tested before Monster, so a BigMonster is never listed among the ordinary ones, whatever
        // it derives from.
        if (auto* giant = dynamic_cast<BigMonster*>(child)) {
            big = value(giant->getEarn());
        } else if (auto* monster = dynamic_cast<Monster*>(child)) {
            value at = point(*monster);
            // point() returned an object, so the kind joins x and y in the same entry.
            at.get<object>()["kind"] = number(monster->getId());
            monsters.push_back(at);
        }
    }
    return value(object{{"monsters", value(monsters)}, {"bigMonster", big}});
}

// Walks the tree depth first, with `path` and `shown` describing `node` itself. Labels are
// searched for children too.
void collectLabels(engine::Node& node, const std::string& path, bool shown, array& out) {
    auto* view = dynamic_cast<engine::ScrollView*>(&node);
    for (engine::Node* child : node.getChildren()) {
        // A scroll view's content is reached through the view (ScriptPlayer.h).
        if (view && child == view->getContainer()) {
            // The container adds no tag to the path, which matches how childByTag() looks through
            // a scroll view.
            collectLabels(*child, path, shown && child->isVisible(), out);
            continue;
        }
        // Tag 2 below "4/9" gives "4/9/2"; directly below the screen it is just "2". Siblings with
        // the same tag get the same path.
        const std::string childPath =
            (path.empty() ? "" : path + "/") + std::to_string(child->getTag());
        // A label counts as visible only if all its ancestors are too, so one hidden parent hides
        // everything below it.
        const bool childShown = shown && child->isVisible();
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) {
            value entry = point(*label);
            object& fields = entry.get<object>();
            fields["path"] = value(childPath);
            fields["text"] = value(label->getString());
            fields["visible"] = value(childShown);
            out.push_back(entry);
        }
        collectLabels(*child, childPath, childShown, out);
    }
}

value battle(engine::Node* screen) {
    auto* boss = dynamic_cast<BossScene*>(screen);
    if (!boss) return value();
    return value(object{{"bossId", number(boss->getBossId())},
                        {"heroHP", number(boss->getHeroHP())},
                        {"bossHP", number(boss->getBossHP())}});
}

// Looks below `node`, not at it, and returns the first alert met depth first.
HxAlertView* findAlert(engine::Node& node) {
    for (engine::Node* child : node.getChildren()) {
        if (auto* alert = dynamic_cast<HxAlertView*>(child)) return alert;
        if (HxAlertView* inner = findAlert(*child)) return inner;
    }
    return nullptr;
}

// Gives the first label that is a direct child of the alert's panel, or null without an alert, a
// panel or such a label.
value alertText(engine::Node* screen) {
    HxAlertView* alert = screen ? findAlert(*screen) : nullptr;
    engine::Node* panel = alert ? alert->getChildByTag(HxAlertView::kPanelTag) : nullptr;
    if (!panel) return value();
    for (engine::Node* child : panel->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child))
            return value(label->getString());
    return value();
}

value sounds() {
    array out;
    for (const std::string& sound : SoundLog::recent()) out.push_back(value(sound));
    return value(out);
}

}  // namespace

std::string stateJson() {
    engine::Node* screen = GameUtility::getRunningScene();
    const bool ready = GameApplication::isDataReady();
    array labels;
    // The path starts empty, as findByTags() also counts its tags from below the running scene.
    if (screen) collectLabels(*screen, "", screen->isVisible(), labels);
    object state{
        {"scene", screen ? value(className(*screen)) : value()},
        {"player", ready ? player() : value()},
        {"monsterKinds", ready ? monsterKinds() : value(array{})},
        {"achievements", ready ? achievements() : value(array{})},
        {"field", field(screen)},
        {"labels", value(labels)},
        {"battle", battle(screen)},
        {"alert", alertText(screen)},
        {"sounds", sounds()},
    };
    // The writer escapes every '/', which only hurts reading the tag paths.
    const std::string escaped = value(state).serialize(true);
    std::string json;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // Takes an escape as a pair: `4\/9` becomes `4/9`, while `\"` and `\\` are copied whole.
        // ++i steps over the second character, so the second backslash of `\\` does not start
        // another escape.
        if (escaped[i] == '\\' && i + 1 < escaped.size()) {
            if (escaped[i + 1] != '/') json += escaped[i];
            json += escaped[++i];
        } else {
            json += escaped[i];
        }
    }
    return json;
}

}  // namespace desktop::script
