// Whether the game can show a window at all: the X display that SDL would
// open, and the video driver that SDL settled on.
#pragma once

enum class DisplayProbe {
    answers,  // also when there is no X display to try
    silent,   // accepts the connection but does not answer within the time
    noScreen  // answers, but the name's screen is none of the server's
};
// The X display that SDL would open, tried first: one that does not answer
// would hang start-up for good; a screen number that Xlib takes in though
// the server has no such screen (negative, or beyond the range of an int)
// would crash SDL or have the server refuse its requests.
DisplayProbe probeDisplay(unsigned int timeoutMs);

// False when SDL's video driver draws nowhere visible (it falls back to its
// offscreen driver when no display can be opened). Needs SDL video started.
bool videoDriverShowsWindows();
