// What the scene has composed: the inputs of the frame buffer's picture and
// the table layer of a drag, with the pixel arithmetic their partial redraws
// share.
#include "presentation/SceneCache.h"

#include <algorithm>
#include <cmath>

#include "presentation/Graphics.h"

namespace {

// The picture in the frame buffer: its inputs and the dragged cards' pixels.
bool frameKnown = false;
FrameInputs frameHeld;
SDL_Rect dragHeld = {0, 0, 0, 0};

// The table under a drag, at the frame buffer's size.
SDL_Texture* tableLayer = nullptr;
bool layerKnown = false;
TableInputs layerHeld;

}  // namespace

const FrameInputs* composedFrame() { return frameKnown ? &frameHeld : nullptr; }

SDL_Rect composedDrag() { return dragHeld; }

void frameComposed(const FrameInputs& inputs, const SDL_Rect& dragged) {
    frameHeld = inputs;
    dragHeld = dragged;
    frameKnown = true;
}

bool drawIntoTableLayer() {
    if (!tableLayer) {
        tableLayer = createOpaqueFrameTarget();
        if (!tableLayer) return false;
        layerKnown = false;
    }
    drawIntoFrame(tableLayer);
    return true;
}

bool tableLayerHolds(const TableInputs& inputs) { return tableLayer && layerKnown && layerHeld == inputs; }

void tableLayerComposed(const TableInputs& inputs) {
    layerHeld = inputs;
    layerKnown = true;
}

void copyTableLayer(const SDL_Rect& area) {
    // In pixels: the layer's pixels land on the frame's one for one.
    const SDL_FPoint scale = drawingScale();
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderCopy(renderer, tableLayer, &area, &area);
    SDL_RenderSetScale(renderer, scale.x, scale.y);
}

void releaseTableLayer() {
    if (tableLayer) SDL_DestroyTexture(tableLayer);
    tableLayer = nullptr;
    layerKnown = false;
}

void forgetComposedFrames() {
    frameKnown = false;
    releaseTableLayer();
}

void clipFrame(const SDL_Rect* area) {
    // SDL takes the clip in the units of the scale in force: set in pixels.
    const SDL_FPoint scale = drawingScale();
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetClipRect(renderer, area);
    SDL_RenderSetScale(renderer, scale.x, scale.y);
}

SDL_Rect framePixels(double x, double y, double w, double h) {
    const SDL_Rect frame = frameArea();
    const SDL_FPoint scale = drawingScale();
    const double left = std::max(0.0, std::floor(x * scale.x) - 1);
    const double top = std::max(0.0, std::floor(y * scale.y) - 1);
    const double right = std::min(static_cast<double>(frame.w), std::ceil((x + w) * scale.x) + 1);
    const double bottom = std::min(static_cast<double>(frame.h), std::ceil((y + h) * scale.y) + 1);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}
