/*
 * Ties touch and back-key registration to a layer's time in the running scene, paints a one-colour
 * layer, and fades between two scenes. A layer keeps what was asked for (the enabled flags) apart
 * from what is in force (the registered flags); the setters, onEnter and onExit bring the two into
 * line. The fade is itself a scene that holds references to the old and new scenes without making
 * them children, so it forwards lifecycle and drawing calls to them by hand. Its onEnter starts a
 * per-frame timer that advances the progress visit draws from, and finish() hands the new scene to
 * the director.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Places the node by its bottom-left corner while scale and rotation still pivot about the centre:
// in a 480x320 design area the pivot is (240, 160).
void fillDesignArea(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::getInstance().getWinSize());
}

// Writes four corners, counter-clockwise in node space from the bottom-left. Each one is
// transformed separately, so a rotated or unevenly scaled node keeps its true shape.
void quadOf(const Size& size, const AffineTransform& world, Vec2 out[4]) {
    out[0] = world.apply({0, 0});
    out[1] = world.apply({size.width, 0});
    out[2] = world.apply({size.width, size.height});
    out[3] = world.apply({0, size.height});
}
}  // namespace

bool Scene::init() {
    fillDesignArea(*this);
    return true;
}

// --- Layer ---

Layer::~Layer() {
    // Normally done in onExit; a layer freed without exiting must not dangle.
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    // Asks the dispatcher instead of touchRegistered_, so a registration that bypassed the flag is
    // found too.
    if (touches.hasHandler(this)) touches.removeHandler(this);
    Director::getInstance().getKeypadDispatcher().removeHandler(this);
}

bool Layer::init() {
    fillDesignArea(*this);
    return true;
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance().getTouchDispatcher().addHandler(this, touchPriority_, swallows_);
}

void Layer::unregisterFromTouchDispatcher() {
    Director::getInstance().getTouchDispatcher().removeHandler(this);
}

// Drops any registration and adds a new one, because priority and swallowing are handed over only
// at registration. The flag is kept here and not in the virtual hook; an override should register
// this same layer, since that is what unregistering removes.
void Layer::refreshTouchRegistration() {
    bool want = touchEnabled_ && isRunning();
    if (touchRegistered_) {
        unregisterFromTouchDispatcher();
        touchRegistered_ = false;
    }
    if (want) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // An unregistered layer just stores the value; the next registration passes it on.
    if (touchRegistered_) refreshTouchRegistration();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows_ == swallows) return;
    swallows_ = swallows;
    if (touchRegistered_) refreshTouchRegistration();
}

void Layer::setKeypadEnabled(bool enabled) {
    keypadEnabled_ = enabled;
    KeypadDispatcher& keys = Director::getInstance().getKeypadDispatcher();
    if (enabled && isRunning() && !keypadRegistered_) {
        keys.addHandler(this);
        keypadRegistered_ = true;
    } else if (!enabled && keypadRegistered_) {
        keys.removeHandler(this);
        keypadRegistered_ = false;
    }
}

void Layer::onEnter() {
    // Must come first: refreshTouchRegistration registers nothing unless isRunning() is already
    // true.
    Node::onEnter();
    refreshTouchRegistration();
    if (keypadEnabled_ && !keypadRegistered_) {
        Director::getInstance().getKeypadDispatcher().addHandler(this);
        keypadRegistered_ = true;
    }
}

// Unregisters directly because refreshTouchRegistration could register the layer again while it
// still counts as running. The enabled flags stay set, so a later onEnter restores both
// registrations.
void Layer::onExit() {
    if (touchRegistered_) {
        unregisterFromTouchDispatcher();
        touchRegistered_ = false;
    }
    if (keypadRegistered_) {
        Director::getInstance().getKeypadDispatcher().removeHandler(this);
        keypadRegistered_ = false;
    }
    Node::onExit();
}

// --- LayerColor ---

LayerColor* LayerColor::create(Color4B color) {
    Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    Size win = Director::getInstance().getWinSize();
    return init(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Has to follow Layer::init, which sets the size to the whole design area.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const DrawState& state) {
    Vec2 quad[4];
    quadOf(getContentSize(), state.world, quad);
    renderer.fillQuad(quad, {state.color.r, state.color.g, state.color.b, state.opacity}, blend_);
}

// --- TransitionFade ---

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, Color3B color) {
    if (!scene || !Scene::init()) return false;
    // The floor keeps onEnter from dividing by zero. With a duration of 0, a 1/60 s frame adds
    // about 16.7, which is clamped to 1, so the fade ends on its first tick.
    duration_ = duration > 0 ? duration : 0.001f;
    color_ = color;
    in_ = scene;
    in_->retain();
    return true;
}

TransitionFade::~TransitionFade() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionFade::setOutgoing(Scene* out) {
    // Retaining before releasing keeps the scene alive when it is the one already held.
    if (out) out->retain();
    if (out_) out_->release();
    out_ = out;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance().getTouchDispatcher().setDispatchEvents(false);
    if (out_) out_->onExitTransitionDidStart();
    // The new scene enters at the start, so it is live during the fade; the old one gets its
    // onExit in finish().
    in_->onEnter();
    schedule("transition", 0.f, [this](float dt) {
        // For a duration of 0.5 s, a 0.1 s frame adds 0.2 to the progress.
        progress_ = std::min(1.f, progress_ + dt / duration_);
        if (progress_ >= 1.f) finish();
    });
}

void TransitionFade::finish() {
    unschedule("transition");
    if (out_) {
        // Exit and cleanup come before setOutgoing(nullptr), which may drop the last reference to
        // the old scene.
        out_->onExit();
        out_->cleanup();
        setOutgoing(nullptr);
    }
    Director::getInstance().getTouchDispatcher().setDispatchEvents(true);
    Director::getInstance().replaceScene(in_);
}

void TransitionFade::onExit() {
    // Repeated from finish() so that a transition removed early does not leave touches off.
    Director::getInstance().getTouchDispatcher().setDispatchEvents(true);
    Scene::onExit();
}

void TransitionFade::visit(Renderer& renderer, const DrawState& parentState) {
    bool firstHalf = progress_ < 0.5f;
    Scene* shown = firstHalf ? out_ : in_;
    if (shown) shown->visit(renderer, parentState);
    // The cover rises to full at progress 0.5 and falls again, hiding the switch of scenes.
    // Progress 0.25 and 0.75 both give a cover of 0.5 and an alpha of 127.
    float cover = firstHalf ? progress_ * 2.f : (1.f - progress_) * 2.f;
    Vec2 quad[4];
    quadOf(getContentSize(), parentState.world, quad);
    auto alpha = static_cast<std::uint8_t>(std::clamp(cover, 0.f, 1.f) * 255.f);
    renderer.fillQuad(quad, {color_.r, color_.g, color_.b, alpha}, BlendMode::Normal);
}

}  // namespace engine
