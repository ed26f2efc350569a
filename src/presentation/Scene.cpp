// Composes one frame of the table in the off-screen frame buffer and copies
// it to the window, drawing anew only what changed since the frame before.
// Everything drawn comes from the frame's value (FrameInputs.h).
#include "presentation/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "presentation/FrameInputs.h"
#include "presentation/Graphics.h"
#include "presentation/SceneCache.h"
#include "presentation/SceneTesting.h"
#include "presentation/Victory.h"
#include "table/Table.h"

namespace {

const SDL_Color tableGreen = {0, 128, 0, 255};
const SDL_Color darkGreen = {0, 64, 0, 255};
const SDL_Color lightGreen = {64, 176, 64, 255};
const SDL_Color markGreen = {0, 96, 0, 255};
const SDL_Color navy = {0, 0, 128, 255};
const int clockX = 622;  // where the status bar's clock stands

// clang-format off
const char* const labels[5] = {
    "Neues Spiel       F2",
    "Erneut geben      F3",
    "1 / 3 Karten      D",
    "Rueckgaengig      Strg+Z",
    "Beenden",
};
// clang-format on

const char* const lines[7] = {
    "Ziel: Ass bis Koenig, jede Farbe auf einen Stapel.",
    "Spalten: absteigend und abwechselnd rot / schwarz.",
    "Nur Koenige duerfen auf eine leere Spalte.",
    "Karten ziehen oder anklicken, dann das Ziel anklicken.",
    "Doppelklick: auf Ass-Stapel. Leertaste: Karte ziehen.",
    "F2: neu   F3: erneut   D: 1/3 Karten   Strg+Z: zurueck",
    "S: Ton an/aus. Klicken zum Schliessen.",
};

bool draggingFrom(const TableInputs& t, int p) { return t.dragging && t.selected == p; }

void emptyPlace(int p, int x, int y) {
    line(x, y, x + CW, y, darkGreen);
    line(x, y, x, y + CH, darkGreen);
    line(x, y + CH, x + CW, y + CH, lightGreen);
    line(x + CW, y, x + CW, y + CH, lightGreen);
    if (sol::isStock(p)) text("O", x + 28, y + 37, darkGreen, true);
    if (sol::isFoundation(p)) text("A", x + 30, y + 38, markGreen, true);
}

void drawWaste(const TableInputs& t, int x, int y) {
    const sol::Pile& pile = t.piles[sol::wastePile];
    int n = static_cast<int>(pile.size());
    int first = std::max(0, n - t.drawCount);
    int end = draggingFrom(t, sol::wastePile) ? t.indexSelected : n;
    if (t.drawCount == 1 && end > 0) first = end - 1;
    for (int j = first; j < end; ++j)
        card(pile[j], x + fanOffset(t.piles, t.drawCount, sol::wastePile, j), y,
             sol::isWaste(t.selected) && t.indexSelected == j);
}

void drawPile(const TableInputs& t, int p) {
    const sol::Pile& pile = t.piles[p];
    int n = static_cast<int>(pile.size());
    int x = px(p);
    int y = py(t.piles, p, 0);
    if (n == 0 || (sol::isWaste(p) && draggingFrom(t, p) && t.indexSelected == 0)) emptyPlace(p, x, y);
    if (sol::isStock(p)) {
        if (n > 0) card(pile.back(), x, y, false);
        return;
    }
    if (sol::isWaste(p)) {
        drawWaste(t, x, y);
        return;
    }
    bool foundation = sol::isFoundation(p);
    int from = foundation ? t.foundationTops[p - sol::firstFoundation] : 0;
    int to = foundation ? from : n - 1;
    for (int j = std::max(0, from); j <= to; ++j) {
        if (draggingFrom(t, p) && j >= t.indexSelected) continue;
        card(pile[j], x, py(t.piles, p, j), t.selected == p && t.indexSelected == j);
    }
}

void drawDraggedCards(const FrameInputs& in) {
    if (in.dragged.empty()) return;
    const sol::Pile& pile = in.table.piles[in.table.selected];
    const int from = std::max(0, in.table.indexSelected);
    for (size_t k = 0; k < in.dragged.size(); ++k) card(pile[from + k], in.dragged[k].x, in.dragged[k].y, false);
}

void drawStatusBar(const FrameInputs& in) {
    bevel(0, statusBarTop, W, H - statusBarTop, false);
    std::string mode = in.table.drawCount == 3 ? "3 Karten" : "1 Karte";
    if (!in.overlays.sound) mode += "   Ton aus";
    text(mode, 12, statusTextY, black, false);
    text("Punkte: " + std::to_string(in.overlays.score), 460, statusTextY, black, false);
    text("Zeit: " + std::to_string(in.seconds), clockX, statusTextY, black, false);
}

void drawMenu() {
    bevel(menuX, menuY, menuWidth, menuHeight, false);
    for (int j = 0; j < 5; ++j) text(labels[j], menuLabelX, menuLabelY + menuRowHeight * j, black, false);
}

void drawPanel(bool won) {
    bevel(85, 220, 590, 235, false);
    fill(89, 224, 582, 25, navy);
    text(won ? "Gewonnen!" : "Zarn - Solitär", 100, 228, white, false);
    if (won) {
        text("Alle Karten sind abgelegt. Glueckwunsch!", 164, 280, black, false);
        text("Klicken fuer ein neues Spiel.", 164, 322, black, false);
        return;
    }
    for (int j = 0; j < 7; ++j) text(lines[j], 100, 264 + 25 * j, black, false);
}

// The table under the dragged cards: the background, the top bar, the piles
// and the victory trail.
void drawTable(const TableInputs& t) {
    SDL_SetRenderDrawColor(renderer, tableGreen.r, tableGreen.g, tableGreen.b, 255);
    // The clear leaves every pixel table green: no fill of the whole table
    // after it, which costs a software rasteriser a millisecond a frame.
    SDL_RenderClear(renderer);

    bevel(0, 0, W, topBarHeight, false);
    for (const BarButton& button : barButtons) text(button.label, button.labelX, barTextY, black, false);

    for (int p = 0; p < sol::pileCount; ++p) drawPile(t, p);
    renderWinTrail();
}

// What the drawing order puts over the dragged cards.
void drawOverDrag(const FrameInputs& in) {
    drawStatusBar(in);
    if (in.overlays.menu) drawMenu();
    const bool won = in.overlays.won;
    if (in.overlays.help || (won && !in.overlays.winAnimating)) drawPanel(won);
}

void composeWhole(SDL_Texture* target, const FrameInputs& in) {
    drawIntoFrame(target);
    drawTable(in.table);
    drawDraggedCards(in);
    drawOverDrag(in);
}

// --- Drawing anew only what changed -----------------------------------------
// A frame whose inputs (SceneCache.h) are those of the picture in the frame
// buffer draws nothing; one in which only the clock's second moved redraws
// the status bar within the clock's pixels. During a drag the table under
// the dragged cards is composed once into the table layer; a motion copies
// back the layer where the dragged cards were and where they go, and draws
// them and what lies over them there. Each such part is drawn by the same
// calls, in the same order, over the same pixels as in a whole composition,
// so every pixel is the one a whole composition gives.

bool dragShown(const TableInputs& t) { return t.dragging && t.selected >= 0; }

// The pixels the dragged cards may touch, as drawDraggedCards places them.
SDL_Rect draggedPixels(const FrameInputs& in) {
    if (in.dragged.empty()) return {0, 0, 0, 0};
    const SDL_Point first = in.dragged.front(), last = in.dragged.back();
    const double top = std::min(first.y, last.y);
    return framePixels(first.x, top, CW, std::abs(static_cast<double>(last.y) - first.y) + CH);
}

// The status bar's pixels from the clock's left to the frame's right edge:
// columns from the one before the clock's first, rows whose middle lies
// inside the bar. The bar's fill covers each of them, the clock's text at
// any second lies within them, and nothing else there changes with it.
SDL_Rect clockPixels() {
    const SDL_Rect frame = frameArea();
    const SDL_FPoint scale = drawingScale();
    const int left = std::max(0, static_cast<int>(std::floor(clockX * scale.x - 0.5)));
    // A hundredth of a pixel to spare: a middle on the bar's very edge may
    // fall either way.
    const int top = static_cast<int>(std::ceil(statusBarTop * scale.y - 0.5 + 0.01));
    if (left >= frame.w || top >= frame.h) return {0, 0, 0, 0};
    return {left, top, frame.w - left, frame.h - top};
}

// The scene drawn again within `area` of the frame buffer, over the table
// layer copied there.
void redrawOverTableLayer(const FrameInputs& in, const SDL_Rect& area) {
    if (area.w <= 0 || area.h <= 0) return;
    clipFrame(&area);
    copyTableLayer(area);
    drawDraggedCards(in);
    drawOverDrag(in);
    clipFrame(nullptr);
}

// The scene drawn again within `area` of the frame buffer, over what it
// holds: only where nothing under the overlays changed.
void redrawOverlays(const FrameInputs& in, const SDL_Rect& area) {
    if (area.w <= 0 || area.h <= 0) return;
    drawIntoFrame(frameBuffer);
    clipFrame(&area);
    drawOverDrag(in);
    clipFrame(nullptr);
}

// The table under the drag in the table layer; false when there can be no
// layer. Used for this frame even when something could not be drawn into
// it, as a whole composition would be, but not kept for the next.
bool composeTableLayer(const TableInputs& table) {
    const unsigned failures = drawingFailures();
    if (!drawIntoTableLayer()) return false;
    drawTable(table);
    if (drawingFailures() == failures) tableLayerComposed(table);
    return true;
}

// Draws what differs between the picture the frame buffer holds and `now`:
// nothing when nothing does.
void composeFrame(const FrameInputs& now) {
    const FrameInputs* was = composedFrame();
    const bool sameUnder = was && was->table == now.table && was->overlays == now.overlays;
    const SDL_Rect dragged = draggedPixels(now);
    const unsigned failures = drawingFailures();
    if (dragShown(now.table) && (tableLayerHolds(now.table) || composeTableLayer(now.table))) {
        drawIntoFrame(frameBuffer);
        if (!sameUnder) {
            redrawOverTableLayer(now, frameArea());
        } else {
            if (!sameDragPlaces(*was, now)) {
                redrawOverTableLayer(now, composedDrag());
                redrawOverTableLayer(now, dragged);
            }
            if (was->seconds != now.seconds) redrawOverTableLayer(now, clockPixels());
        }
    } else {
        releaseTableLayer();
        if (!sameUnder || !sameDragPlaces(*was, now))
            composeWhole(frameBuffer, now);
        else if (was->seconds != now.seconds)
            redrawOverlays(now, clockPixels());
    }
    // A picture that lacks something is drawn again as a whole.
    if (drawingFailures() == failures)
        frameComposed(now, dragged);
    else
        dropDrawnFrames();
}

}  // namespace

