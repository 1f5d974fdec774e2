#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Never destroyed: textures held by other singletons die at exit and still
// ask it about their uploads.
std::vector<SdlRenderer*>& liveRenderers() {
    static auto* live = new std::vector<SdlRenderer*>();
    return *live;
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// SDL 2.26's software renderer finds a textured triangle's texels with a
// 32-bit product of a texel coordinate and four times the triangle's doubled
// area in pixels. Past 2^31 it reads far outside the texture (a crash while
// a large effect played), so such quads are drawn in quarters; the bound
// keeps a margin of two.
bool tooLargeForSoftwareTriangles(const SDL_Vertex* v, int textureW, int textureH) {
    float texel = 0.f;
    for (int i = 0; i < 4; ++i)
        texel = std::max({texel, std::fabs(v[i].tex_coord.x * static_cast<float>(textureW)),
                          std::fabs(v[i].tex_coord.y * static_cast<float>(textureH))});
    const float ax = v[1].position.x - v[0].position.x, ay = v[1].position.y - v[0].position.y;
    const float bx = v[3].position.x - v[0].position.x, by = v[3].position.y - v[0].position.y;
    const double quadArea = std::fabs(static_cast<double>(ax) * by - static_cast<double>(ay) * bx);
    return static_cast<double>(texel) * 4.0 * quadArea > static_cast<double>(1u << 30);
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m = a;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    return m;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    liveRenderers().push_back(this);
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (renderer_) beginFrame({0, 0, 0, 255});
}

// The result is never a null pointer. On failure it is an object without a renderer, whose drawing
// calls do nothing.
std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPx, int heightPx) {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (widthPx > 0 && heightPx > 0) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_RGBA32);
    }
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("SdlRenderer: cannot make a %d x %d offscreen surface: %s", widthPx, heightPx,
            SDL_GetError());
        // The surface may exist although its renderer could not be made. Clearing the pointer also
        // makes readSurface() return an empty image.
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    // Leaves the registry first, so forgetTexture() can no longer reach this object.
    std::erase(liveRenderers(), this);
    // Destroying the renderer frees every texture uploaded to it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // Freed after the renderer, which draws into this memory.
    if (surface_) SDL_FreeSurface(surface_);
}

// Uploads are keyed by the texture's address. Without this removal, a new Texture placed at the
// same address would be drawn with the old pixels.
void SdlRenderer::forgetTexture(const Texture* texture) {
    for (SdlRenderer* r : liveRenderers()) {
        auto it = r->uploads_.find(texture);
        if (it == r->uploads_.end()) continue;
        // The entry may be null when SDL refused the texture; it still has to be erased.
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        r->uploads_.erase(it);
    }
}

