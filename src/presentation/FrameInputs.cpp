// The frame's value gathered from what it shows.
#include "presentation/FrameInputs.h"

#include <algorithm>

#include "presentation/Victory.h"
#include "sound/CardAudio.h"
#include "table/TableState.h"

namespace {

bool samePoint(const SDL_Point& a, const SDL_Point& b) { return a.x == b.x && a.y == b.y; }

// While cards fly off, a foundation shows the card below those launched.
int foundationTop(const sol::Pile& pile) {
    int n = static_cast<int>(pile.size());
    // An empty pile gives -1, no card; without flying cards the top card, index n - 1, is the one
    // shown.
    if (flyingCards.empty() || n == 0) return n - 1;
    int suit = pile.back().suit;
    int launched = 0;
    // Only launched cards of the top card's suit are counted: with 13 hearts on the foundation and
    // 3 of them launched, index 9 is shown.
    for (const FlyingCard& f : flyingCards)
        if (f.launched && f.card.suit == suit) ++launched;
    return n - 1 - launched;
}

}  // namespace

bool operator==(const TableInputs& a, const TableInputs& b) {
    // The trail is compared by its version number rather than by its imprints, so new imprints
    // count as a change only through a new version.
    return a.piles == b.piles && a.drawCount == b.drawCount && a.selected == b.selected &&
           a.indexSelected == b.indexSelected && a.dragging == b.dragging &&
           std::equal(a.foundationTops, a.foundationTops + 4, b.foundationTops) && a.trail == b.trail;
}

bool operator==(const OverlayInputs& a, const OverlayInputs& b) {
    return a.score == b.score && a.sound == b.sound && a.menu == b.menu && a.help == b.help && a.won == b.won &&
           a.winAnimating == b.winAnimating;
}

bool sameDragPlaces(const FrameInputs& a, const FrameInputs& b) {
    // Equal only when both drags hold as many cards, at the same points and in the same order.
    return std::equal(a.dragged.begin(), a.dragged.end(), b.dragged.begin(), b.dragged.end(), samePoint);
}

FrameInputs gatherFrame() {
    FrameInputs in;
    in.table.piles = game.state.piles;
    in.table.drawCount = game.drawCount;
    in.table.selected = selected;
    in.table.indexSelected = indexSelected;
    in.table.dragging = dragging;
    for (int f = 0; f < 4; ++f) in.table.foundationTops[f] = foundationTop(game.state.piles[sol::firstFoundation + f]);
    in.table.trail = winTrailVersion();
    if (dragging && selected >= 0) {
        const int size = static_cast<int>(game.state.piles[selected].size());
        // Offsets count from the selected card, so the grabbed card gets offset 0 and comes first.
        for (int j = std::max(0, indexSelected); j < size; ++j)
            in.dragged.push_back(draggedPosition(drag, j - indexSelected));
    }
    in.seconds = gameSeconds();
    in.overlays = {game.state.score, cardAudio.enabled, menu, help, game.won(), winAnimating};
    return in;
}