bool fitFrameBuffer() {
    const Resize resized = resizeGraphics();
    // The victory trail and the scene's frames were drawn at the old size.
    if (resized == Resize::rebuilt) dropDrawnFrames();
    return resized != Resize::failed;
}

void render() {
    // A rebuild that failed (out of memory) is tried again, and said, once
    // the output has another size; meanwhile the frame stays at the size it
    // has, whole, shown over the area of the new one.
    static SDL_Point failedAt = {0, 0};
    SDL_Point output = {0, 0};
    SDL_GetRendererOutputSize(renderer, &output.x, &output.y);
    if (output.x != failedAt.x || output.y != failedAt.y) {
        failedAt = {0, 0};
        if (!fitFrameBuffer()) {
            SDL_Log("Resize graphics: %s", SDL_GetError());
            failedAt = output;
        }
    }
    if (!frameBuffer) return;
    composeFrame(gatherFrame());
    showFrameBuffer();
    SDL_RenderPresent(renderer);
    handBackFreedHeap();
}

void composeWhole(SDL_Texture* target) { composeWhole(target, gatherFrame()); }

void dropDrawnFrames() {
    dropWinTrail();
    forgetComposedFrames();
}

void showFrameBuffer() {
    // The window's logical size returns with it as target; clearing it first
    // makes the bars beside the table green, where there are any.
    SDL_SetRenderTarget(renderer, nullptr);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const SDL_Rect whole = frameArea();
    if (outputWidth != whole.w || outputHeight != whole.h) {
        SDL_SetRenderDrawColor(renderer, tableGreen.r, tableGreen.g, tableGreen.b, 255);
        SDL_RenderClear(renderer);
    }
    // Copied in pixels, one to one into the area the logical size lays out:
    // scaled from table units it could reach a fraction of a pixel past that
    // area and lose its last row. The scale goes back at once, since SDL maps
    // the pointer with it.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    // A frame left at another size by a rebuild that failed is stretched
    // over the area, where SDL maps the pointer.
    SDL_Rect shown;
    SDL_RenderGetViewport(renderer, &shown);
    const bool same = shown.w == whole.w && shown.h == whole.h;
    const SDL_Rect to = same ? whole : SDL_Rect{0, 0, shown.w, shown.h};
    SDL_RenderCopy(renderer, frameBuffer, &whole, &to);
    SDL_RenderSetScale(renderer, scaleX, scaleY);
}
