// Sprite frames and the sprite-frame cache.
//
// A SpriteFrame names a rectangle of a texture: `rect` in texture pixels
// (origin top-left) with the size the picture has on screen, `rotated` when
// the sheet stores it turned 90 degrees clockwise (the texture area is then
// rect.height x rect.width), and, for trimmed pictures, `offset` (centre of
// the kept area relative to the untrimmed centre, pixels, y up) and
// `originalSize` (the untrimmed size). Point sizes divide by the director's
// content scale factor.
//
// SpriteFrameCache holds every frame by name. Sheets are property lists:
//
//     frames   -> dict of name -> {frame "{{x,y},{w,h}}", offset "{x,y}",
//                                  rotated bool, sourceSize "{w,h}"}
//     metadata -> {format 2, textureFileName "X.png", size "{W,H}"}
//
// (format 3's textureRect / spriteOffset / textureRotated / spriteSourceSize
// are read too). textureFileName is looked up through the search paths, then
// beside the descriptor; without it "X.plist" uses "X.png".
//
//     auto& cache = SpriteFrameCache::getInstance();
//     cache.addSpriteFramesWithFile("Monster.plist");      // once; again is a no-op
//     SpriteFrame* f = cache.getSpriteFrameByName("Monster_1.png");
//
// A missing sheet or texture, or a malformed descriptor, logs one line and
// loads nothing (no frame of that sheet is added). A missing frame name logs
// one line and gives null.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // The whole texture, or a rectangle of it (pixels).
    static SpriteFrame* create(Texture* texture);
    static SpriteFrame* create(Texture* texture, const Rect& rectPixels);
    static SpriteFrame* create(Texture* texture, const Rect& rectPixels, bool rotated,
                               Vec2 offsetPixels, Size originalSizePixels);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffsetInPixels() const { return offset_; }
    Size getOriginalSizeInPixels() const { return originalSize_; }
    // The same in points.
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

  private:
    SpriteFrame() = default;
    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size original);
    template <class T, class... A>
    friend T* createAutoreleased(A&&...);

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of a sheet descriptor; true when loaded now or before.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, with one log line, when no sheet has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Drops frames nobody but the cache holds (and forgets their sheets, so
    // adding such a sheet again reloads it).
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

  private:
    SpriteFrameCache() = default;
    // The full path `plist` was found at under the current search paths
    // ("" when missing), resolved once and remembered.
    const std::string& sheetPath(const std::string& plist) const;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // Full path of each loaded sheet -> the names of its frames.
    std::map<std::string, std::vector<std::string>> sheets_;
    // Sheet name as asked -> full path, valid for one search generation.
    mutable std::map<std::string, std::string> sheetPaths_;
    mutable unsigned sheetPathsGeneration_ = 0;
};

}  // namespace engine
