/*
 * Shows a sprite frame as one textured quad, undoing the sheet's trimming and rotation on the way.
 * The creators funnel through make() and an init function into setSpriteFrame(), which keeps the
 * content size in step with the frame. When drawing, frameQuad() supplies the corners in node
 * space and frameTextureArea() the matching source rectangle; the two must agree on rotation, or
 * the picture comes out turned.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatchNode.h"

namespace engine {

// The frame's rectangle has the upright picture's size. A rotated picture of 40 x 20 pixels takes
// up 20 x 40 in the texture, from the same origin.
Rect frameTextureArea(const SpriteFrame& frame) {
    Rect r = frame.getRectInPixels();
    if (frame.isRotated()) std::swap(r.size.width, r.size.height);
    return r;
}

void frameQuad(const SpriteFrame& frame, bool flipX, bool flipY, Vec2 out[4]) {
    const Size full = frame.getOriginalSize();
    const Rect rect = frame.getRect();
    const Vec2 offset = frame.getOffset();
    // The offset is measured between the centres of the full picture and the kept part. With a
    // full width of 100, a kept width of 60 and an offset of 5, x0 is 25; flipping in x mirrors
    // the margin, giving 15.
    float x0 = (full.width - rect.size.width) / 2 + offset.x;
    float y0 = (full.height - rect.size.height) / 2 + offset.y;
    if (flipX) x0 = full.width - x0 - rect.size.width;
    if (flipY) y0 = full.height - y0 - rect.size.height;
    const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    const Vec2 quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Where each corner of the picture lands on the quad: flips mirror it.
    int land[4] = {0, 1, 2, 3};
    // Mirroring swaps left with right, or bottom with top, in the landing table. The quad itself
    // stays put, so both flips can be combined.
    if (flipX) {
        std::swap(land[0], land[1]);
        std::swap(land[2], land[3]);
    }
    if (flipY) {
        std::swap(land[0], land[3]);
        std::swap(land[1], land[2]);
    }
    // A sheet stores rotated pictures turned clockwise, so corner i of the
    // texture area holds corner i + 1 of the picture.
    const int turn = frame.isRotated() ? 1 : 0;
    // Without flips, a rotated frame yields quad corners 1, 2, 3, 0: the texture area's
    // bottom-left belongs at the picture's bottom-right.
    for (int i = 0; i < 4; ++i) out[i] = quad[land[(i + turn) % 4]];
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

// Runs the given init on a new sprite and autoreleases it only on success; a failed sprite is
// deleted at once and null returned.
template <class Init>
Sprite* Sprite::make(Init init) {
    auto* sprite = new Sprite();
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return make([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return make([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(TextureCache::getInstance().addImage(file));
}

bool Sprite::initWithTexture(Texture* texture) {
    return initWithSpriteFrame(SpriteFrame::create(texture));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    return initWithSpriteFrame(SpriteFrame::create(texture, rect));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // A frame lookup that found nothing arrives here as null and makes the whole create fail.
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    // Uses the untrimmed size, so animation frames trimmed by different amounts do not shift
    // around the anchor point.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// Compares texture and pixel rectangle, not the frame objects, so two separately made frames can
// match. Offset, rotation and original size are not looked at.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame_ && frame->getTexture() == frame_->getTexture() &&
           frame->getRectInPixels() == frame_->getRectInPixels();
}

// A sprite that has no frame yet has no texture either, and the call leaves it unchanged.
void Sprite::setTextureRect(const Rect& rect) {
    if (Texture* texture = getTexture()) setSpriteFrame(SpriteFrame::create(texture, rect));
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!frame_) return;
    Vec2 corners[4];
    frameQuad(*frame_, flipX_, flipY_, corners);
    for (Vec2& c : corners) c = state.world.apply(c);
    BlendMode mode = blend_;
    // Only the direct parent counts: a sprite attached to another sprite inside a batch keeps its
    // own blend mode.
    if (auto* batch = dynamic_cast<const SpriteBatchNode*>(getParent())) {
        mode = batch->getBlendMode();
    }
    renderer.drawTexture(*frame_->getTexture(), frameTextureArea(*frame_), corners,
                         {state.color.r, state.color.g, state.color.b, state.opacity}, mode);
}

}  // namespace engine
