#include "engine/backends/sdl/WindowRunner.h"

#include <SDL2/SDL.h>

#include <memory>
#include <optional>

#include "engine/backends/sdl/MixerAudio.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/TextInput.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// The state of one run: the window, its renderer and the mouse touch.
class Window {
  public:
    bool open(const WindowOptions& options);
    ~Window();
    // Handles one event; false when the window should close.
    bool handle(const SDL_Event& event);
    void drawFrame();
    bool hasVsync() const { return vsync_; }
    bool inBackground() const { return background_; }
    // The run ends: the app goes to the background (once) so it can save.
    void leave() { setBackground(true); }

    // Null until just before launch; background changes are ignored while it is.
    Application* app = nullptr;
    InputObserver* observer = nullptr;

  private:
    void syncFrameSize();
    void setBackground(bool background);
    void mouse(const SDL_Event& event);
    void key(const SDL_Keysym& key);
    void screenshot();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    // Holds a value only while the left button is down. The dispatcher receives its address, which
    // stays the same from began to ended.
    std::optional<Touch> touch_;
    bool vsync_ = false;
    bool background_ = false;
};

bool Window::open(const WindowOptions& options) {
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, static_cast<int>(options.size.width),
                               static_cast<int>(options.size.height), SDL_WINDOW_RESIZABLE);
    if (!window_) {
        log("Window: cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing when no renderer accepts the vsync request.
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log("Window: cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // Asks what the renderer really provides, since the main loop must do its own waiting when
    // vsync is absent.
    vsync_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    renderer_ = std::make_unique<SdlRenderer>(r);
    // Done here so the director knows the frame size before the application launches.
    syncFrameSize();
    return true;
}

Window::~Window() {
    renderer_.reset();  // before its window
    if (window_) SDL_DestroyWindow(window_);
}

void Window::syncFrameSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &w, &h);
    // A zero size, or a failed query that leaves the zeros, keeps the last usable frame size.
    if (w > 0 && h > 0) Director::getInstance().setFrameSize({float(w), float(h)});
}

void Window::setBackground(bool background) {
    // SDL can report both hidden and minimised for one action; the second finds the flag already
    // set and does nothing.
    if (background == background_ || !app) return;
    background_ = background;
    if (observer) observer->background(background);
    if (background) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}

void Window::mouse(const SDL_Event& event) {
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        // A second press without a release in between cancels the open touch first, so the
        // dispatcher has at most one touch from the mouse.
        if (touch_) touches.touchCancelled(&*touch_);
        touch_.emplace(
            0, Director::getInstance().frameToView({float(event.button.x), float(event.button.y)}));
        if (observer) observer->touchBegan(touch_->getLocationInView());
        touches.touchBegan(&*touch_);
    } else if (event.type == SDL_MOUSEMOTION && touch_) {
        touch_->moveTo(
            Director::getInstance().frameToView({float(event.motion.x), float(event.motion.y)}));
        if (observer) observer->touchMoved(touch_->getLocationInView());
        touches.touchMoved(&*touch_);
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
               touch_) {
        // The release may be at a new position, so the touch moves there before it ends.
        touch_->moveTo(
            Director::getInstance().frameToView({float(event.button.x), float(event.button.y)}));
        if (observer) observer->touchEnded(touch_->getLocationInView());
        touches.touchEnded(&*touch_);
        // Cleared only after dispatch, because the dispatcher was given a pointer to it.
        touch_.reset();
    }
}

void Window::screenshot() {
    // The director's frame count makes the name, such as "screenshot-120.png" at frame 120.
    const std::string name =
        "screenshot-" + std::to_string(Director::getInstance().getTotalFrames()) + ".png";
    const std::string path = saveScreenshot(name);
    if (!path.empty()) log("Screenshot saved: %s", path.c_str());
}

// Handles control keys only; printable characters arrive as SDL_TEXTINPUT events, already shaped
// by the keyboard layout. Without a current receiver, Backspace and Return do nothing.
void Window::key(const SDL_Keysym& key) {
    TextInputReceiver* input = TextInput::current();
    switch (key.sym) {
        case SDLK_ESCAPE:
            if (observer) observer->backKey();
            Director::getInstance().getKeypadDispatcher().backClicked();
            break;
        case SDLK_F12:
            screenshot();
            break;
        case SDLK_BACKSPACE:
            if (input) input->deleteBackward();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (input) input->finishInput();
            break;
        default:
            break;
    }
}

