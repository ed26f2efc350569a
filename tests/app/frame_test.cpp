// The frame step with real SDL events in the queue: the redraw rule, the key
// table, window focus, the right button, fingers and touch-made mouse events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <limits>
#include <vector>

#include "interaction/Actions.h"
#include "interaction/ActionsTesting.h"
#include "interaction/Pointer.h"
#include "interaction/PointerTesting.h"
#include "presentation/Victory.h"
#include "presentation/VictoryTesting.h"
#include "shell/Frame.h"
#include "shell/Loop.h"
#include "sound/CardAudio.h"
#include "support/Cards.h"
#include "support/EventQueue.h"
#include "support/Headless.h"
#include "support/Pixels.h"
#include "support/Pointer.h"
#include "support/TableState.h"
#include "support/Tables.h"
#include "table/Table.h"

namespace {

// Opaque, so a clear leaves exactly this colour in every pixel; frameDraws then counts the pixels
// still equal to it after one frame.
const SDL_Color marker = {255, 0, 255, 255};

// Paints the window in a colour the scene never uses, runs one frame and
// tells whether a frame was presented: every marker pixel is gone. (The
// frame buffer may keep what it holds when nothing in it changed.)
bool frameDraws() {
    // With a null target, the clear paints the window itself and not a texture the frame code may
    // have left bound, so the marker really sits in what readWindow reads back.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, marker.r, marker.g, marker.b, marker.a);
    SDL_RenderClear(renderer);
    // The frame either presents a full scene over the marker or presents nothing and leaves the
    // marker in place.
    frame();
    const Pixels pixels = readWindow();
    const Uint32 magenta = 0xFFFF00FFu;  // the marker as read, ARGB
    size_t marked = 0;
    for (Uint32 p : pixels.argb) marked += p == magenta;
    // A count between none and all would mean a presented scene left gaps or used the marker
    // colour, so the test could not tell drawing from not drawing.
    EXPECT_TRUE(marked == 0 || marked == pixels.argb.size()) << marked << " marker pixels left";
    return marked == 0;
}

// The game won by sending its last two cards home: the flight starts.
void winByTheLastTwoSends() {
    game.state = twoMovesFromWin();
    // ASSERT_* in a void helper only returns from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(autoMoveCard(6, 0));
    ASSERT_TRUE(autoMoveCard(7, 0));
    ASSERT_TRUE(winAnimating);
}

class Frame : public ::testing::Test {
protected:
    // Runs once for the whole suite: the headless window, renderer and card audio are shared by
    // every test below.
    static void SetUpTestSuite() {
        ASSERT_TRUE(startHeadless()) << SDL_GetError();
        // Opened before the tests, so that its news comes before them.
        cardAudio.open();
        ASSERT_TRUE(cardAudio.settle(30000));
    }
    void SetUp() override {
        // Pumping first moves anything still pending into SDL's queue, so the flush also removes
        // it and no event from an earlier test or from window creation reaches this test's first
        // frame.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        clearWinAnimation();
        clearTable();
        // Each test starts from seed 1234, so the deal and its pile sizes are the same from run to
        // run.
        seed = 1234;
        reset(false);
    }
    void TearDown() override {
        // Drops a flight or table a test left behind, so it cannot reach the tests that run after
        // this suite.
        clearWinAnimation();
        clearTable();
    }
};

TEST_F(Frame, RedrawRule) {
    // The table's clock moves only when the test says: whether a frame draws
    // never hangs on how long the one before took.
    static Uint32 now;
    // Static so the captureless lambda handed to setTableTicks can read it without capturing,
    // while the test moves it by hand.
    now = 50000;
    setTableTicks([] { return now; });
    startFrames();
    EXPECT_TRUE(frameDraws()) << "the first frame draws";
    now += 3000;
    // Three seconds pass on the table's clock, yet without a first move there is no running time
    // to show.
    EXPECT_FALSE(frameDraws()) << "nothing happened; the clock has not started";

    SDL_Event release = event(SDL_KEYUP);
    release.key.keysym.sym = SDLK_a;
    push(release);
    // The release of A is bound to nothing, but any event in the queue makes the frame draw.
    EXPECT_TRUE(frameDraws()) << "an event without an action still draws";
    SDL_Event wheel = event(SDL_MOUSEWHEEL);
    wheel.wheel.y = 1;
    push(wheel);
    EXPECT_TRUE(frameDraws());
    // The wheel event was used up by the frame before, and nothing else has changed since.
    EXPECT_FALSE(frameDraws());

    // startTicks is set 5000 ms back and winTicks to 0, so the clock runs and shows 5 s where it
    // showed nothing.
    setClockMarks({now - 5000, 0});  // the shown second changes
    EXPECT_TRUE(frameDraws());
    // 5999 ms have now passed since startTicks, which still shows as 5 s; one more millisecond
    // reaches 6000 ms and 6 s.
    now += 999;
    EXPECT_FALSE(frameDraws()) << "the second stays the same";
    now += 1;
    EXPECT_TRUE(frameDraws()) << "the next second";
    EXPECT_FALSE(frameDraws());

    // A drag draws its motions, which come as events, and nothing while it
    // is held still.
    dragging = true;
    // dragging is set directly, with no motion events, so nothing in the queue asks for a frame.
    EXPECT_FALSE(frameDraws()) << "a drag held still";
    pushMotion(300, 300, SDL_BUTTON_LMASK);
    EXPECT_TRUE(frameDraws()) << "a motion of the drag";
    EXPECT_FALSE(frameDraws());
    // Ending the drag by itself asks for no redraw.
    cancelDrag();
    EXPECT_FALSE(frameDraws());

    clearTable();
    setTableTicks([] { return now; });
    ASSERT_NO_FATAL_FAILURE(winByTheLastTwoSends());
    frameDraws();  // the clock's second changed with the win
    EXPECT_TRUE(frameDraws());
    EXPECT_TRUE(frameDraws()) << "every frame of the victory animation draws";
    clearWinAnimation();
    // winTicks froze the shown time at the win, so three more seconds change nothing on screen.
    now += 3000;
    EXPECT_FALSE(frameDraws()) << "a won game's clock stands still";
}

TEST_F(Frame, KeyTable) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        SDL_Keycode key;
        Uint16 mod;
        std::function<void()> check;
    };
    // Static so that the captureless setup and check lambdas can share what the table and seed
    // were after the setup.
    static sol::State before;
    static unsigned int seedBefore;
    // Two draws leave two actions in history; before and seedBefore are recorded after them, so
    // checks compare against the table the key met.
    auto draw = [] {
        drawFromStock();
        drawFromStock();
        before = game.state;
        seedBefore = seed;
    };
    auto undone = [] { EXPECT_EQ(game.history.size(), 1u); };
    auto untouched = [] {
        EXPECT_EQ(game.state, before);
        EXPECT_EQ(seed, seedBefore);
    };
    // Sound is switched on before each case, so S with or without Shift or Control must switch it
    // off.
    auto soundFlipped = [] { EXPECT_FALSE(cardAudio.enabled); };
    Case cases[] = {
        {"S", draw, SDLK_s, KMOD_NONE, soundFlipped},
        {"Shift+S", draw, SDLK_s, KMOD_LSHIFT, soundFlipped},
        {"Ctrl+S", draw, SDLK_s, KMOD_LCTRL, soundFlipped},
        {"F2", draw, SDLK_F2, KMOD_NONE,
         [] {
             // F2 deals the next seed with a fresh history and a clock that has not started.
             EXPECT_EQ(seed, seedBefore + 1);
             EXPECT_TRUE(game.history.empty());
             EXPECT_EQ(clockMarks().startTicks, 0u);
         }},
        {"F3", draw, SDLK_F3, KMOD_NONE,
         [] {
             // F3 keeps the seed and deals it again: the table equals a fresh deal of the same
             // seed.
             EXPECT_EQ(seed, seedBefore);
             EXPECT_TRUE(game.history.empty());
             EXPECT_EQ(clockMarks().startTicks, 0u);
             sol::Game again;
             again.deal(seed, 64);
             EXPECT_EQ(game.state, again.state);
         }},
        {"D from one card", draw, SDLK_d, KMOD_NONE,
         [] {
             // D steps the draw count 1 to 3 and 3 to 1, and a count of 2 also goes to 3; every
             // step deals the next seed.
             EXPECT_EQ(game.drawCount, 3);
             EXPECT_EQ(seed, seedBefore + 1);
             EXPECT_TRUE(game.history.empty());
         }},
        {"D from three cards",
         [&] {
             game.drawCount = 3;
             draw();
         },
         SDLK_d, KMOD_NONE,
         [] {
             EXPECT_EQ(game.drawCount, 1);
             EXPECT_EQ(seed, seedBefore + 1);
         }},
        {"D from two cards",
         [&] {
             game.drawCount = 2;
             draw();
         },
         SDLK_d, KMOD_NONE, [] { EXPECT_EQ(game.drawCount, 3); }},
        {"Space", draw, SDLK_SPACE, KMOD_NONE,
         [] {
             // Two draws from the setup plus the one from Space make three history entries and
             // three cards on pile 1, at a draw count of 1.
             EXPECT_EQ(game.history.size(), 3u);
             EXPECT_EQ(game.state.piles[1].size(), 3u);
         }},
        {"Ctrl+Z, left Control", draw, SDLK_z, KMOD_LCTRL, undone},
        {"Ctrl+Z, right Control", draw, SDLK_z, KMOD_RCTRL, undone},
        {"Ctrl+Shift+Z", draw, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, undone},
        {"Z alone", draw, SDLK_z, KMOD_NONE, untouched},
        {"Shift+Z", draw, SDLK_z, KMOD_LSHIFT, untouched},
        {"Alt+Z", draw, SDLK_z, KMOD_LALT, untouched},
        {"F1 opens help", draw, SDLK_F1, KMOD_NONE, [] { EXPECT_TRUE(help); }},
        {"F1 closes help",
         [&] {
             draw();
             help = true;
         },
         SDLK_F1, KMOD_NONE, [] { EXPECT_FALSE(help); }},
        {"Escape",
         [&] {
             draw();
             help = true;
             menu = true;
             selected = 6;
             // Selects the top card of pile 6 during a drag, so Escape must drop the selection and
             // the drag and leave every card where it was.
             indexSelected = static_cast<int>(game.state.piles[6].size()) - 1;
             dragging = true;
         },
         SDLK_ESCAPE, KMOD_NONE,
         [] {
             EXPECT_FALSE(help);
             EXPECT_FALSE(menu);
             EXPECT_EQ(selected, -1);
             EXPECT_FALSE(dragging);
             EXPECT_EQ(game.state, before);
         }},
        {"a key without an action", draw, SDLK_a, KMOD_LCTRL,
         [] {
             EXPECT_EQ(game.state, before);
             EXPECT_FALSE(help);
             EXPECT_TRUE(cardAudio.enabled);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test, so the fixture's SetUp is run by hand for each; it touches
        // neither cardAudio.enabled nor drawCount, which the loop resets itself.
        SetUp();
        cardAudio.enabled = true;
        c.setup();
        pushKey(c.key, c.mod);
        frame();
        c.check();
        game.drawCount = 1;
    }
    // Leaves sound on for the tests that follow.
    cardAudio.enabled = true;
}

TEST_F(Frame, HeldKeysRepeatAndF11SwitchesFullScreen) {
    pushKey(SDLK_SPACE);
    // The third argument marks these two presses as repeats of a held key.
    pushKey(SDLK_SPACE, KMOD_NONE, 1);
    pushKey(SDLK_SPACE, KMOD_NONE, 1);
    frame();
    EXPECT_EQ(game.state.piles[1].size(), 3u) << "auto-repeat draws like new presses";

    // Either full-screen mode sets a bit of this mask, so the test works whichever mode F11 picks.
    const Uint32 full = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
    bool wasFull = (SDL_GetWindowFlags(window) & full) != 0;
    selected = 6;
    indexSelected = 0;
    // A drag is under way when F11 arrives, so the switch must also end it.
    dragging = true;
    pushKey(SDLK_F11);
    frame();
    EXPECT_NE((SDL_GetWindowFlags(window) & full) != 0, wasFull);
    EXPECT_FALSE(dragging);
    pushKey(SDLK_F11);
    frame();
    // A second F11 goes back to the mode the window started in.
    EXPECT_EQ((SDL_GetWindowFlags(window) & full) != 0, wasFull);
}

TEST_F(Frame, EscapeStopsTheVictoryAnimationButKeepsTheTime) {
    clearTable();
    game.state = twoMovesFromWin();
    ASSERT_TRUE(autoMoveCard(6, 0));
    // Moving startTicks 3000 ms back between the two sends makes the win land at least 3 s into
    // the game, which is why shown must be 3 or more.
    setClockMarks({clockMarks().startTicks - 3000, 0});
    ASSERT_TRUE(autoMoveCard(7, 0));
    ASSERT_TRUE(winAnimating);
    Uint32 won = clockMarks().winTicks, shown = gameSeconds();
    help = true;
    menu = true;
    pushKey(SDLK_ESCAPE);
    frame();
    EXPECT_FALSE(winAnimating);
    EXPECT_TRUE(flyingCards.empty());
    EXPECT_TRUE(winImprints().empty());
    EXPECT_FALSE(help);
    EXPECT_FALSE(menu);
    // Escape stops only the flight and closes the panels; the win stamp and the frozen time shown
    // stay as they were.
    EXPECT_EQ(clockMarks().winTicks, won);
    EXPECT_EQ(gameSeconds(), shown);
    EXPECT_GE(shown, 3u);
    EXPECT_TRUE(game.won());

    pushKey(SDLK_z, KMOD_RCTRL);  // take the winning move back
    frame();
    // Undoing the winning move clears the win stamp, so the clock runs again.
    EXPECT_EQ(clockMarks().winTicks, 0u);
    EXPECT_FALSE(game.won());
}

// The flight starts and advances on the table's clock: with a clock of the
// test's own, far from SDL's ticks, the first frame steps just what that
// clock says has passed.
TEST_F(Frame, TheFlightRunsOnTheTableClock) {
    static Uint32 now;
    // Near the top of Uint32 and far from SDL's own tick count, so any step that used SDL's ticks
    // would show at once.
    now = 3000000000u;
    clearTable();
    setTableTicks([] { return now; });
    ASSERT_NO_FATAL_FAILURE(winByTheLastTwoSends());
    // The win is stamped from the table's clock, not from SDL_GetTicks.
    ASSERT_EQ(clockMarks().winTicks, now);
    frame();
    EXPECT_EQ(winFlight().winStep, 0u) << "no time has passed on the table's clock";
    now += 17;
    frame();
    // One step is 1000/60 ≈ 16.67 ms, and 17 ms covers exactly one.
    EXPECT_EQ(winFlight().winStep, 1u) << "17 ms: the first step of 1/60 s";
    ASSERT_EQ(flyingCards.size(), 52u);
    EXPECT_TRUE(flyingCards[0].launched) << "the first king has taken off";
    EXPECT_FALSE(flyingCards[1].launched) << "the second waits for step 11";
    now += 100;
    frame();
    // 117 / 16.67 ≈ 7.02, so seven whole steps have run and the part left over waits.
    EXPECT_EQ(winFlight().winStep, 7u) << "117 ms in all";
}

TEST_F(Frame, AHiddenWindowDrawsNothingAndItsFlightWaits) {
    clearTable();
    ASSERT_NO_FATAL_FAILURE(winByTheLastTwoSends());
    EXPECT_TRUE(frameDraws());

    SDL_HideWindow(window);
    const Uint32 step = winFlight().winStep;
    EXPECT_FALSE(frameDraws()) << "hidden, a running flight draws nothing";
    // Forty real milliseconds would be two steps or more at 60 steps a second if the flight kept
    // going while hidden.
    SDL_Delay(40);
    EXPECT_FALSE(frameDraws());
    EXPECT_EQ(winFlight().winStep, step) << "the flight waits";
    // Events are still taken from the queue while hidden; F2 deals a new game, which ends the won
    // table.
    pushKey(SDLK_F2);
    EXPECT_FALSE(frameDraws()) << "input is still taken, but not drawn";
    EXPECT_FALSE(game.won()) << "F2 dealt anew";

    SDL_ShowWindow(window);
    EXPECT_TRUE(frameDraws()) << "shown again, it draws at once";
}

TEST_F(Frame, FocusLossDropsTheDragAndTheSelection) {
    int column = 12;
    int top = static_cast<int>(game.state.piles[column].size()) - 1;
    // Presses on the top card of column 12, then moves 30 and 40 pixels with the left button held,
    // which turns the selection into a drag.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cardX(column), cardY(column, top));
    pushMotion(cardX(column) + 30, cardY(column, top) + 40, SDL_BUTTON_LMASK);
    frame();
    ASSERT_EQ(selected, column);
    ASSERT_TRUE(dragging);
    sol::State held = game.state;
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    EXPECT_TRUE(dragging) << "other window events leave the drag alone";
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_FALSE(dragging);
    EXPECT_EQ(selected, -1);
    // Losing focus drops the drag without putting the held cards anywhere.
    EXPECT_EQ(game.state, held);
    // The release that follows elsewhere moves nothing.
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cardX(6), cardY(6, 0));
    frame();
    EXPECT_EQ(game.state, held);
}

