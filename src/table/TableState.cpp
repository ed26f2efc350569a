// The table state and the game clock read from it.
#include "table/TableState.h"

#include <ctime>

// Defines the table's shared state and reads the game clock from its marks, where 0 means not
// started or not won; every clock reading goes through tableTicks, so a test can put in its own
// clock.
sol::Game game;
unsigned int seed = static_cast<unsigned int>(time(nullptr));
int selected = -1;
int indexSelected = -1;
bool running = true;
bool help = false;
bool menu = false;

bool dragging = false;
DragHold drag = {{0, 0}, {0, 0}, 25};

ClockMarks gameClock = {0, 0};
Uint32 (*tableTicks)() = SDL_GetTicks;

void cancelDrag() {
    dragging = false;
    SDL_CaptureMouse(SDL_FALSE);
}

Uint32 tableNow() { return tableTicks(); }

Uint32 gameSeconds() {
    if (gameClock.startTicks == 0) return 0;
    Uint32 end = gameClock.winTicks != 0 ? gameClock.winTicks : tableTicks();
    return (end - gameClock.startTicks) / 1000;
}

int msToNextSecond() {
    if (gameClock.startTicks == 0 || gameClock.winTicks != 0) return -1;
    // Started at tick 1000 and now 3500: 2500 ms have passed, gameSeconds shows 2, and the next
    // second comes in 1000 - 500 = 500 ms.
    return static_cast<int>(1000 - (tableTicks() - gameClock.startTicks) % 1000);
}
