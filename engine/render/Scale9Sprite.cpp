/*
 * Draws one sprite frame as a three-by-three grid of quads, so that the corners keep their size
 * while the middle stretches. The static creators end in initWithSpriteFrame(), which stores the
 * frame first because the insets and the content size are both derived from it. draw() rebuilds
 * the grid from the insets and the current content size on each call, so changing either needs no
 * further update step.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// The sprite joins the autorelease pool only once its init has succeeded. A failed one is deleted
// here, so the caller gets null and has nothing to release.
Scale9Sprite* finish(Scale9Sprite* sprite, bool ok) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    return texture ? createWithSpriteFrame(SpriteFrame::create(texture), capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame, capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return finish(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) return false;
    // draw() maps picture columns straight to texture columns, which holds only for frames stored
    // upright.
    if (frame->isRotated()) {
        log("Scale9Sprite: rotated sheet frames are not supported");
        return false;
    }
    frame_ = frame;
    // Needs frame_ set: this call and the next both read the size through it.
    setCapInsets(capInsets);
    setContentSize(getOriginalSize());
    return true;
}

// This is the size of the area kept in the sheet, in points, not the untrimmed size that Sprite
// uses.
Size Scale9Sprite::getOriginalSize() const {
    return frame_->getRect().size;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const Size full = getOriginalSize();
    // One empty side is enough to reset both axes. A 30 x 60 picture then gets the centre (10, 20,
    // 10, 20).
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        insets_ = Rect(full.width / 3, full.height / 3, full.width / 3, full.height / 3);
        return;
    }
    // Insets reaching past the picture would sample outside its frame.
    const float x0 = std::clamp(insets.minX(), 0.f, full.width);
    const float y0 = std::clamp(insets.minY(), 0.f, full.height);
    // The size is limited by what remains after the clamped origin: in a picture 40 wide, an inset
    // at x 30 with width 20 keeps width 10.
    insets_ = Rect(x0, y0, std::min(insets.size.width, full.width - x0),
                   std::min(insets.size.height, full.height - y0));
}

void Scale9Sprite::draw(Renderer& renderer, const DrawState& state) {
    // Insets are in points and texture areas in pixels, so source offsets are multiplied by this
    // factor. The floor keeps it above zero, as a zero factor would leave every source cell empty.
    const float scale = std::max(Director::getInstance().getContentScaleFactor(), 1e-6f);
    const Rect frameRect = frame_->getRectInPixels();
    const Size full = getOriginalSize();
    const Size drawn = getContentSize();
    // Source columns / rows in points, from the left and from the top.
    const float sx[4] = {0, insets_.minX(), insets_.maxX(), full.width};
    const float sy[4] = {0, insets_.minY(), insets_.maxY(), full.height};
    // Destination edges; the caps shrink together when the size is too small.
    const float capsW = sx[1] + (sx[3] - sx[2]), capsH = sy[1] + (sy[3] - sy[2]);
    // With caps of 10 and 10 in a width of 15 the factor is 0.75: the edges become 0, 7.5, 7.5, 15
    // and the centre column vanishes. When the caps fit, the factor stays 1.
    const float fitX = capsW > drawn.width && capsW > 0 ? drawn.width / capsW : 1.f;
    const float fitY = capsH > drawn.height && capsH > 0 ? drawn.height / capsH : 1.f;
    const float dx[4] = {0, sx[1] * fitX, drawn.width - (sx[3] - sx[2]) * fitX, drawn.width};
    // Node space has y up, so the top row of the picture is the highest.
    const float dy[4] = {drawn.height, drawn.height - sy[1] * fitY, (sy[3] - sy[2]) * fitY, 0};
    const Color4B modulate{state.color.r, state.color.g, state.color.b, state.opacity};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells squeezed to nothing. The dy values fall from top to bottom, so the row
            // test runs the other way round from the column test.
            if (dx[col + 1] <= dx[col] || dy[row] <= dy[row + 1]) continue;
            const Rect source(frameRect.minX() + sx[col] * scale,
                              frameRect.minY() + sy[row] * scale, (sx[col + 1] - sx[col]) * scale,
                              (sy[row + 1] - sy[row]) * scale);
            if (source.size.width <= 0 || source.size.height <= 0) continue;
            // dy[row + 1] is the lower edge of the row, which puts the bottom-left corner first,
            // as drawTexture() expects.
            Vec2 corners[4] = {state.world.apply({dx[col], dy[row + 1]}),
                               state.world.apply({dx[col + 1], dy[row + 1]}),
                               state.world.apply({dx[col + 1], dy[row]}),
                               state.world.apply({dx[col], dy[row]})};
            renderer.drawTexture(*frame_->getTexture(), source, corners, modulate,
                                 BlendMode::Normal);
        }
    }
}

}  // namespace engine
