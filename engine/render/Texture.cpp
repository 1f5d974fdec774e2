/*
 * Turns decoded images into textures and shares them through a cache keyed by full path. addImage
 * resolves the name, looks in the map and decodes the file on a miss; the map's reference then
 * keeps the texture alive until a remove call drops it.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

Texture* Texture::create(Image image) {
    return createAutoreleased<Texture>(std::move(image));
}

bool Texture::init(Image image) {
    if (image.empty()) {
        log("Texture: cannot make a texture from an empty image");
        return false;
    }
    image_ = std::move(image);
    return true;
}

Texture::~Texture() {
    // The renderer identifies the texture by its address, which a later object may reuse, so it
    // must forget it now.
    SdlRenderer::forgetTexture(this);
}

Size Texture::getContentSize() const {
    float scale = Director::getInstance().getContentScaleFactor();
    // A scale of zero or less counts as 1, which keeps the division valid.
    if (scale <= 0.f) scale = 1.f;
    return {image_.width() / scale, image_.height() / scale};
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: file not found: %s", name.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    auto image = Image::load(path);
    if (!image) return nullptr;  // Image::load logged why
    Texture* texture = Texture::create(std::move(*image));
    // Failures are not cached, so the next call tries the file again.
    if (texture) textures_[path] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    // Matches by pointer, so no name is needed; other holders keep the texture alive.
    std::erase_if(textures_,
                  [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