TEST_F(Frame, RightButtonSendsToAFoundationWithItsBookkeeping) {
    struct Case {
        const char* name;
        int x, y;
        bool moves;
    } cases[] = {
        {"on the stock", cardX(0), 100, false},     {"on empty table", 700, 500, false},
        {"on the top bar", 100, 10, false},         {"on an empty foundation", cardX(3), 100, false},
        {"on an ace", cardX(6), cardY(6, 0), true}, {"on a card no foundation takes", cardX(7), cardY(7, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTable();
        // One face-down card on the stock makes a draw show as the stock emptying; the ace sits on
        // pile 6, and pile 7's three has no two on any foundation under it.
        game.state.piles[0] = {faceDown(0, 5)};
        game.state.piles[6] = {faceUp(1, 1)};
        game.state.piles[7] = {faceUp(1, 3)};
        // A recorded action whose bookkeeping is still due shows whether
        // changed() ran: with the move, and only then.
        game.state.started = true;
        pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, c.x, c.y);
        frame();
        EXPECT_EQ(clockMarks().startTicks != 0, c.moves);
        EXPECT_EQ(game.state.piles[2].size(), c.moves ? 1u : 0u);
        EXPECT_EQ(game.state.piles[0].size(), 1u) << "the right button never draws";
        // Whether or not a card moves, the right button never leaves a selection behind.
        EXPECT_EQ(selected, -1);
    }
    // Only the press acts: the release and the middle button do nothing.
    clearTable();
    game.state.piles[6] = {faceUp(1, 1)};
    // A right release, a middle double press and a middle release, all on the ace: none may send
    // it or record a press, so downX stays at 0.
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, cardX(6), cardY(6, 0));
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, cardX(6), cardY(6, 0), 2);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, cardX(6), cardY(6, 0));
    frame();
    EXPECT_TRUE(game.state.piles[2].empty());
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(pointerPlaces().downX, 0);
}

