// Scenes and layers.
//
// A Scene is the root of what the director shows; it fills the design area.
// A Layer is a full-screen node that can take touches and the back key:
// setTouchEnabled(true) registers it with the touch dispatcher (priority
// getTouchPriority(), swallowing) while it is in the running scene.
// Subclasses change how they register by overriding
// registerWithTouchDispatcher().
#pragma once

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create() { return createAutoreleased<Scene>(); }
    bool init() override;
    // Transitions wrap the real scene; this returns the one that stays.
    virtual Scene* getTargetScene() { return this; }
};

class Layer : public Node, public TouchHandler, public KeypadHandler {
  public:
    static Layer* create() { return createAutoreleased<Layer>(); }
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallows_; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Layers claim nothing unless they override this.
    bool onTouchBegan(Touch*) override { return false; }

    void onEnter() override;
    void onExit() override;

  protected:
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

  private:
    void refreshTouchRegistration();
    bool touchEnabled_ = false;
    bool touchRegistered_ = false;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool keypadEnabled_ = false;
    bool keypadRegistered_ = false;
};

// A layer filled with one colour (drawn with opacity).
class LayerColor : public Layer {
  public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool init(Color4B color, float width, float height);
    void draw(Renderer& renderer, const DrawState& state) override;
    void setBlendMode(BlendMode mode) { blend_ = mode; }

  private:
    BlendMode blend_ = BlendMode::Normal;
};

// Cross-fades to a scene through a colour over `duration` seconds: the old
// scene fades out to the colour for the first half, the new one in after.
// Touches are off while it runs.
class TransitionFade : public Scene {
  public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = kBlack);
    ~TransitionFade() override;
    bool init(float duration, Scene* scene, Color3B color);
    Scene* getTargetScene() override { return in_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const DrawState& parentState) override;

  private:
    friend class Director;
    void setOutgoing(Scene* out);
    void finish();
    float duration_ = 0.5f;
    Color3B color_ = kBlack;
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float progress_ = 0.f;
};

}  // namespace engine
