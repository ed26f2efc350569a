// The window model, apart from the window system so that it can be checked
// on its own: what the desktop says of the window (read once per window
// step, bounded by WindowSystem), everything the window remembers between
// steps (one struct, one name per fact), and the pure decision of the
// situation the window is in next and the step that takes it there.
#pragma once

#include <SDL.h>

#include "table/Table.h"
#include "window/WindowFit.h"

inline bool operator==(SDL_Point a, SDL_Point b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(SDL_Point a, SDL_Point b) { return !(a == b); }

// The window manager's state of the window, whoever asked for it. `told` is
// false where the window system does not say (all but X11).
struct ManagerState {
    bool told = false;
    bool fullscreen = false;
    bool maximized = false;  // in either direction: some managers do one at a time
    bool hidden = false;     // minimised, or unmapped since it was shown
};

// What the desktop says of the window now.
struct DesktopFacts {
    Uint32 flags = 0;  // SDL's
    ManagerState manager;
    bool compositor = false;    // Wayland: the compositor places and sizes
    bool coversScreen = false;  // X11: the client area is the whole screen
    SDL_Point size{};           // as SDL has it
    SDL_Point clientSize{};     // as the server has it
    SDL_Point position{};       // the client area's, as the server has it
    bool usableKnown = false;
    SDL_Rect usable{};  // of the monitor under the window
    bool screenKnown = false;
    SDL_Rect screen{};
    bool frameKnown = false;
    WindowBorders frame;
};

enum class Situation { Hidden, OwnFullscreen, DesktopSized, Windowed };

// What was asked of the window manager and not yet seen, whatever the
// kind: a place (and size) asked again, corrected by how far each request
// landed off; a fitted size asked round after round against the manager's
// own rounding; a maximise answered with the largest table-shaped window
// that fits, centred, given again as the manager's own steps come back
// (one direction at a time, its restore geometry, the frame it restores)
// until it stands. One budget for all: a request is given up after so many
// asks or so long.
struct Request {
    bool pending = false;  // a place or size on its way
    bool placed = false;   // a place was asked for
    SDL_Point target{};
    SDL_Point asked{};
    bool sized = false;  // a size was asked for, or is awaited from the window manager
    SDL_Point targetSize{};
    SDL_Point askedSize{};
    bool looked = false;      // seen once since the request: what it shows now is an answer
    bool maximizing = false;  // a maximise's answer of `answer` is being given
    SDL_Point answer{};
    SDL_Point seen{};  // the size at the step before, while maximizing
    int asks = 0;      // the budget spent
    Uint32 since = 0;
};

// Where the window goes back to when it leaves the game's own full screen:
// its place and size, and whether the desktop had it sized (a tile, or
// maximised under a compositor, which it is again on the way back).
struct Return {
    SDL_Rect bounds = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H};
    bool desktopSized = false;
    bool maximized = false;
};

// Everything the window remembers between steps.
struct WindowMemory {
    Situation situation = Situation::Hidden;
    SDL_Point fitted = {W, H};  // the client size the table was last fitted to
    Return returnTo;
    // A size the desktop keeps however the window asks (a tile, a maximised
    // state it does not give up), until it gives another; {0, 0} for none.
    SDL_Point keptSize{};
    // Full screen that the desktop entered on its own: it keeps the place
    // and size to return to, which the game never saw settle.
    bool outsideFullscreen = false;
    // Full screen as last seen: on X11 in the window manager's state,
    // elsewhere in SDL's flags, which there follow the compositor.
    bool managerFullscreen = false;
    bool sdlFullscreen = false;
    bool everShown = false;  // shown once: a window not mapped before is not hidden
    bool returning = false;  // back from hidden, not yet seen standing inside the area
    // The frame as last seen while not maximised: a maximised window's
    // frame is another, and the window it is fitted to a restored one.
    WindowBorders windowedFrame;
    bool windowedFrameKnown = false;
    // The usable area of the last windowed fitting: another one now means
    // the window was moved onto another monitor.
    SDL_Rect fittedArea{};
    bool fittedAreaKnown = false;
    Request request;
    // What the events since the last step asked of the next: to follow the
    // window (any window event), and to fit it (a resize, a maximise, a
    // change of the screen, the work area or the manager's state).
    bool followNoted = false;
    bool fitNoted = false;
};

// The step from the remembered situation to the next.
enum class Step {
    Keep,                    // the game's own full screen, or full screen from outside: nothing asked
    Hide,                    // minimised or unmapped: requests dropped
    EnterOutsideFullscreen,  // the desktop switched full screen on
    LeaveOutsideFullscreen,  // ... and off: back as after F11
    StandDesktopSize,        // the desktop's rectangle stands
    Fit,                     // windowed: a table-shaped size inside the area
};
struct Decision {
    Situation situation;
    Step step;
};
Decision decideWindow(const DesktopFacts& facts, const WindowMemory& memory);
// The window's one memory, which the window's steps and the request tracker
// both keep.
WindowMemory& windowMemory();
// Maximised as the window manager has it where it tells, else as SDL has it.
bool windowMaximized(const DesktopFacts& facts);
