// Everything a frame shows, as one value: gathered once a frame from the
// table state, the sound switch and the victory flight (gatherFrame, the one
// place that reads them for the scene), drawn by the scene from its parts and
// compared by the scene's cache with the value of the picture it holds.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "table/Table.h"

// What the table under the dragged cards is drawn from: every card as it
// lies, the waste's fan, the selection and the drag that frame a card or
// leave cards out, the cards each foundation shows in the victory flight,
// and the victory trail.
struct TableInputs {
    Piles piles;
    int drawCount = 1;
    int selected = -1, indexSelected = -1;
    bool dragging = false;
    int foundationTops[4] = {};  // the top card each foundation shows, -1 for none
    size_t trail = 0;            // winTrailVersion
};
bool operator==(const TableInputs& a, const TableInputs& b);
inline bool operator!=(const TableInputs& a, const TableInputs& b) { return !(a == b); }

// What is drawn over the table but for the dragged cards and the clock: the
// status bar's score and sound note, the menu and the panels.
struct OverlayInputs {
    int score = 0;
    bool sound = true;
    bool menu = false, help = false;
    bool won = false;
    bool winAnimating = false;
};
bool operator==(const OverlayInputs& a, const OverlayInputs& b);
inline bool operator!=(const OverlayInputs& a, const OverlayInputs& b) { return !(a == b); }

struct FrameInputs {
    TableInputs table;
    // Where each dragged card lies, the grabbed one first; empty without a
    // drag of the selection.
    std::vector<SDL_Point> dragged;
    Uint32 seconds = 0;  // the clock as shown
    OverlayInputs overlays;
};
bool sameDragPlaces(const FrameInputs& a, const FrameInputs& b);

FrameInputs gatherFrame();
