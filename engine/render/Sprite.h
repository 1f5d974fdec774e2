// Sprites: nodes that show a picture.
//
// A Sprite displays one SpriteFrame (a texture rectangle). Its content size
// is the frame's original size in points, so a trimmed frame keeps the
// footprint of the untrimmed picture. It draws with its cascaded colour and
// opacity, its blend mode (Normal or Additive; inside a SpriteBatchNode the
// batch's mode wins) and its flips.
//
//     auto* s = Sprite::createWithSpriteFrameName("Monster_3.png");
//     s->setFlipX(true);
//     s->setSpriteFrame("Monster_4.png");   // content size follows the frame
//
// Every create returns an autoreleased sprite or null; the reason (missing
// file or frame) has been logged. Subclasses build themselves with the
// initWith... functions from their own init().
#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
  public:
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rectPixels);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rectPixels);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Shows another frame; null is ignored. The name form logs a missing name.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // True when `frame` shows the same texture rectangle as the current one.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // Shows another rectangle (pixels) of the current texture.
    void setTextureRect(const Rect& rectPixels);

    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const DrawState& state) override;

  protected:
    Sprite();

  private:
    template <class Init>
    static Sprite* make(Init init);

    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

// Node-space corners (bottom-left, bottom-right, top-right, top-left) of
// `frame` drawn in a node of its original size, ordered as Renderer::drawTexture
// expects them for the frame's texture area: rotation and flips are applied
// by reordering. Shared by everything that draws frames.
void frameQuad(const SpriteFrame& frame, bool flipX, bool flipY, Vec2 out[4]);
// The frame's area in its texture (pixels), swapped for rotated frames.
Rect frameTextureArea(const SpriteFrame& frame);

}  // namespace engine
