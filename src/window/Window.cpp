// Window management: the window made and destroyed, the WM aspect hint on
// X11, and the window model's steps: after a change the desktop's facts are
// read, the situation decided (WindowModel.h) and its step taken.
#include "window/Window.h"

#include "assets/Assets.h"
#include "interaction/Actions.h"
#include "table/Table.h"
#include "window/Placement.h"
#include "window/WindowFit.h"
#include "window/WindowModel.h"
#include "window/WindowSystem.h"
#include "window/WindowTesting.h"

SDL_Window* window = nullptr;

namespace {

WindowMemory& memory = windowMemory();

constexpr Uint32 fullscreenFlags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;

bool isFullscreen(Uint32 flags) { return (flags & fullscreenFlags) != 0; }

void takeStep(const DesktopFacts& facts, bool fit, bool follow);

void setFitted(SDL_Point size) { memory.fitted = size; }

// Title bar and task switcher show this instead of a generic icon; a game
// without it is still a game, so a failure only goes unnoticed.
void setWindowIcon() {
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(window_icon_bmp, static_cast<int>(window_icon_bmp_size)), 1);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Nothing asked of the window manager is followed any more: a place or size
// on its way, or the steps after a maximise answered.
void dropRequests() { dropRequest(); }

// --- Hidden ---------------------------------------------------------------

// Minimised or unmapped: nothing is asked for, and what the window shows
// while it is away or coming back is nobody's landing.
void becomeHidden() {
    memory.returning = true;
    dropRequests();
}

// --- Sized by the desktop -------------------------------------------------

// The desktop keeps `size` however it is asked: SDL, which takes a size it
// asked for as granted, is told the size, and the table is shown in it
// between bars.
void keepDesktopSize(SDL_Point size) {
    dropRequests();
    memory.keptSize = size;
    setFitted(size);
    SDL_SetWindowSize(window, size.x, size.y);
    setWindowAspectHint();
}

// The desktop's rectangle stands. A compositor's size SDL follows by
// itself, and a size the game set there would be committed against the
// compositor's; on X11 SDL is told the size the server has.
void standDesktopSize(const DesktopFacts& f) {
    const SDL_Point real = f.compositor ? f.size : f.clientSize;
    if (real.x <= 0 || real.y <= 0) return;
    if (real != f.size) {
        keepDesktopSize(real);
        return;
    }
    setFitted(real);
    setWindowAspectHint();
}

// --- Windowed ---------------------------------------------------------------

// Whatever the desktop says, the window is fitted to a playable size.
SDL_Point minimumSize(const DesktopFacts& f) { return playableMinimum(f.screenKnown ? &f.screen : nullptr); }

// The frame to fit with: the window's own, but a maximised window's that of
// the restored window it becomes.
WindowBorders frameFor(const DesktopFacts& f, bool maximized) {
    if (!maximized && f.frameKnown) {
        memory.windowedFrame = f.frame;
        memory.windowedFrameKnown = true;
    }
    return maximized && memory.windowedFrameKnown ? memory.windowedFrame : f.frame;
}

// Under a compositor a proposed size is a limit: the window takes the
// largest table-shaped size inside it. Where it goes, and how much room the
// desktop leaves, the compositor knows. One that holds the size (a tile)
// lets SDL commit none of it, and the drawable keeps its size: SDL is then
// told the compositor's size back.
void fitFloating(const DesktopFacts& f) {
    const SDL_Point size = windowFitSize(f.size.x, f.size.y, false, f.size.x, f.size.y, WindowBorders{}, nullptr);
    if (size != f.size) {
        SDL_Point before{}, after{};
        SDL_GetWindowSizeInPixels(window, &before.x, &before.y);
        SDL_SetWindowSize(window, size.x, size.y);
        SDL_GetWindowSizeInPixels(window, &after.x, &after.y);
        if (after == before) {
            keepDesktopSize(f.size);
            return;
        }
    }
    memory.keptSize = {};
    setFitted(size);
}

// The room the window is fitted in.
struct Room {
    WindowBorders borders;
    const SDL_Rect* usable;
    SDL_Point minimum;
};

// Asks for the size a resize is answered with, and, where the window
// manager rounds it its own way (openbox makes the height follow the
// width), for the size the fitting gives its answer, round after round as
// the window events would, until a size stands or the request's budget is
// spent. False when the manager keeps the window's size: then that size
// stands.
bool askForFittedSize(SDL_Point size, const Room& room) {
    SDL_Point now = clientSize(window);
    beginSizeRequest(size);
    while (requestBudgetLeft()) {
        const SizeAnswer answer = askForSize(window, size, now);
        if (answer.kept) {
            keepDesktopSize(now);
            return false;
        }
        setFitted(size);
        if (!answer.rounded) break;
        now = answer.size;
        size = windowFitSize(now.x, now.y, false, size.x, size.y, room.borders, room.usable, room.minimum);
    }
    setFitted(size);
    return true;
}

// Maximising asks for the largest window that fits, centred, never a
// maximised one; a manager that keeps the window maximised whatever it is
// asked (a tiled window under some compositors' X11 servers) keeps its size.
void answerMaximize(const DesktopFacts& f, const Room& room) {
    const SDL_Point size = windowFitSize(f.size.x, f.size.y, true, memory.fitted.x, memory.fitted.y, room.borders,
                                         room.usable, room.minimum);
    if (!memory.request.maximizing) beginMaximizeAnswer(size);
    memory.request.answer = size;
    SDL_RestoreWindow(window);
    askManagerToUnmaximize(window);
    if (askForSize(window, size, f.clientSize).kept) {
        keepDesktopSize(f.clientSize);
        return;
    }
    memory.keptSize = {};
    setFitted(size);
    if (room.usable) placeWindow(window, windowFitPosition(0, 0, size, true, room.borders, *room.usable), &size);
    setWindowAspectHint();
}

// The window manager's steps after a maximise answered: the answer is given
// again, centred with the frame the restored window really has, until it
// stands. False once the request's budget is spent: then the window is
// fitted anew.
bool settleMaximize(const DesktopFacts& f, const Room& room) {
    Request& r = memory.request;
    // A manager that rounds the answer its own way (openbox makes the height
    // follow the width) shows the same size a unit or so off round after
    // round: the fitting's rounds take it from there.
    const bool stuck = f.size == r.seen && f.size != r.answer;
    r.seen = f.size;
    if (stuck || !requestBudgetLeft()) {
        r.maximizing = false;
        return false;
    }
    const SDL_Point size = r.answer;
    SDL_Point pending;
    if (f.size != size && !sizePending(window, pending)) {
        countAsk();
        SDL_SetWindowSize(window, size.x, size.y);
    }
    setFitted(size);
    if (room.usable) {
        const SDL_Point place = windowFitPosition(0, 0, size, true, room.borders, *room.usable);
        SDL_Point target;
        if (!placePending(target) || place != target) placeWindow(window, place, &size);
    }
    if (f.size == size && !placementPending()) r.maximizing = false;
    setWindowAspectHint();
    return true;
}

// Where a resized window goes: kept inside the usable area from where it is
// or was asked to go; but a window coming back from hidden as it was passes
// through places of the window manager's own (an animation from the task
// bar) until it stands inside the area again.
void placeResized(const DesktopFacts& f, SDL_Point size, bool resized, const Room& room) {
    SDL_Point now;
    if (!placePending(now)) now = f.position;
    SDL_Point place = windowFitPosition(now.x, now.y, size, false, room.borders, *room.usable);
    if (place == now || resized) memory.returning = false;
    if (memory.returning) place = now;
    // Made centred on a screen of several monitors, a new window may
    // start across two: it starts centred on the one it is placed on.
    if (!memory.everShown && place != now) place = windowFitPosition(0, 0, size, true, room.borders, *room.usable);
    if (place != now) placeWindow(window, place);
}

// A resize by the user or the window manager: a table-shaped size after
// which edge moved, inside the usable area, and placed by that size.
void fitResized(const DesktopFacts& f, const Room& room) {
    const SDL_Point size = windowFitSize(f.size.x, f.size.y, false, memory.fitted.x, memory.fitted.y, room.borders,
                                         room.usable, room.minimum);
    const bool resized = size != memory.fitted || size != f.size;
    // Already table-shaped (openbox's aspect hint makes every drag so): the
    // size stands as it is, and is what the window is placed by.
    if (size == f.size)
        setFitted(size);
    else if (!askForFittedSize(size, room))
        return;
    memory.keptSize = {};
    if (room.usable) placeResized(f, memory.fitted, resized, room);
    setWindowAspectHint();
}

void fitWindowed(const DesktopFacts& f) {
    if (f.compositor) {
        fitFloating(f);
        return;
    }
    const bool maximized = windowMaximized(f);
    const Room room = {frameFor(f, maximized), f.usableKnown ? &f.usable : nullptr, minimumSize(f)};
    memory.fittedArea = f.usable;
    memory.fittedAreaKnown = f.usableKnown;
    if (maximized) {
        answerMaximize(f, room);
        return;
    }
    if (memory.request.maximizing && settleMaximize(f, room)) return;
    // A size asked for and on its way: SDL already reports the request.
    SDL_Point pending;
    if (sizePending(window, pending)) {
        setFitted(pending);
        setWindowAspectHint();
        return;
    }
    fitResized(f, room);
}

// Any window event: a place asked for and not reached yet is asked again.
// True when the window is to be fitted anew: a size awaited has come or was
// given up on, or the window was moved onto another monitor.
bool followWindowed(const DesktopFacts& f) {
    if (f.flags & SDL_WINDOW_MAXIMIZED) return false;
    SDL_Point size;
    const bool sizeAwaited = sizePending(window, size);
    followPlacement(window);
    if (sizeAwaited && !sizePending(window, size)) return true;
    return memory.fittedAreaKnown && f.usableKnown && !SDL_RectEquals(&f.usable, &memory.fittedArea);
}

// --- Full screen ------------------------------------------------------------

// Back to windowed as the window was before full screen, fitted to the
// screen as it is now (it may have changed meanwhile), as if neither edge
// had been dragged. A compositor brings back the size it had itself, a
// window manager that entered full screen on its own the place it kept, and
// a desktop that sized the window (a tile, a maximised state it keeps)
// configures it back itself: asked for the size, sway's XWayland answers
// with its stale full-screen size.
void returnWindowed(bool theirs, const DesktopFacts& f) {
    if (f.compositor) {
        if (memory.returnTo.maximized) SDL_MaximizeWindow(window);
        return;
    }
    if (theirs) {
        awaitSize(window, memory.fitted);
        return;
    }
    if (memory.returnTo.desktopSized) return;
    const SDL_Rect& b = memory.returnTo.bounds;
    SDL_Point size = {b.w, b.h};
    SDL_Point at = {b.x, b.y};
    if (f.usableKnown) {
        const WindowBorders borders = frameFor(f, true);
        size = windowFitSize(b.w, b.h, false, b.w, b.h, borders, &f.usable, minimumSize(f));
        at = windowFitPosition(b.x, b.y, size, false, borders, f.usable);
    }
    SDL_SetWindowSize(window, size.x, size.y);
    placeWindow(window, at, &size);
    setFitted(size);
    takeStep(readDesktopFacts(window), true, false);
}

// F11 from a window: its place and size kept to return to.
void enterOwnFullscreen(const DesktopFacts& f) {
    memory.outsideFullscreen = false;
    Return& r = memory.returnTo;
    r.desktopSized = decideWindow(f, memory).situation == Situation::DesktopSized;
    r.maximized = f.compositor && windowMaximized(f);
    r.bounds = {f.position.x, f.position.y, f.size.x, f.size.y};
    // SDL's step from full screen straight back to a maximised state
    // commits the full screen's size as the maximised one (libdecor leaves
    // the title bar in it), and a compositor may end the connection for it:
    // the window enters full screen from its floating state instead, once
    // the compositor has made it floating (an answer that arrived in the
    // middle of the switch would undo it in SDL), and is maximised again on
    // the way back.
    if (r.maximized) {
        SDL_RestoreWindow(window);
        awaitCompositor(window);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    memory.sdlFullscreen = isFullscreen(SDL_GetWindowFlags(window));
}

void leaveOwnFullscreen() {
    if (SDL_SetWindowFullscreen(window, 0) != 0) return;
    memory.sdlFullscreen = false;
    const bool theirs = memory.outsideFullscreen;
    memory.outsideFullscreen = false;
    returnWindowed(theirs, readDesktopFacts(window));
}

// The desktop switched full screen on its own: the game follows as if F11
// had been pressed, and SDL is told so that its own idea of the window
// agrees.
void fullscreenFromOutside(bool entered) {
    dropSelection();
    dropRequests();
    if (entered) {
        memory.outsideFullscreen = true;
        if (!isFullscreen(SDL_GetWindowFlags(window))) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        const bool theirs = memory.outsideFullscreen;
        memory.outsideFullscreen = false;
        if (isFullscreen(SDL_GetWindowFlags(window))) SDL_SetWindowFullscreen(window, 0);
        returnWindowed(theirs, readDesktopFacts(window));
    }
    memory.sdlFullscreen = isFullscreen(SDL_GetWindowFlags(window));
}

// --- The step ---------------------------------------------------------------

// Fitting steps on a resize; on any other window event, only following.
void applyStep(const Decision& d, const DesktopFacts& f, bool fit, bool follow) {
    switch (d.step) {
    case Step::Hide:
        becomeHidden();
        break;
    case Step::EnterOutsideFullscreen:
    case Step::LeaveOutsideFullscreen:
        fullscreenFromOutside(d.step == Step::EnterOutsideFullscreen);
        break;
    case Step::Keep:
        break;
    case Step::StandDesktopSize:
        if (fit) standDesktopSize(f);
        break;
    case Step::Fit: {
        // A request asked again has changed what SDL reports: the fitting
        // reads the facts after it.
        const bool askedAgain = follow && placementPending();
        const bool refit = follow && followWindowed(f);
        if (!(fit || refit) || f.size.x <= 0 || f.size.y <= 0) break;
        fitWindowed(askedAgain ? readDesktopFacts(window) : f);
        break;
    }
    }
}

void takeStep(const DesktopFacts& f, bool fit, bool follow) {
    const Decision d = decideWindow(f, memory);
    memory.situation = d.situation;
    if (f.flags & SDL_WINDOW_SHOWN) memory.everShown = true;
    if (d.step != Step::Hide && f.manager.told) memory.managerFullscreen = f.manager.fullscreen;
    applyStep(d, f, fit, follow);
}

}  // namespace

bool createWindow(SDL_Point size) {
    const auto make = [](SDL_Point at) {
        return SDL_CreateWindow("Zarn - Solitär", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, at.x, at.y,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    };
    window = make(size);
    // The high-DPI flag asks for a window sized in points, which SDL gives
    // under Wayland but not on X11: there the window is made anew at the
    // desktop's scale, centred as the first one was.
    const SDL_Point start = window ? startSizeAtDpi(size, desktopDpi(window)) : size;
    if (start != size) {
        SDL_DestroyWindow(window);
        window = make(start);
    }
    if (!window) {
        SDL_Log("Window: %s", SDL_GetError());
        return false;
    }
    setWindowIcon();
    return true;
}

void destroyWindow() {
    SDL_DestroyWindow(window);
    window = nullptr;
}

void setWindowAspectHint() { keepAspectHint(window, W, H); }

void windowChanged(WindowChange change) {
    memory.followNoted = true;
    if (change == WindowChange::Resized) memory.fitNoted = true;
}

void windowStep() {
    if (!window || !(memory.followNoted || memory.fitNoted)) return;
    const bool fit = memory.fitNoted, follow = memory.followNoted;
    memory.followNoted = memory.fitNoted = false;
    setWindowAspectHint();
    takeStep(readDesktopFacts(window), fit, follow);
}

void fitWindowToField() {
    windowChanged(WindowChange::Resized);
    windowStep();
}

// A frame presented on a connection the compositor ended never returns
// (SDL waits for the compositor's go-ahead for good).
bool windowShown() { return window && memory.situation != Situation::Hidden && !connectionLost(window); }

void toggleFullscreen() {
    dropSelection();
    if (!window) return;
    dropRequests();
    if (isFullscreen(SDL_GetWindowFlags(window)))
        leaveOwnFullscreen();
    else
        enterOwnFullscreen(readDesktopFacts(window));
}

bool displayConnectionLost() {
    static bool said = false;
    if (!window || !connectionLost(window)) return false;
    if (!said) SDL_Log("%s", connectionLostMessage);
    said = true;
    return true;
}

WindowFitting windowFitting() { return {memory.fitted.x, memory.fitted.y, memory.returnTo.bounds}; }

void setFittedSize(int width, int height) { setFitted({width, height}); }
