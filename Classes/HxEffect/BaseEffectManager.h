// A composite effect: a plain node that runs a timed script of simple effects
// and removes itself when the script has ended.
//
// Subclasses return the script from effectDefinition(): stage calls and
// delays built with call() / wait(), closed by scriptOf(), which appends the
// callback action. Stages add simple effects as children (addEffect) and play
// them; repeating stages run themselves again with runLater().
//
//     auto* magic = EffectManager::getComboEffect(kComboTornado);
//     magic->setPosition(monster->getPosition());
//     layer->addChild(magic, 6, 1);
//     magic->setCallBack(CallFunc::create([monster] { ... }));  // runs at the script's end
//     magic->effect();
//
// The script's delays come from the catalogue's play times, never from the
// art, so a composite ends on time even when sheets are missing (its stages
// then just add nothing).
#pragma once

#include <functional>
#include <initializer_list>

#include "HxEffect/BaseEffect.h"
#include "engine/actions/Action.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Node.h"

class BaseEffectManager : public engine::Node {
  public:
    bool init() override { return engine::Node::init(); }

    // Runs [effectDefinition(), removal] at `point` (parent space).
    virtual void effectInPosition(engine::Vec2 point);
    // At the centre of the parent's content size; logs and does nothing
    // without a parent.
    virtual void effectInCenter();
    // At the current position.
    virtual void effect();
    // Replaces the action that ends the script (default: a 0.01 s delay).
    virtual void setCallBack(engine::Action* action);
    // The script; the base's is a 0.01 s delay.
    virtual engine::Action* effectDefinition();
    // Hook for subclasses; the base does nothing.
    virtual void endEffect() {}

  protected:
    BaseEffectManager();

    // `steps` in order, then the callback action.
    engine::Action* scriptOf(std::initializer_list<engine::Action*> steps) const;
    static engine::Action* call(std::function<void()> stage);
    static engine::Action* wait(float seconds);
    // Runs `stage` on this node after `seconds`.
    void runLater(float seconds, std::function<void()> stage);
    static void playSound(const char* file);

    // A new E added to `batch` (or to this node without one), not yet played;
    // null when E's sheet is missing.
    template <class E>
    E* addEffect(engine::SpriteBatchNode* batch = nullptr) {
        E* effect = E::create();
        if (!effect) return nullptr;
        if (batch) {
            batch->addChild(effect);
        } else {
            addChild(effect);
        }
        return effect->getParent() ? effect : nullptr;
    }
    // A batch node on E's sheet, added to this node; null when the sheet is missing.
    template <class E>
    engine::SpriteBatchNode* addBatchNodeOf() {
        E* probe = E::create();
        engine::SpriteBatchNode* batch = probe ? probe->getSpriteBatchNode() : nullptr;
        if (batch) addChild(batch);
        return batch;
    }
    // The unscaled size of E's first frame; zero when the sheet is missing.
    template <class E>
    static engine::Size sizeOf() {
        E* probe = E::create();
        return probe ? probe->getContentSize() : engine::Size();
    }

  private:
    engine::RefPtr<engine::Action> callBack_;
};
