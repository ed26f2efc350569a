// Probing the display before SDL opens it, and telling a real video driver
// from SDL's windowless ones.
#include "window/Display.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Probe {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool screenKnown = false;
};

// SDL opens an X display only when no other driver was asked for.
bool sdlWouldOpenX11() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !driver || !*driver || SDL_strcasecmp(driver, "x11") == 0;
}

}  // namespace

DisplayProbe probeDisplay(unsigned int timeoutMs) {
    if (!sdlWouldOpenX11()) return DisplayProbe::answers;
    // A display that never answers blocks XOpenDisplay without end, so the
    // probe runs on a thread of its own that is left behind if it hangs.
    auto probe = std::make_shared<Probe>();
    std::thread opener([probe] {
        XInitThreads();
        bool screenKnown = true;
        if (Display* display = XOpenDisplay(nullptr)) {
            screenKnown = DefaultScreen(display) >= 0 && DefaultScreen(display) < ScreenCount(display);
            XCloseDisplay(display);
        }
        std::lock_guard<std::mutex> hold(probe->lock);
        probe->screenKnown = screenKnown;
        probe->finished = true;
        probe->done.notify_one();
    });
    std::unique_lock<std::mutex> hold(probe->lock);
    const bool answered =
        probe->done.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return probe->finished; });
    const bool screenKnown = probe->screenKnown;
    hold.unlock();
    if (answered)
        opener.join();
    else
        opener.detach();
    if (!answered) return DisplayProbe::silent;
    return screenKnown ? DisplayProbe::answers : DisplayProbe::noScreen;
}

bool videoDriverShowsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    for (const char* windowless : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, windowless) == 0) return false;
    return true;
}
