// The table state: the game, the seed it was dealt from, the selection, the
// drag as the pointer leaves it, the game clock's marks and the running,
// help and menu flags. Plain data, defined here (TableState.cpp); the game
// actions and the pointer gestures write it, the window drops the selection,
// and the scene draws it through the frame's value gathered from it.
#pragma once

#include <SDL.h>

#include "engine/Solitaire.h"

extern sol::Game game;
extern unsigned int seed;  // the seed the game was dealt from
extern int selected;       // pile of the selection, -1 for none
extern int indexSelected;  // lowest selected card of that pile
extern bool running;       // the main loop goes on
extern bool help;          // the help panel is shown
extern bool menu;          // the game menu is open

// A drag of the selection: whether one is in progress, and where the
// pointer holds the selection. The pointer gestures write it; a drag ends
// through cancelDrag.
struct DragHold {
    SDL_Point pointer;  // the last known pointer position
    SDL_Point grab;     // the press that made the selection, relative to its card
    int gap;            // vertical distance between dragged cards
};
extern bool dragging;
extern DragHold drag;

// The drag ends and the mouse is released; the selection stays.
void cancelDrag();

// The game clock's marks in table ticks.
struct ClockMarks {
    Uint32 startTicks;  // the first recorded action; 0: the clock has not started
    Uint32 winTicks;    // the win; 0: not won
};
extern ClockMarks gameClock;
// The table's clock in SDL ticks: SDL_GetTicks, or a test's own.
extern Uint32 (*tableTicks)();

// The table's clock now: the game clock and the victory flight run on it.
Uint32 tableNow();
// Whole seconds shown by the game clock.
Uint32 gameSeconds();
// Milliseconds until the clock shows its next second; -1 while it stands
// still (not started, or won).
int msToNextSecond();