// A card the right button sends home, or covers on its foundation, is no
// longer there to be picked up: its selection and drag end with it.
TEST_F(Frame, RightButtonDropsASelectionItTakesAway) {
    struct Case {
        const char* name;
        int selectPile, rightPile;
        bool dropped;
    } cases[] = {
        {"the selected ace itself", 6, 6, true},
        {"a two onto the selected ace on its foundation", 2, 7, true},
        {"an ace from another column", 8, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTable();
        // Pile 2, a foundation, holds one ace; pile 7 holds the two of that suit, and pile 8 holds
        // an unrelated card.
        game.state.piles[2] = {faceUp(0, 1)};
        game.state.piles[6] = {faceUp(1, 1)};
        game.state.piles[7] = {faceUp(0, 2)};
        game.state.piles[8] = {faceUp(1, 12)};
        // Piles up to 5 lie in the top row, where cardY does not give the card's place, so those
        // cards are pressed 10 pixels below the top of the row instead.
        const int y = c.selectPile <= 5 ? py(2, 0) + 10 : cardY(c.selectPile, 0);
        pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cardX(c.selectPile), y);
        // A 5-pixel move with the left button held turns the selection into a drag.
        pushMotion(cardX(c.selectPile) + 5, y, SDL_BUTTON_LMASK);
        frame();
        ASSERT_EQ(selected, c.selectPile);
        ASSERT_TRUE(dragging);
        pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, cardX(c.rightPile), cardY(c.rightPile, 0));
        frame();
        // The left press and the drag record nothing, so the one history entry is the right-button
        // send.
        EXPECT_EQ(game.history.size(), 1u) << "the right button sent a card";
        EXPECT_EQ(selected, c.dropped ? -1 : c.selectPile);
        EXPECT_EQ(dragging, !c.dropped);
        // Ends the drag the last case keeps, before the next case clears the table.
        cancelDrag();
    }
}

