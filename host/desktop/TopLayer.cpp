/*
 * Finds the node for an overlay by going one level down from the target scene to its last child,
 * looked up afresh on each call because that child changes as layers come and go.
 */
#include "host/desktop/TopLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace host {

engine::Node* topLayer(const char* what) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) {
        engine::log("%s: no running scene to show it on", what);
        return nullptr;
    }
    engine::Node* target = scene->getTargetScene();
    if (!target->getChildren().empty()) target = target->getChildren().back();
    return target;
}

}  // namespace host
