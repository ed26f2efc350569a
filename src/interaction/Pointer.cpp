// Pointer gestures: the top bar and the game menu, selection,
// click-to-move, drag and drop and the double-click to a foundation. Mouse
// and fingers arrive here alike, already in table units.
#include "interaction/Pointer.h"

#include <SDL.h>

#include "interaction/Actions.h"
#include "interaction/PointerTesting.h"
#include "table/Table.h"
#include "table/TableState.h"

namespace {

const int defaultDragGap = 25;

int downX = 0, downY = 0;  // position of the last press

void menuEntry(int y) {
    switch ((y - topBarHeight) / menuRowHeight) {
    case 0:
        reset(false);
        break;
    case 1:
        reset(true);
        break;
    case 2:
        switchDrawCount();
        break;
    case 3:
        undo();
        break;
    default:
        quit();
        break;  // "Beenden" reaches down to the menu's edge
    }
}

void pressTopBar(int x) {
    if (x <= barButtons[0].lastX)
        menu = !menu;
    else if (x <= barButtons[1].lastX)
        undo();
    else
        help = true;
}

// Any press closes the menu; one on it chooses an entry.
void pressMenu(int x, int y) {
    menu = false;
    if (x > menuLastX || y > menuLastY) return;
    menuEntry(y);
}

// Card i of pile p and those above it selected, held where the press caught
// them, the mouse captured for a drag.
void pickUp(int p, int i, int x, int y) {
    selected = p;
    indexSelected = i;
    drag.grab = {x - (px(p) + fanOffset(p, i)), y - py(p, i)};
    drag.gap = sol::isColumn(p) ? gap(p) : defaultDragGap;
    SDL_CaptureMouse(SDL_TRUE);
}

// A draw on the stock; else the selection moved onto the pile pressed, or
// else dropped, and the card pressed sent home by a double-click or picked
// up.
void pressTable(int x, int y, int clicks) {
    int p, i;
    hit(x, y, p, i);
    if (sol::isStock(p)) {
        drawFromStock();
        return;
    }
    if (selected >= 0 && sol::takesCards(p) && moveCard(selected, indexSelected, p)) {
        selected = -1;
        return;
    }
    selected = -1;
    if (!game.sequence(p, i)) return;
    if (clicks > 1 && autoMoveCard(p, i)) return;
    pickUp(p, i, x, y);
}

}  // namespace

void down(int x, int y, int clicks) {
    downX = x;
    downY = y;
    drag.pointer = {x, y};
    // The help panel, the top bar, the menu and the won panel take a press
    // before the table does.
    if (help)
        help = false;
    else if (y < topBarHeight)
        pressTopBar(x);
    else if (menu)
        pressMenu(x, y);
    else if (game.won())
        reset(false);
    else
        pressTable(x, y, clicks);
}

void motion(int x, int y, bool pressed) {
    drag.pointer = {x, y};
    if (pressed && selected >= 0 && (x != downX || y != downY)) dragging = true;
}

void up(int x, int y) {
    if (dragging && selected >= 0) {
        int p, i;
        hit(x, y, p, i);
        moveCard(selected, indexSelected, p);
        selected = -1;
    }
    cancelDrag();
}

PointerPlaces pointerPlaces() {
    return {drag.pointer.x, drag.pointer.y, downX, downY, drag.grab.x, drag.grab.y, drag.gap};
}

void resetPointer() {
    cancelDrag();
    downX = downY = 0;
    drag = {{0, 0}, {0, 0}, defaultDragGap};
}

void holdDrag(SDL_Point pointer, SDL_Point grab, int gap) {
    dragging = true;
    drag = {pointer, grab, gap};
}