TEST_F(Frame, LeftButtonSelectsDragsAndDoubleClicks) {
    clearTable();
    game.state.piles[6] = {faceUp(1, 1)};
    game.state.piles[7] = {faceUp(0, 13)};
    game.state.piles[8] = {faceUp(1, 12)};
    // A press with a click count of 2 sends the ace home to pile 2.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cardX(6), cardY(6, 0), 2);
    frame();
    EXPECT_EQ(game.state.piles[2].size(), 1u) << "double-click sends the ace";

    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cardX(8), cardY(8, 0));
    // The press selects the card, but motion with no buttons held, or with only the right one,
    // never starts a drag.
    pushMotion(cardX(8) + 1, cardY(8, 0), 0);
    frame();
    EXPECT_EQ(selected, 8);
    EXPECT_FALSE(dragging) << "motion without the left button does not drag";
    pushMotion(cardX(8) + 1, cardY(8, 0), SDL_BUTTON_RMASK);
    frame();
    EXPECT_FALSE(dragging);
    pushMotion(cardX(8) + 1, cardY(8, 0), SDL_BUTTON_LMASK);
    frame();
    EXPECT_TRUE(dragging);
    EXPECT_EQ(pointerPlaces().mx, cardX(8) + 1);
    // Released 30 pixels into the king in pile 7, which takes the queen; the drop ends the drag
    // and the selection.
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cardX(7), cardY(7, 0) + 30);
    frame();
    EXPECT_FALSE(dragging);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(game.state.piles[7].size(), 2u) << "queen of hearts on the king of spades";
}

