// Window management: the game's window and its model. Once per frame,
// when the frame's events said the window may have changed, the window step
// reads the desktop's facts (WindowSystem.h), decides the situation the
// window is in next and the step that takes it there (WindowModel.h: a pure
// function of the facts and of what the window remembers), and takes that
// step. The situations: windowed (the game decides size and place), sized
// by the desktop (maximised where the desktop keeps it so, tiled, full
// screen entered from outside: the desktop's rectangle stands and the table
// is shown in it between bars), the game's own full screen (F11), and
// hidden (minimised or unmapped: nothing is asked or drawn). The arithmetic
// is in WindowFit.h, the requests followed until seen in Placement.h.
#pragma once

#include <SDL.h>

// The game's only window, made and destroyed here at start-up and shut-down.
extern SDL_Window* window;

// The window, hidden, resizable, of size.x x size.y points (on X11 scaled
// to the desktop's resolution), titled and with its icon. False, with SDL's
// error on the log, when it cannot be made.
bool createWindow(SDL_Point size);
void destroyWindow();
void setWindowAspectHint();

// What an event says of the window, noted for the next window step: it
// may have moved, been shown or hidden (any window event), or been resized
// (a resize, a maximise, a change of the screen, its work area or the
// window manager's state of the window).
enum class WindowChange { Moved, Resized };
void windowChanged(WindowChange change);
// The frame's one window step, after its events: nothing when no event
// noted a change. Windowed, a resize gives the window a table-shaped size
// inside the usable area of its monitor and keeps it inside; a move onto
// another monitor fits it there; sized by the desktop, SDL is told the
// desktop's size; a full screen the desktop switched on or off by itself is
// followed as after F11.
void windowStep();
// A resize noted and the step taken at once (start-up, tests).
void fitWindowToField();
void toggleFullscreen();
// The situation is not hidden: there is something to draw for.
bool windowShown();
// The display server ended the connection: the quit that follows is a
// failure. Said on the log the first time it is seen.
bool displayConnectionLost();
