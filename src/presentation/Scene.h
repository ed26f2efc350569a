// Composes and presents one whole frame of the table, drawn from the frame's
// value (FrameInputs.h).
#pragma once

// The frame buffer fitted to the window's present size (resizeGraphics);
// when it was made anew, what was drawn for the old one is forgotten. False,
// with SDL's error, when it cannot be made.
bool fitFrameBuffer();
void render();
// Everything drawn for the frame buffer is forgotten, the one way it is: the
// victory trail and what the scene keeps of its frames. For a new frame
// buffer, for render targets whose contents the renderer lost, and for a
// picture that lacks something that could not be drawn.
void dropDrawnFrames();
// Copies the composed frame buffer onto the window, not yet presented.
void showFrameBuffer();
