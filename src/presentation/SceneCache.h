// What the scene has composed, kept so that a frame draws anew only what has
// changed: the value (FrameInputs.h) of the picture the frame buffer holds,
// and, during a drag, the table under the dragged cards, composed once into
// a render target of its own (the table layer) and copied from at every
// motion. All of it is written by the scene (Scene.cpp) as it composes and
// forgotten only through the scene's dropDrawnFrames; the first frame after
// a drag releases the layer.
#pragma once

#include <SDL.h>

#include "presentation/FrameInputs.h"

// The inputs of the picture the frame buffer holds; null while it holds no
// known one.
const FrameInputs* composedFrame();
// The pixels of the frame that the dragged cards of that picture touch;
// empty without a drag.
SDL_Rect composedDrag();
// The frame buffer now holds the picture of `inputs`, its dragged cards
// within `dragged`.
void frameComposed(const FrameInputs& inputs, const SDL_Rect& dragged);

// Makes the table layer the render target as drawIntoFrame does, making it
// first at the frame buffer's size when there is none; false, with SDL's
// error, when it cannot be made.
bool drawIntoTableLayer();
// The table layer holds the table drawn from `inputs`.
bool tableLayerHolds(const TableInputs& inputs);
void tableLayerComposed(const TableInputs& inputs);
// Copies the pixels `area` of the table layer to the same pixels of the
// current target, a frame drawn into through drawIntoFrame.
void copyTableLayer(const SDL_Rect& area);
// The layer's texture goes; the next drag makes it again.
void releaseTableLayer();
// Nothing of the above is known any more, and the layer goes.
void forgetComposedFrames();

// Drawing into the frame limited to its pixels `area`, with the drawing
// scale kept; null lifts the limit.
void clipFrame(const SDL_Rect* area);
// The pixels of the frame that a rectangle of table units may touch, with a
// pixel to spare on every side, cut to the frame; empty when it lies
// outside.
SDL_Rect framePixels(double x, double y, double w, double h);
