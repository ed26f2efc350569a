// What the window system behind SDL tells and allows beyond SDL's own calls:
// on X11, the window manager's state of the window, the real place and size
// of its client area, the monitors, the desktop's scale, the aspect hint,
// changes of the screen and its work area, the errors the X server reports
// and the legacy title; under Wayland, that the compositor places and sizes
// windows itself; on both, a connection the display server ended. Read by
// the window model (Window.cpp) and start-up; nothing here keeps state of
// the game's.
#pragma once

#include <SDL.h>

#include "window/WindowModel.h"

// Before SDL starts its video. Under Wayland the window goes through libdecor
// even where the compositor would decorate it itself: only there does SDL
// hold back a size the game asks for while the compositor owns the size (a
// tile), and keep to the compositor's. The click that gives the window the
// focus is taken as any other click. Before the first X request, the
// program's own X error handler is in place: an error on the game's window,
// which another program destroyed, is logged with windowGoneMessage and
// ends the program with status 1; any other error is logged once by its
// kind, and the game goes on.
void prepareWindowSystem();

// X11: from now until endWindowSystemTrial, the window system's errors are
// held, not logged, for attempts that may fail with them (an accelerated
// renderer, and the software one after it).
void beginWindowSystemTrial();
// Once the server has answered every request sent: the first error held
// since the trial began or since this was last asked, as a text for the log,
// then forgotten; null when none came.
const char* windowSystemTrialError(SDL_Window* window);
// The trial over, once the server has answered every request sent; what it
// held goes unsaid.
void endWindowSystemTrial(SDL_Window* window);

// Wayland: positions are the compositor's, and a size it proposes is a limit
// (a maximised or full-screen size is a must). Elsewhere the program may
// place and size its window, as X11 window managers let it.
bool compositorPlacesWindows(SDL_Window* window);

// Wayland: waits until the compositor has answered every request sent so
// far, SDL having taken in its answers (a configure for a new state).
void awaitCompositor(SDL_Window* window);

// The window manager's state of the window, whoever asked for it.
ManagerState managerState(SDL_Window* window);
// The desktop's facts about the window, read at once, each bounded.
DesktopFacts readDesktopFacts(SDL_Window* window);
// X11: asks the window manager to drop a maximised state in both directions,
// which SDL's restore does only when it saw both.
void askManagerToUnmaximize(SDL_Window* window);

// The client area's position on the screen as the window system has it now.
// On X11 read from the server: SDL's own figure follows the window manager's
// notices, which may name the frame's corner instead.
SDL_Point clientPosition(SDL_Window* window);
// The client area's size as the window system has it now. On X11 read from
// the server: SDL takes a size it asked for as granted until the window
// manager's answer arrives.
SDL_Point clientSize(SDL_Window* window);

// X11: the client area covers the whole screen, full screen in all but
// name: a window manager may give a window the screen's size before it marks
// it full screen.
bool coversScreen(SDL_Window* window);

// The usable area of the monitor under the window, false when unknown. On
// X11 read by the game from the window's own screen: the desktop's work
// area (its format checked; the screen's own area where it is out of
// sense), cut to the screen's present size, which SDL does not follow when
// a mode changes, and to the monitor under the window's middle (RandR 1.5's
// monitors, as split screens present them, or Xinerama's heads, whichever
// lists more).
bool usableArea(SDL_Window* window, SDL_Rect& usable);
// The window's own screen as the server has it now (elsewhere SDL's display).
bool screenArea(SDL_Window* window, SDL_Rect& screen);
// X11: the frame around the client area, its format checked; false, and no
// frame, where the window manager does not tell or tells a frame out of
// sense (a quarter of the screen or more, or negative).
bool frameExtents(SDL_Window* window, WindowBorders& frame);

// X11: the desktop's resolution for text (the resource Xft.dpi, as the
// desktop's own programs read it); 0 when unset, elsewhere, or beyond four
// times 96 (said on the log once).
int desktopDpi(SDL_Window* window);

// Wayland: the compositor ended the connection (it died, or refused what
// the game sent); SDL then reports only a quit. On X11 a lost connection
// ends the program at once with status 1 and a line on the log, as set up
// by watchWindowSystem.
bool connectionLost(SDL_Window* window);
// The line the log gets when the display server ended the connection.
extern const char* const connectionLostMessage;
// The line the log gets when another program destroyed the game's window.
extern const char* const windowGoneMessage;

// X11: the window manager keeps the client area at width : height; the hint
// is written only when it is not in place already.
void keepAspectHint(SDL_Window* window, int width, int height);

// X11: a change of the screen's size or work area, or of the window manager's
// state of the window, arrives as an SDL_SYSWMEVENT; every other window-system
// message is dropped before it is queued. A connection the server ends is
// logged with connectionLostMessage and ends the program with status 1.
// Nothing elsewhere. From here on an error on this window means it is gone.
void watchWindowSystem(SDL_Window* window);
// Before the window is destroyed: errors on it are the program's own doing.
void unwatchWindowSystem();

// X11: the legacy title property WM_NAME holds the window's title in
// Latin-1, as its type STRING means (SDL writes UTF-8 there); _NET_WM_NAME
// keeps the UTF-8 title.
void setLegacyTitle(SDL_Window* window);
