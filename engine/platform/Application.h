// The application object: the game implements one, the backend drives it.
//
// The backend calls, on the main thread:
//   applicationDidFinishLaunching()   once, when the drawing surface exists
//   applicationDidEnterBackground()   the window was hidden or minimised
//   applicationWillEnterForeground()  it came back
#pragma once

namespace engine {

class Application {
  public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
