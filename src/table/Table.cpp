// Table geometry in logical units: where every pile and card lies, and what
// lies under a point.
#include "table/Table.h"

#include <algorithm>
#include <climits>

int px(int p) {
    if (sol::isStock(p)) return 24;
    if (sol::isWaste(p)) return 126;
    if (sol::isFoundation(p)) return 330 + 102 * (p - sol::firstFoundation);
    return 24 + 102 * (p - sol::firstColumn);
}

int gap(const Piles& piles, int p) {
    int n = static_cast<int>(piles[p].size());
    return std::min(25, 300 / std::max(1, n - 1));
}

int py(const Piles& piles, int p, int i) { return sol::isColumn(p) ? 204 + i * gap(piles, p) : 58; }

int fanOffset(const Piles& piles, int drawCount, int p, int i) {
    if (!sol::isWaste(p)) return 0;
    const int size = static_cast<int>(piles[p].size());
    const int firstFanned = size - std::min<int>(drawCount, size);
    return wasteStep * std::max(0, i - firstFanned);
}

SDL_Point draggedPosition(const DragHold& hold, int relativeIndex) {
    // The pointer may lie anywhere an int reaches; a card that far off is
    // off the table whether or not it is held at the end of the range.
    auto clamped = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return {clamped(1LL * hold.pointer.x - hold.grab.x),
            clamped(1LL * hold.pointer.y + 1LL * relativeIndex * hold.gap - hold.grab.y)};
}

int gap(int p) { return gap(game.state.piles, p); }

int py(int p, int i) { return py(game.state.piles, p, i); }

int fanOffset(int p, int i) { return fanOffset(game.state.piles, game.drawCount, p, i); }

SDL_Point draggedPosition(int relativeIndex) { return draggedPosition(drag, relativeIndex); }

void hit(int x, int y, int& p, int& i) {
    p = -1;
    i = -1;
    for (int d = sol::pileCount - 1; d >= 0; --d) {
        const sol::Pile& pile = game.state.piles[d];
        int size = static_cast<int>(pile.size());
        int left = px(d);
        int fan = size > 0 ? fanOffset(d, size - 1) : 0;
        if (x < left || x >= left + CW + fan) continue;
        if (size == 0) {
            int y0 = py(d, 0);
            if (y >= y0 && y <= y0 + CH - 1) {
                p = d;
                return;
            }
            continue;
        }
        for (int j = size - 1; j >= 0; --j) {
            int x0 = left + fanOffset(d, j);
            int y0 = py(d, j);
            if (x >= x0 && x <= x0 + CW - 1 && y >= y0 && y <= y0 + CH - 1) {
                p = d;
                i = j;
                return;
            }
        }
    }
}
