// The game actions. Every change the player makes goes through here so that
// the selection, the clock, the win and the sounds stay in step with the
// engine; the table state they change is the table's (table/TableState.h).
#include "interaction/Actions.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "interaction/ActionsTesting.h"
#include "presentation/Victory.h"
#include "sound/CardAudio.h"

namespace {

const uint32_t maxRandomAttempts = 64;

// Undo snapshots past which a new game hands the freed history back to the
// system (some 3 MB): the allocator would otherwise keep it for the process.
const size_t longHistory = 4096;
// The most snapshots the history has held since the deal: those undone have
// been freed too, and leave the same holes.
size_t historyPeak = 0;

// Freed heap back to the system; glibc keeps it for the process otherwise.
void trimHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// 0 marks a clock mark as unset, so a mark taken at tick 0 is stored as 1.
Uint32 tickMark() {
    Uint32 now = tableTicks();
    return now > 1 ? now : 1;
}

}  // namespace

void reset(bool same) {
    clearWinAnimation();
    if (!same) ++seed;
    const bool longGame = std::max(historyPeak, game.history.size()) > longHistory;
    game.deal(seed, maxRandomAttempts);
    historyPeak = 0;
    if (longGame) trimHeap();
    dropSelection();
    gameClock = {0, 0};
}

void changed() {
    historyPeak = std::max(historyPeak, game.history.size());
    if (game.state.started && gameClock.startTicks == 0) gameClock.startTicks = tickMark();
    if (game.won() && gameClock.winTicks == 0) {
        gameClock.winTicks = tickMark();
        startWinAnimation(gameClock.winTicks, seed, game.state.piles);
        dropSelection();
    }
}

bool moveCard(int from, int index, int to) {
    if (!game.move(from, index, to)) return false;
    cardAudio.play();
    changed();
    return true;
}

bool autoMoveCard(int from, int index) {
    if (!game.autoMove(from, index)) return false;
    cardAudio.play();
    // A right-click may send the selected card itself away, or cover it on
    // its foundation: a selection that can no longer be picked up is gone.
    if (selected >= 0 && !game.sequence(selected, indexSelected)) {
        dropSelection();
    }
    changed();
    return true;
}

void drawFromStock() {
    bool drawsCard = !game.state.piles[sol::stockPile].empty();
    game.draw();
    selected = -1;
    changed();
    // Turning the waste over is silent.
    if (drawsCard) cardAudio.playDraw();
}

void undo() {
    clearWinAnimation();
    game.undo();
    dropSelection();
    gameClock.winTicks = 0;
    // Back at the dealt position the clock starts afresh with the next move.
    if (!game.state.started) gameClock.startTicks = 0;
}

void switchDrawCount() {
    game.drawCount = game.drawCount == 3 ? 1 : 3;
    reset(false);
}

void dropSelection() {
    cancelDrag();
    selected = -1;
}

void closeOverlays() {
    help = false;
    menu = false;
}

void toggleHelp() { help = !help; }

void quit() { running = false; }

ClockMarks clockMarks() { return gameClock; }

void setClockMarks(ClockMarks marks) { gameClock = marks; }

void setTableTicks(Uint32 (*ticks)()) { tableTicks = ticks ? ticks : SDL_GetTicks; }

void clearTableState() {
    game = sol::Game();
    selected = -1;
    indexSelected = -1;
    gameClock = {0, 0};
    historyPeak = 0;
    help = false;
    menu = false;
    running = true;
    tableTicks = SDL_GetTicks;
}