TEST_F(Frame, FingersAreScaledToTheTableAndTruncated) {
    struct Case {
        float x, y;
        int tx, ty;
    } cases[] = {
        {0.5f, 0.5f, 380, 325}, {0.9999f, 0.9999f, 759, 649}, {0.0f, 0.0f, 0, 0},
        {0.1f, 0.1f, 76, 65},   {0.4999f, 0.0999f, 379, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        pushFinger(SDL_FINGERDOWN, c.x, c.y);
        frame();
        EXPECT_EQ(pointerPlaces().downX, c.tx);
        EXPECT_EQ(pointerPlaces().downY, c.ty);
        // A motion to a quarter of the screen between cases gives 190 and 162.5, truncated to 162,
        // so each case's own motion must really move the pointer.
        pushFinger(SDL_FINGERMOTION, 0.25f, 0.25f);
        frame();
        EXPECT_EQ(pointerPlaces().mx, 190);
        EXPECT_EQ(pointerPlaces().my, 162);
        pushFinger(SDL_FINGERMOTION, c.x, c.y);
        frame();
        EXPECT_EQ(pointerPlaces().mx, c.tx);
        EXPECT_EQ(pointerPlaces().my, c.ty);
        // Lifting the finger means the next case starts with no finger down.
        pushFinger(SDL_FINGERUP, c.x, c.y);
        frame();
    }
}

TEST_F(Frame, AFingerAtNoNumberIsIgnored) {
    clearTable();
    game.state.piles[6] = {faceUp(1, 1)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
        // Each event has one coordinate that is not a number and the other one in range, for down,
        // motion and up alike.
        pushFinger(type, nan, 0.5f);
        pushFinger(type, 0.5f, nan);
    }
    frame();
    // Neither a press nor a motion was recorded from any of them.
    EXPECT_EQ(pointerPlaces().downX, 0);
    EXPECT_EQ(pointerPlaces().mx, 0);
    EXPECT_FALSE(menu) << "not taken for a press on the top bar";
    EXPECT_FALSE(help);
    EXPECT_EQ(selected, -1);
}

TEST_F(Frame, FingerGestures) {
    clearTable();
    game.state.piles[6] = {faceUp(1, 1)};
    game.state.piles[7] = {faceUp(0, 13)};
    game.state.piles[8] = {faceUp(1, 12)};
    // Half a pixel in, so scaling back by 760 and 650 and truncating lands on cardX(6) and
    // cardY(6, 0) themselves.
    float ax = (cardX(6) + 0.5f) / 760.0f, ay = (cardY(6, 0) + 0.5f) / 650.0f;
    pushFinger(SDL_FINGERDOWN, ax, ay);
    pushFinger(SDL_FINGERUP, ax, ay);
    // Down, up, down on the same spot in one frame: the second touch only selects the ace and does
    // not send it home.
    pushFinger(SDL_FINGERDOWN, ax, ay);
    frame();
    EXPECT_TRUE(game.state.piles[2].empty()) << "a finger never double-clicks";
    EXPECT_EQ(selected, 6);
    pushFinger(SDL_FINGERUP, ax, ay);
    frame();

    float qx = (cardX(8) + 0.5f) / 760.0f, qy = (cardY(8, 0) + 0.5f) / 650.0f;
    pushFinger(SDL_FINGERDOWN, qx, qy);
    // A finger motion drags with no button mask; 0.5 scales to 380 and 325.
    pushFinger(SDL_FINGERMOTION, 0.5f, 0.5f);
    frame();
    EXPECT_TRUE(dragging) << "every finger motion counts as held";
    EXPECT_EQ(pointerPlaces().mx, 380);
    EXPECT_EQ(pointerPlaces().my, 325);
    // Lifted over the king in pile 7, 60 pixels below its top edge, so the queen lands on it.
    pushFinger(SDL_FINGERUP, (cardX(7) + 0.5f) / 760.0f, (cardY(7, 0) + 60.5f) / 650.0f);
    frame();
    EXPECT_FALSE(dragging);
    EXPECT_EQ(game.state.piles[7].size(), 2u);
}

TEST_F(Frame, MouseEventsMadeFromTouchAreIgnored) {
    clearTable();
    game.state.piles[6] = {faceUp(1, 1)};
    game.state.piles[8] = {faceUp(1, 12)};
    // Every event here carries SDL_TOUCH_MOUSEID, the id SDL gives mouse events it makes from
    // touch.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cardX(8), cardY(8, 0), 1, SDL_TOUCH_MOUSEID);
    pushMotion(cardX(8) + 20, cardY(8, 0), SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, cardX(6), cardY(6, 0), 1, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(frameDraws()) << "ignored events still draw";
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(pointerPlaces().mx, 0);
    EXPECT_TRUE(game.state.piles[2].empty());

    // A real selection is not dropped by a touch-made release.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cardX(8), cardY(8, 0));
    pushMotion(cardX(8) + 20, cardY(8, 0), SDL_BUTTON_LMASK);
    // Only the release comes from touch, so the real press and drag survive it.
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 700, 500, 1, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(dragging);
    EXPECT_EQ(selected, 8);
}

TEST_F(Frame, QuitAndAKeyInTheSameQueue) {
    // The quit is queued ahead of F1, and F1 is still handled in the same frame.
    push(event(SDL_QUIT));
    pushKey(SDLK_F1);
    frame();
    EXPECT_FALSE(running);
    EXPECT_TRUE(help) << "the queue is drained after a quit";
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    // Restores the loop flag for the tests that follow.
    running = true;
}

}  // namespace

// Drag frames one after the other: only a long run of them far quicker than
// the display refreshes shows that presents do not wait.
TEST(PresentPacingTest, TellsPresentsThatDoNotWaitFromALongRunOfQuickFrames) {
    struct Case {
        const char* what;
        bool vsync;
        std::vector<double> intervals;  // ms, at 60 Hz: 3/4 of a period is 12.5 ms
        bool waits;
    };
    // Runs of 1 ms intervals: eight in a row mark presents as not waiting, while seven followed by
    // a 16.7 ms wait do not, and neither do further runs of seven after that wait.
    const std::vector<double> eightQuick(8, 1.0);
    std::vector<double> sevenQuickThenSlow(7, 1.0);
    sevenQuickThenSlow.push_back(16.7);
    std::vector<double> interrupted = sevenQuickThenSlow;
    interrupted.insert(interrupted.end(), 7, 2.0);
    std::vector<double> brokenThenSlow = eightQuick;
    // Eight quick frames come first, so the twenty slow ones after them cannot undo the finding.
    brokenThenSlow.insert(brokenThenSlow.end(), 20, 16.7);
    const Case cases[] = {
        {"no vsync asked for", false, {}, false},
        {"vsync, nothing seen yet", true, {}, true},
        {"vsync that waits", true, std::vector<double>(50, 16.7), true},
        {"a few frames queued ahead", true, sevenQuickThenSlow, true},
        {"quick runs broken by a wait", true, interrupted, true},
        {"eight quick frames in a row", true, eightQuick, false},
        {"once seen, for good", true, brokenThenSlow, false},
        {"frames at a mouse's 100 Hz", true, std::vector<double>(20, 10.0), false},
        {"3/4 of a period is not quick", true, std::vector<double>(20, 12.5), true},
    };
    for (const Case& c : cases) {
        // A fresh pacing object for each case, so no case sees intervals from another.
        PresentPacing pacing;
        pacing.vsync = c.vsync;
        for (double ms : c.intervals) pacing.backToBack(ms);
        EXPECT_EQ(c.waits, pacing.presentsWait()) << c.what;
    }
    PresentPacing fast;
    fast.vsync = true;
    // At 240 Hz a refresh is about 4.17 ms and three quarters of it about 3.13 ms, so 4.1 ms
    // frames are not quick and presents still count as waiting.
    fast.refreshMs = 1000.0 / 240;
    for (int i = 0; i < 20; ++i) fast.backToBack(4.1);
    EXPECT_TRUE(fast.presentsWait()) << "a 240 Hz display paces frames 4.2 ms apart";
    for (int i = 0; i < 20; ++i) fast.backToBack(8.0);
    EXPECT_TRUE(fast.presentsWait()) << "and a mouse's 125 Hz slower still";
}

// Where presents wait they pace the drag alone; where they do not, a drag
// frame is followed by the rest of a display refresh, and by nothing when it
// took a refresh or more, whatever its CPU.
TEST(PresentPacingTest, PausesADragFrameForTheRestOfARefreshWherePresentsDoNotWait) {
    struct Case {
        const char* what;
        bool presentsWait;
        double frameMs;
        double pauseMs;
    };
    const Case cases[] = {
        {"a cheap frame waits out the refresh", false, 2.0, 14.0},
        {"where presents wait, no pause", true, 2.0, 0.0},
        {"a costly frame where presents wait", true, 40.0, 0.0},
        {"a frame of a whole refresh", false, 16.0, 0.0},
        {"a frame longer than the refresh goes on at once", false, 35.0, 0.0},
    };
    for (const Case& c : cases) {
        PresentPacing pacing;
        pacing.vsync = c.presentsWait;
        // With a 16 ms refresh, a 2 ms frame is followed by the 14 ms left; a frame of 16 ms or
        // more gets no pause.
        pacing.refreshMs = 16.0;
        EXPECT_DOUBLE_EQ(c.pauseMs, pacing.dragPauseMs(c.frameMs)) << c.what;
    }
}