void SdlRenderer::beginFrame(Color4B clearColor) {
    if (!renderer_) return;
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    Size design = Director::getInstance().getWinSize();
    // Each axis has its own factor: a 640 x 1136 output over a 320 x 480 design gives about 2 and
    // 2.37. A design size of zero falls back to 1 instead of dividing by it.
    scaleX_ = design.width > 0 ? outW_ / design.width : 1.f;
    scaleY_ = design.height > 0 ? outH_ / design.height : 1.f;
    // Drops clips left over from a frame whose pushes and pops did not match.
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

Image SdlRenderer::readSurface() {
    if (!surface_) return {};
    // SDL may still hold queued draw commands, so they must be flushed before the pixels are read.
    endFrame();
    const int w = surface_->w, h = surface_->h;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(surface_);
    // Copied row by row because the surface's pitch may be larger than width times 4, while the
    // image is packed without gaps.
    for (int y = 0; y < h; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const std::uint8_t*>(surface_->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                    static_cast<size_t>(w) * 4);
    }
    SDL_UnlockSurface(surface_);
    return Image(w, h, std::move(pixels));
}

// World y grows upwards and pixel y downwards. With an output 960 high and a scale of 2, world y
// 100 lands on pixel row 760.
Vec2 SdlRenderer::toPixels(Vec2 world) const {
    return {world.x * scaleX_, static_cast<float>(outH_) - world.y * scaleY_};
}

// Looks up or creates this renderer's copy of the texture. The pixels are sent once, on insertion,
// so later changes to the image are not picked up, whereas the scale mode is compared on every
// call and follows the texture.
SDL_Texture* SdlRenderer::uploadFor(const Texture& texture) {
    auto [it, inserted] = uploads_.try_emplace(&texture);
    Upload& up = it->second;
    if (inserted) {
        const Image& img = texture.getImage();
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img.width(), img.height());
        if (!up.texture) {
            // Kept as a null entry so a texture the renderer refuses logs once.
            log("SdlRenderer: cannot upload a %d x %d texture: %s", img.width(), img.height(),
                SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(up.texture, nullptr, img.pixels().data(), img.width() * 4);
        up.aliased = !texture.isAliased();  // forces the scale mode below
    }
    if (up.texture && up.aliased != texture.isAliased()) {
        up.aliased = texture.isAliased();
        SDL_SetTextureScaleMode(up.texture,
                                up.aliased ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return up.texture;
}

void SdlRenderer::drawGeometry(SDL_Texture* texture, const float* uv, const Vec2 corners[4],
                               Color4B color) {
    SDL_Vertex v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        Vec2 p = toPixels(corners[i]);
        v[i].position = {p.x, p.y};
        v[i].color = {color.r, color.g, color.b, color.a};
        v[i].tex_coord = {uv ? uv[2 * i] : 0.f, uv ? uv[2 * i + 1] : 0.f};
    }
    int textureW = 0, textureH = 0;
    if (texture && software_) SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH);
    submitQuad(texture, v, textureW, textureH, 0);
}

void SdlRenderer::submitQuad(SDL_Texture* texture, const SDL_Vertex* v, int textureW, int textureH,
                             int depth) {
    constexpr int kMaxSplits = 8;
    if (textureW > 0 && depth < kMaxSplits && tooLargeForSoftwareTriangles(v, textureW, textureH)) {
        // Corners run bottom-left, bottom-right, top-right, top-left.
        const SDL_Vertex bottom = midpoint(v[0], v[1]), right = midpoint(v[1], v[2]);
        const SDL_Vertex top = midpoint(v[2], v[3]), left = midpoint(v[3], v[0]);
        const SDL_Vertex centre = midpoint(bottom, top);
        const SDL_Vertex quarters[4][4] = {{v[0], bottom, centre, left},
                                           {bottom, v[1], right, centre},
                                           {centre, right, v[2], top},
                                           {left, centre, top, v[3]}};
        for (const auto& quarter : quarters)
            submitQuad(texture, quarter, textureW, textureH, depth + 1);
        return;
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    // SDL turns two triangles that form an upright rectangle into a plain
    // copy, and that copy loses the texture's orientation when the picture
    // is turned a quarter (its bottom edge runs up or down the screen). Drawn
    // as single triangles such quads keep it.
    const bool quarterTurned = texture && std::fabs(v[1].position.x - v[0].position.x) < 1e-3f &&
                               std::fabs(v[1].position.y - v[0].position.y) > 1e-3f;
    if (quarterTurned) {
        SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 3);
        SDL_RenderGeometry(renderer_, texture, v, 4, kIndices + 3, 3);
    } else {
        SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
    }
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& source, const Vec2 corners[4],
                              Color4B modulate, BlendMode mode) {
    // Leaving before uploadFor() means that a fully transparent picture costs no upload.
    if (!renderer_ || modulate.a == 0) return;
    // applyClip() switches SDL's clipping off for an empty clip, so without this return the quad
    // would appear unclipped.
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    SDL_Texture* t = uploadFor(texture);
    if (!t) return;
    SDL_SetTextureBlendMode(t, sdlBlend(mode));
    const float tw = static_cast<float>(texture.getPixelsWide());
    const float th = static_cast<float>(texture.getPixelsHigh());
    // SDL expects coordinates from 0 to 1: pixels 64 to 96 of a texture 128 wide become 0.5 to
    // 0.75.
    const float u0 = source.minX() / tw, u1 = source.maxX() / tw;
    const float v0 = source.minY() / th, v1 = source.maxY() / th;
    // Corners run bottom-left, bottom-right, top-right, top-left; the source
    // rectangle's origin is its top-left.
    const float uv[8] = {u0, v1, u1, v1, u1, v0, u0, v0};
    drawGeometry(t, uv, corners, modulate);
}

void SdlRenderer::fillQuad(const Vec2 corners[4], Color4B color, BlendMode mode) {
    if (!renderer_ || color.a == 0) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    // Geometry without a texture takes its blend mode from the renderer, while drawTexture() sets
    // it on the texture.
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(mode));
    drawGeometry(nullptr, nullptr, corners, color);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    // The edges are rounded, not the width, so neighbouring clips that share a world edge also
    // share a pixel edge. In y the upper world edge gives the smaller pixel row.
    const int x0 = static_cast<int>(std::lround(worldRect.minX() * scaleX_));
    const int x1 = static_cast<int>(std::lround(worldRect.maxX() * scaleX_));
    const int y0 = static_cast<int>(std::lround(outH_ - worldRect.maxY() * scaleY_));
    const int y1 = static_cast<int>(std::lround(outH_ - worldRect.minY() * scaleY_));
    PixelRect r{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    // Comparing with the top entry is enough, as it already includes the clips below it. An outer
    // span of 0 to 100 and a new one of 80 to 150 leave 80 to 100; spans that do not meet give a
    // size of 0, not a negative one.
    if (!clips_.empty()) {
        const PixelRect& outer = clips_.back();
        const int left = std::max(r.x, outer.x), top = std::max(r.y, outer.y);
        const int right = std::min(r.x + r.w, outer.x + outer.w);
        const int bottom = std::min(r.y + r.h, outer.y + outer.h);
        r = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    // Even an empty clip is pushed, so that each popClip() removes its own entry.
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        log("SdlRenderer: popClip without a matching pushClip");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (!renderer_) return;
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
        // An empty clip draws nothing; drawing calls check for it themselves.
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect& c = clips_.back();
    SDL_Rect rect{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

}  // namespace engine
