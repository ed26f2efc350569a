// The window model's decision: a pure function of the desktop's facts and
// what the window remembers.
#include "window/WindowModel.h"

namespace {

constexpr Uint32 fullscreenFlags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;

bool sdlFullscreen(const DesktopFacts& f) { return (f.flags & fullscreenFlags) != 0; }

bool hidden(const DesktopFacts& f, const WindowMemory& m) {
    const bool everShown = m.everShown || (f.flags & SDL_WINDOW_SHOWN);
    return (f.flags & SDL_WINDOW_MINIMIZED) || f.manager.hidden || (everShown && (f.flags & SDL_WINDOW_HIDDEN));
}

// The manager's state where it tells: SDL's flag says maximised only in
// both directions, and only once SDL has heard of it.
bool maximized(const DesktopFacts& f) {
    return f.manager.told ? f.manager.maximized : (f.flags & SDL_WINDOW_MAXIMIZED) != 0;
}

// A full screen that the desktop switched on or off by itself. On X11 SDL's
// flags switch at once on F11 and the manager's state later: only a change
// of the state that SDL's flags do not share is news. Elsewhere SDL's flags
// follow the compositor.
bool switchedFromOutside(const DesktopFacts& f, const WindowMemory& m, bool& entered) {
    if (f.manager.told) {
        entered = f.manager.fullscreen;
        return f.manager.fullscreen != m.managerFullscreen && f.manager.fullscreen != sdlFullscreen(f);
    }
    entered = sdlFullscreen(f);
    return sdlFullscreen(f) != m.sdlFullscreen;
}

}  // namespace

Decision decideWindow(const DesktopFacts& f, const WindowMemory& m) {
    if (hidden(f, m)) return {Situation::Hidden, Step::Hide};
    bool entered = false;
    if (switchedFromOutside(f, m, entered))
        return entered ? Decision{Situation::DesktopSized, Step::EnterOutsideFullscreen}
                       : Decision{Situation::Windowed, Step::LeaveOutsideFullscreen};
    // A window manager may give a window the screen's size before it marks
    // it full screen.
    if (sdlFullscreen(f) || f.manager.fullscreen || f.coversScreen)
        return {m.outsideFullscreen ? Situation::DesktopSized : Situation::OwnFullscreen, Step::Keep};
    if ((f.compositor && maximized(f)) || f.size == m.keptSize)
        return {Situation::DesktopSized, Step::StandDesktopSize};
    return {Situation::Windowed, Step::Fit};
}

bool windowMaximized(const DesktopFacts& facts) { return maximized(facts); }

WindowMemory& windowMemory() {
    static WindowMemory memory;
    return memory;
}
