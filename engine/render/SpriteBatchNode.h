// A node whose sprite children all share one texture.
//
// Effects that spawn many copies of one picture put them into a batch node.
// Every child must be a Sprite on the batch's texture; anything else is
// refused with one log line and not added. The batch's blend mode applies to
// all its children (a sprite's own mode is ignored while it is inside).
//
//     auto* batch = SpriteBatchNode::create("magicCircle.png", 256);
//     batch->setBlendMode(BlendMode::Additive);
//     batch->addChild(Sprite::createWithSpriteFrameName("magicCircle_0.png"));
//
// The check lives in the addChild overloads declared here, so add children
// through a SpriteBatchNode pointer, not through a plain Node pointer.
#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteBatchNode : public Node {
  public:
    // `capacity` is a hint for how many children to expect.
    static SpriteBatchNode* create(const std::string& file, std::size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, std::size_t capacity = 29);
    bool initWithTexture(Texture* texture, std::size_t capacity);

    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);

    Texture* getTexture() const { return texture_.get(); }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    std::size_t getCapacity() const { return capacity_; }

  protected:
    SpriteBatchNode() = default;

  private:
    bool accepts(Node* child) const;

    RefPtr<Texture> texture_;
    BlendMode blend_ = BlendMode::Normal;
    std::size_t capacity_ = 0;
};

}  // namespace engine
