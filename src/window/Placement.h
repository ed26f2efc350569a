// The one request tracker: places and sizes asked of the window system and
// followed until the window is seen there, a fitted size asked against the
// manager's rounding, and a maximise's answer given until it stands, all
// spending one budget. A window manager moves the frame by the borders SDL
// last heard of, which lag behind a change of frame (leaving full screen,
// restoring a maximised window); one that keeps the aspect hint by rounding
// down takes a unit off a size it is asked for. So a request is asked again,
// corrected by how far the last one landed off, until its budget is spent.
// One request is on its way at a time; the window model (Window.cpp)
// starts, follows and drops it.
#pragma once

#include <SDL.h>

#include "window/WindowModel.h"

// Asks for the client area at `at`, and for `size` where given (already
// asked for by the caller). A maximise's answer goes on with its budget.
void placeWindow(SDL_Window* window, SDL_Point at, const SDL_Point* size = nullptr);
// The window manager brings the window back to a place of its own choosing
// and to `size`, or to a unit or so off it: the size is made good.
void awaitSize(SDL_Window* window, SDL_Point size);
// Another look after the window moved or was resized: asked again, or done.
void followPlacement(SDL_Window* window);
// Nothing asked is followed any more: what the window shows next is
// nobody's landing.
void dropRequest();
// A new request with the whole budget: a maximise answered with `size`.
void beginMaximizeAnswer(SDL_Point size);
// The whole budget again for a size about to be asked for, round after
// round; a place on its way goes on.
void beginSizeRequest(SDL_Point size);
// The request's budget is not spent: fewer asks than it allows, and not
// for too long.
bool requestBudgetLeft();
// An ask made outside the tracker's own, counted in the budget.
void countAsk();
bool placementPending();
// A place asked for and not reached yet; `target` is that place.
bool placePending(SDL_Point& target);
// A size asked for and on its way, or a unit or so off it, that the fitting
// must not take for the user's; `size` is the size asked for.
bool sizePending(SDL_Window* window, SDL_Point& size);

// What the window manager made of a size asked for.
struct SizeAnswer {
    SDL_Point size;  // the client size it gave
    bool kept;       // it kept the size the window had, which is far from the one asked
    bool rounded;    // it gave a unit or so off the size asked: its own rounding
};
// Asks for `size` for a window of client size `now`; kept when the window
// manager kept `now` through two requests (a tile, or a maximised state it
// keeps). SDL waits a tenth of a second for its answer to each. Each ask is
// counted in the request's budget.
SizeAnswer askForSize(SDL_Window* window, SDL_Point size, SDL_Point now);
