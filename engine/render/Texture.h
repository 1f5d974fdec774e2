// Textures and the texture cache.
//
// A Texture is a reference-counted picture that sprites, labels and
// nine-patches draw from. It keeps its pixels in memory; the active
// SdlRenderer uploads them the first time it draws the texture, so textures
// can be made before any window or surface exists.
//
// Sizes: getPixelsWide/High are texture pixels; getContentSize() is in design
// points, pixels divided by the director's content scale factor (2 in the
// game, so a 64-pixel picture is 32 points wide).
//
//     Texture* t = TextureCache::getInstance().addImage("Icon_Treasure.png");
//     if (!t) ...  // missing or undecodable: already logged
//
// The cache keys textures by the full path found through FileUtils, so one
// file loads once however it is named. It holds one reference to each
// texture; removeUnusedTextures() drops those nobody else holds.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Ref {
  public:
    // Autoreleased; null (with a log line) for an empty image.
    static Texture* create(Image image);
    ~Texture() override;

    int getPixelsWide() const { return image_.width(); }
    int getPixelsHigh() const { return image_.height(); }
    Size getContentSize() const;
    const Image& getImage() const { return image_; }

    // Nearest-neighbour sampling keeps pixel art sharp when scaled.
    void setAliasTexParameters() { aliased_ = true; }
    void setAntiAliasTexParameters() { aliased_ = false; }
    bool isAliased() const { return aliased_; }

  private:
    Texture() = default;
    bool init(Image image);
    template <class T, class... A>
    friend T* createAutoreleased(A&&...);

    Image image_;
    bool aliased_ = false;
};

class TextureCache {
  public:
    static TextureCache& getInstance();

    // Loads (once) and returns the texture of a file found through the search
    // paths; null with one log line when missing or not a picture.
    Texture* addImage(const std::string& name);
    // The cached texture of a file, or null; never loads.
    Texture* getTextureForKey(const std::string& name) const;
    void removeTexture(Texture* texture);
    // Drops textures that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

  private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
