// A resize whose frame buffer cannot be made (out of memory): the frame
// keeps the size it has, with its fonts and scale, and is shown whole over
// the new area, where clicks land; the failure is said once per resize.
#include "presentation/GraphicsTesting.h"
#include "shell/Frame.h"
#include "support/EventQueue.h"
#include "support/Pointer.h"
#include "support/SceneFixture.h"

#include <cstring>

namespace {

int resizeLines = 0;

void countResizeLines(void*, int, SDL_LogPriority, const char* message) {
    if (std::strncmp(message, "Resize graphics: ", 17) == 0) ++resizeLines;
}

// The window at twice the frame's size shows the frame buffer, each of its
// pixels as 2 x 2.
int stretchedMismatches(const Pixels& frame, const Pixels& shown) {
    int mismatches = 0;
    for (int y = 0; y < frame.height; y += 3)
        for (int x = 0; x < frame.width; x += 3) mismatches += frame.at(x, y) != shown.at(2 * x + 1, 2 * y + 1);
    return mismatches;
}

// A left click at a pixel of the window.
void click(SDL_Point p) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e = buttonEvent(type, SDL_BUTTON_LEFT, p.x, p.y, 1, 0);
        // SDL maps a press of the renderer's window into the table's units.
        e.button.windowID = SDL_GetWindowID(window);
        push(e);
    }
}

using ResizeFailure = HeadlessScene;

TEST_F(ResizeFailure, TheFrameStaysWholeAndConsistentAndTheFailureIsSaidOnce) {
    SDL_LogOutputFunction previousOutput = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previousOutput, &previousData);
    SDL_LogSetOutputFunction(countResizeLines, nullptr);
    resizeLines = 0;
    // The offscreen driver's surface keeps its first size: the frame grows
    // from half the table's size to the table's.
    reset(false);
    SDL_SetWindowSize(window, 380, 325);
    render();
    ASSERT_EQ(380, frameArea().w);
    SDL_Texture* buffer = frameBuffer;
    TTF_Font* normal = textFont(false);
    TTF_Font* big = textFont(true);

    // Room for a frame buffer of this size, no larger.
    limitFrameBuffers(380LL * 325);
    SDL_SetWindowSize(window, 760, 650);
    // Not fitted again: the size stays as a player made it.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    for (int i = 0; i < 3; ++i) render();
    EXPECT_EQ(1, resizeLines);
    EXPECT_EQ(buffer, frameBuffer);
    EXPECT_EQ(normal, textFont(false));
    EXPECT_EQ(big, textFont(true));
    EXPECT_EQ(380, frameArea().w);
    EXPECT_EQ(325, frameArea().h);
    EXPECT_FLOAT_EQ(0.5f, drawingScale().x);
    EXPECT_FLOAT_EQ(0.5f, drawingScale().y);
    EXPECT_EQ(0, stretchedMismatches(readPixels(frameBuffer), readWindow()));

    // A click on the stock, where the window shows it, draws a card.
    const size_t stock = game.state.piles[sol::stockPile].size();
    ASSERT_GT(stock, 0u);
    click({cardX(sol::stockPile), cardY(sol::stockPile, 0)});
    frame();
    EXPECT_EQ(stock - 1, game.state.piles[sol::stockPile].size());
    EXPECT_EQ(0, stretchedMismatches(readPixels(frameBuffer), readWindow()));
    EXPECT_EQ(1, resizeLines);

    // With room again, the next resize builds at its own size.
    limitFrameBuffers(0);
    SDL_SetWindowSize(window, 608, 520);
    render();
    EXPECT_EQ(608, frameArea().w);
    EXPECT_EQ(520, frameArea().h);
    EXPECT_FLOAT_EQ(0.8f, drawingScale().x);
    EXPECT_EQ(1, resizeLines);
    SDL_LogSetOutputFunction(previousOutput, previousData);
}

}  // namespace