bool Window::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    syncFrameSize();
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    setBackground(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            mouse(event);
            break;
        case SDL_KEYDOWN:
            // Holding a key sends repeats. Only Backspace lets them through, to erase a run of
            // text; a held Esc counts as one back press.
            if (!event.key.repeat || event.key.keysym.sym == SDLK_BACKSPACE) key(event.key.keysym);
            break;
        case SDL_TEXTINPUT:
            // Text typed with no receiver is dropped, and the observer does not hear of it either.
            if (TextInputReceiver* input = TextInput::current()) {
                if (observer) observer->textTyped(event.text.text);
                input->insertText(event.text.text);
            }
            break;
        default:
            break;
    }
    return true;
}

void Window::drawFrame() {
    // Clears to opaque black, which remains wherever the scene draws nothing. With vsync, the
    // present below also holds the loop to the display's rate.
    renderer_->beginFrame({0, 0, 0, 255});
    Director::getInstance().drawScene(*renderer_);
    SDL_RenderPresent(renderer_->sdlRenderer());
}

// SDL and its subsystems for the length of one run.
struct SdlSession {
    // Audio is left out of this call and started separately, so a machine without sound can still
    // open a window.
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
    SdlSession() {
        if (!ok) log("Window: cannot start SDL: %s", SDL_GetError());
        if (ok && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("Window: no audio subsystem: %s", SDL_GetError());
        }
    }
    ~SdlSession() { SDL_Quit(); }
};

// Longest sleep of a window in the background between two looks at the loop.
constexpr int kBackgroundWaitMs = 1000;

// In the background with the director stopped no frame has work to do, so the
// loop sleeps until an event comes. A script hooked to every frame keeps the
// frames coming, and SDL's dummy driver has no wait of its own (SDL would look
// every millisecond), so those keep the paced sleep.
bool waitsForEvents(const Window& window, const WindowOptions& options) {
    if (!window.inBackground() || Director::getInstance().isAnimating() || options.beforeFrame)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "dummy") != 0;
}

}  // namespace

int runWindowed(Application& app, const WindowOptions& options) {
    SdlSession sdl;
    if (!sdl.ok) return 1;
    int result = 0;
    {
        Window window;
        if (!window.open(options)) return 1;
        AudioEngine::setInstance(std::make_unique<MixerAudio>());
        SDL_StopTextInput();  // on only while an edit box has focus
        TextInput::setActivityHook([](bool active) {
            if (active) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
        });
        // Opening a window queues show / hide events of its own making; they
        // say nothing about the app going away and back.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
        window.app = &app;
        window.observer = options.observer;
        if (!app.applicationDidFinishLaunching()) {
            log("Window: the application failed to launch");
            result = 1;
        }
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        unsigned long long frames = 0;
        for (bool running = result == 0; running;) {
            SDL_Event event;
            while (running && SDL_PollEvent(&event)) running = window.handle(event);
            // A script's end closes the window the way its close button does.
            if (running && options.beforeFrame && !options.beforeFrame()) running = false;
            if (!running) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            const float measured = static_cast<float>((now - last) / ticksPerSecond);
            const float dt = options.fixedStep > 0 ? options.fixedStep : measured;
            last = now;
            Director::getInstance().mainLoop(dt);
            if (!window.inBackground()) window.drawFrame();
            if (waitsForEvents(window, options)) {
                // Peeks: the event is handled at the top of the next frame.
                SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
                last = SDL_GetPerformanceCounter();  // the wait is no frame time
            } else if (!window.hasVsync() || window.inBackground()) {
                const double spent = (SDL_GetPerformanceCounter() - now) / ticksPerSecond;
                if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
            }
            if (options.frameLimit && ++frames >= options.frameLimit) running = false;
        }
        if (result == 0) window.leave();
        TextInput::setActivityHook({});
        Director::getInstance().reset();
        AudioEngine::setInstance(nullptr);  // closes the mixer before SDL goes
    }
    return result;
}

}  // namespace engine
