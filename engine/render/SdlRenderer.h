// The Renderer on SDL2's 2D renderer, for a window and for memory surfaces.
//
// One class serves both backends: the window backend wraps the renderer of
// its window, the headless backend and screenshots wrap SDL's software
// renderer drawing into a surface in memory (no video subsystem needed).
//
// Mapping: world design points (y up, Director::getWinSize()) are stretched
// over the output's pixels by independent x and y factors (exact fit), so the
// whole design area always fills the output.
//
// Textures: each SdlRenderer uploads a Texture's pixels the first time it
// draws it and keeps the upload until the Texture dies or the renderer does.
// Several renderers may live at once; each has its own uploads.
//
// Blending: Normal is source-over with straight alpha; Additive adds the
// source times its alpha (black adds nothing). Clipping is a stack of world
// rectangles, each intersected with the one below it.
//
//     SdlRenderer r = ...;
//     r.beginFrame({0, 0, 0, 255});
//     Director::getInstance().drawScene(r);
//     r.endFrame();               // flushes; SDL_RenderPresent is the window's job
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
  public:
    // Wraps (and from now on owns) an SDL renderer, for example a window's.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // A software renderer over a new RGBA surface of the given pixel size.
    // Check isValid(): false (with a log line) when SDL could not make it.
    static std::unique_ptr<SdlRenderer> createOffscreen(int widthPx, int heightPx);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Output size in pixels, as of the last beginFrame().
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }

    // Reads the output size, clears to `clearColor` and empties the clip stack.
    void beginFrame(Color4B clearColor);
    // Sends queued drawing to the output.
    void endFrame();
    // The offscreen surface's pixels; empty for a window renderer.
    Image readSurface();

    void drawTexture(const Texture& texture, const Rect& source, const Vec2 corners[4],
                     Color4B modulate, BlendMode mode) override;
    void fillQuad(const Vec2 corners[4], Color4B color, BlendMode mode) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    // Called by a dying Texture: every live renderer frees its upload.
    static void forgetTexture(const Texture* texture);

  private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Upload {
        SDL_Texture* texture = nullptr;
        bool aliased = false;
    };
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Texture* uploadFor(const Texture& texture);
    Vec2 toPixels(Vec2 world) const;
    void applyClip();
    void drawGeometry(SDL_Texture* texture, const float* uv, const Vec2 corners[4], Color4B color);
    void submitQuad(SDL_Texture* texture, const SDL_Vertex* v, int textureW, int textureH,
                    int depth);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // owned when offscreen
    bool software_ = false;           // SDL's software renderer, offscreen or in a window
    int outW_ = 0, outH_ = 0;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    std::vector<PixelRect> clips_;
    std::unordered_map<const Texture*, Upload> uploads_;
};

}  // namespace engine
