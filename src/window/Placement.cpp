// The one request tracker: places and sizes asked for until seen, corrected
// by how far each landed off, and the one budget every kind of request spends.
#include "window/Placement.h"

#include <cstdlib>

#include "window/WindowSystem.h"

namespace {

// The one request, kept with the rest of what the window remembers.
Request& request() { return windowMemory().request; }
// The budget: a request the window manager ignores, or a maximise's answer
// it never lets stand, is given up; a window the user then moves is left
// where the user put it. A fitted size's rounds each take a unit or so off.
const int requestAsks = 12;
const Uint32 requestPatienceMs = 5000;
// A size further off than this is the window manager's choice or the
// user's, not its rounding: it is left as it is.
const int sizeSlack = 4;

// How far a size asked for may be from the one wanted: a manager that
// rounds down needs one unit more.
const int roundingSlack = 2;

// A unit or so apart: a window manager's rounding, not its choice.
bool nearSize(SDL_Point a, SDL_Point b, int slack = sizeSlack) {
    return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack;
}

bool reached(SDL_Point now, SDL_Point size) {
    Request& placement = request();
    return (!placement.placed || now == placement.target) && (!placement.sized || size == placement.targetSize);
}

// Asks for the pending place (and size) once more, corrected by where the
// last request landed; done when the window is there. A size far from the
// one awaited is someone else's choice, and the fitting's to answer.
void askAgain(SDL_Window* window) {
    Request& placement = request();
    const SDL_Point now = clientPosition(window);
    const SDL_Point size = clientSize(window);
    if (reached(now, size)) {
        placement.pending = false;
        return;
    }
    bool asked = false;
    if (placement.looked) {
        if (placement.sized && size != placement.targetSize && nearSize(size, placement.targetSize)) {
            placement.askedSize.x += placement.targetSize.x - size.x;
            placement.askedSize.y += placement.targetSize.y - size.y;
            if (nearSize(placement.askedSize, placement.targetSize, roundingSlack)) {
                SDL_SetWindowSize(window, placement.askedSize.x, placement.askedSize.y);
                asked = true;
            } else {
                // Corrections beyond a manager's rounding that did not move
                // it (openbox makes the height follow the width, whatever
                // height is asked): the fitting's own rounds answer it.
                placement.sized = false;
            }
        }
        placement.asked.x += placement.target.x - now.x;
        placement.asked.y += placement.target.y - now.y;
    }
    placement.looked = true;
    if (placement.placed) {
        SDL_SetWindowPosition(window, placement.asked.x, placement.asked.y);
        asked = true;
    }
    if (!asked) return;
    ++placement.asks;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && reached(clientPosition(window), clientSize(window)))
        placement.pending = false;
}

// Asks until the window is seen where it was asked to go. SDL waits for the
// window manager's answer to each ask: one that moved the window already
// shows where it landed, and no window event need follow (none does where
// SDL has heard of the place already), so the landing is looked at and
// corrected at once; one not answered yet is looked at on the next window
// event. A window not shown yet is placed again once it is.
void askUntilSeen(SDL_Window* window) {
    while (request().pending && requestBudgetLeft()) {
        const SDL_Point at = clientPosition(window), size = clientSize(window);
        const int asks = request().asks;
        askAgain(window);
        if (request().asks == asks || !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) return;
        if (clientPosition(window) == at && clientSize(window) == size) return;
    }
}

// A new request, its whole budget left.
void beginRequest() {
    request() = Request{};
    request().since = SDL_GetTicks();
}

// A new pending placement: to `at` where given, to `size` where given. A
// maximise's answer places the window as part of it, on its own budget.
void startPlacement(SDL_Window* window, const SDL_Point* at, const SDL_Point* size) {
    if (!request().maximizing) beginRequest();
    Request& placement = request();
    placement.pending = true;
    placement.looked = false;
    placement.placed = at != nullptr;
    if (at) placement.target = placement.asked = *at;
    placement.sized = size != nullptr;
    if (size) placement.targetSize = placement.askedSize = *size;
    askUntilSeen(window);
}

}  // namespace

void placeWindow(SDL_Window* window, SDL_Point at, const SDL_Point* size) { startPlacement(window, &at, size); }

void awaitSize(SDL_Window* window, SDL_Point size) { startPlacement(window, nullptr, &size); }

void followPlacement(SDL_Window* window) {
    Request& placement = request();
    if (!placement.pending) return;
    if (!requestBudgetLeft()) {
        placement.pending = false;
        return;
    }
    askUntilSeen(window);
}

void dropRequest() { request() = Request{}; }

void beginMaximizeAnswer(SDL_Point size) {
    beginRequest();
    request().maximizing = true;
    request().answer = size;
}

void beginSizeRequest(SDL_Point size) {
    Request& r = request();
    if (!r.pending) r = Request{};
    // Asked and answered within the fitting: never awaited by later steps.
    r.sized = false;
    r.targetSize = r.askedSize = size;
    r.asks = 0;
    r.since = SDL_GetTicks();
}

bool requestBudgetLeft() {
    const Request& r = request();
    return r.asks < requestAsks && SDL_GetTicks() - r.since <= requestPatienceMs;
}

void countAsk() { ++request().asks; }

bool placementPending() { return request().pending; }

bool placePending(SDL_Point& target) {
    Request& placement = request();
    target = placement.target;
    return placement.pending && placement.placed;
}

bool sizePending(SDL_Window* window, SDL_Point& size) {
    Request& placement = request();
    size = placement.targetSize;
    return placement.pending && placement.sized && nearSize(clientSize(window), placement.targetSize);
}

SizeAnswer askForSize(SDL_Window* window, SDL_Point size, SDL_Point now) {
    SDL_Point answer = now;
    for (int ask = 0; ask < 2; ++ask) {
        countAsk();
        request().askedSize = size;
        SDL_SetWindowSize(window, size.x, size.y);
        answer = clientSize(window);
        if (answer != now || nearSize(answer, size)) return {answer, false, answer != size};
    }
    return {answer, true, false};
}
