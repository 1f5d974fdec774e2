/*
 * Empties the sprite frame cache first, then the bitmap fonts, and finally the textures, in one
 * call.
 */
#include "engine/render/RenderCaches.h"

#include "engine/render/BMFont.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

void clearRenderCaches() {
    SpriteFrameCache::getInstance().removeSpriteFrames();
    BMFont::purgeCache();
    TextureCache::getInstance().removeAllTextures();
}

}  // namespace engine
