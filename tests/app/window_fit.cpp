// Window fitting: the arithmetic as a table of cases, then the real calls on
// SDL's offscreen driver (no X11, so no aspect hint) and the bad inputs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <cstdlib>

#include "interaction/Actions.h"
#include "shell/Startup.h"
#include "support/Headless.h"
#include "window/Window.h"
#include "window/WindowFit.h"
#include "window/WindowModel.h"
#include "window/WindowTesting.h"

#include <SDL_syswm.h>  // last: it brings in Xlib's macros

namespace {

// One row of the size table: the window's current size (w, h), whether it is maximised, the size
// last fitted, the frame's borders and a usable area, then the size expected back. The usable area
// is used only when hasUsable is set. The rows expect a change of width alone to set the height
// from it: 1000 gives 650 * 1000 / 760 = 855.26, so 855. A change of height alone sets the width.
// When both change, the smaller of the two fits comes back: 1000 x 700 gives 818 x 700.
struct SizeCase {
    const char* what;
    int w, h;
    bool maximized;
    int lastWidth, lastHeight;
    WindowBorders borders;
    bool hasUsable;
    SDL_Rect usable;
    int wantWidth, wantHeight;
};

const WindowBorders noBorders{0, 0, 0, 0};
// The first field is the top border, as the settling test reads titleBar.top; 28 is the height of
// a title bar above the client area.
const WindowBorders titleBar{28, 0, 0, 0};
const SDL_Rect laptop{0, 0, 1366, 740};

TEST(WindowFitSize, Table) {
    // In the maximised rows the edge that moved does not matter. With no usable area the last
    // fitted 760 x 650 comes back; with one, the largest fit inside it comes back (832 x 712),
    // even before the maximised size has arrived. Rows with an empty area, or borders larger than
    // the area, expect 1 x 1, the least size when no minimum is passed.
    const SizeCase cases[] = {
        {"right edge to 1000", 1000, 650, false, 760, 650, noBorders, false, {}, 1000, 855},
        {"bottom edge to 700", 760, 700, false, 760, 650, noBorders, false, {}, 818, 700},
        {"corner to 1000 x 700", 1000, 700, false, 760, 650, noBorders, false, {}, 818, 700},
        {"narrowing follows too", 380, 650, false, 760, 650, noBorders, false, {}, 380, 325},
        {"unchanged but off-shape", 819, 700, false, 819, 700, noBorders, false, {}, 818, 700},
        {"maximised ignores which edge", 1366, 650, true, 760, 650, noBorders, false, {}, 760, 650},
        {"no usable area, no limit", 3000, 650, false, 760, 650, noBorders, false, {}, 3000, 2566},
        {"widened into the title-bar limit", 1000, 650, false, 760, 650, titleBar, true, laptop, 832, 712},
        {"maximised to the largest fit", 1366, 712, true, 760, 650, titleBar, true, laptop, 832, 712},
        {"maximised, the new size not yet sent", 760, 650, true, 760, 650, titleBar, true, laptop, 832, 712},
        {"larger than the usable area", 2000, 1710, false, 2000, 1710, titleBar, true, laptop, 832, 712},
        {"side borders count", 2000, 650, false, 760, 650, WindowBorders{0, 300, 0, 306}, true, laptop, 760, 650},
        {"fits: not limited", 800, 650, false, 760, 650, titleBar, true, laptop, 800, 684},
        // Halves round away from zero: 650 * 266 / 760 = 227.5 exactly, which
        // doubles via the scale 266 / 760 see as 227.4999...
        {"half rounds up", 266, 650, false, 760, 650, noBorders, false, {}, 266, 228},
        {"half rounds up at a scale", 266, 1000, false, 760, 650, noBorders, false, {}, 266, 228},
        // The limit is floored exactly: 701 / 650 * 650 is 700.999... in doubles.
        {"floor of an exact limit", 1000, 650, false, 760, 650, titleBar, true, SDL_Rect{0, 0, 2000, 729}, 819, 701},
        {"one unit", 1, 1, false, 760, 650, noBorders, false, {}, 1, 1},
        {"sliver of height", 5000, 1, false, 760, 650, noBorders, false, {}, 1, 1},
        {"width change to 1 keeps height >= 1", 1, 650, false, 760, 650, noBorders, false, {}, 1, 1},
        {"height beyond int range clamps", 760, INT_MAX, false, 760, 650, noBorders, false, {}, INT_MAX, INT_MAX},
        {"empty usable area", 760, 650, false, 760, 650, noBorders, true, SDL_Rect{0, 0, 0, 0}, 1, 1},
        {"borders wider than the area", 760, 650, false, 760, 650, WindowBorders{900, 900, 900, 900}, true, laptop, 1,
         1},
    };
    for (const SizeCase& c : cases) {
        // A row without an area passes nullptr, so the function sees no area at all; the "empty
        // usable area" row is the contrast, a zero-sized rect.
        const SDL_Point got = windowFitSize(c.w, c.h, c.maximized, c.lastWidth, c.lastHeight, c.borders,
                                            c.hasUsable ? &c.usable : nullptr);
        // Streaming c.what names the failing row, since every row runs in one test.
        EXPECT_EQ(got.x, c.wantWidth) << c.what;
        EXPECT_EQ(got.y, c.wantHeight) << c.what;
    }
}

// One row of the position table: the current client position, the fitted size, the maximised flag,
// the borders and the usable area, then the position expected.
struct PlaceCase {
    const char* what;
    int x, y;
    SDL_Point size;
    bool maximized;
    WindowBorders borders;
    SDL_Rect usable;
    int wantX, wantY;
};

TEST(WindowFitPosition, Table) {
    // Positions are those of the client area, as SDL reports and sets them:
    // the title bar above it must stay inside the usable area too.
    const PlaceCase cases[] = {
        {"pushed down under the title bar", 300, 50, {832, 712}, false, titleBar, laptop, 300, 28},
        {"title bar kept on the screen", 300, 5, {760, 650}, false, titleBar, laptop, 300, 28},
        {"maximised is centred", 0, 28, {832, 712}, true, titleBar, laptop, 267, 28},
        {"inside stays put", 100, 40, {760, 650}, false, titleBar, laptop, 100, 40},
        {"off left and bottom", -100, 600, {760, 650}, false, titleBar, laptop, 0, 90},
        {"off right with side borders", 1000, 10, {760, 650}, false, WindowBorders{0, 1, 0, 1}, laptop, 605, 10},
        {"all four borders, centred",
         0,
         0,
         {868, 742},
         true,
         WindowBorders{20, 1, 5, 1},
         SDL_Rect{0, 0, 1366, 768},
         249,
         20},
        {"below a top panel", 100, 0, {760, 650}, false, noBorders, SDL_Rect{0, 30, 1366, 710}, 100, 30},
        {"second monitor", 0, 0, {760, 650}, false, noBorders, SDL_Rect{1366, 0, 1920, 1050}, 1366, 0},
        {"too large pins to the top left",
         500,
         500,
         {2000, 2000},
         false,
         titleBar,
         SDL_Rect{10, 20, 1366, 740},
         10,
         48},
        {"odd centring truncates", 0, 0, {831, 711}, true, titleBar, SDL_Rect{10, 0, 1366, 740}, 277, 28},
    };
    for (const PlaceCase& c : cases) {
        // Worked rows: y 50 + 712 = 762 is past 740, so y becomes 740 - 712 = 28. For the "off
        // right" row, 1366 - 760 - 1 = 605 keeps the one-unit right border inside. Maximised rows
        // centre, (1366 - 832) / 2 = 267, and an odd remainder truncates: 10 + (1366 - 831) / 2 =
        // 277. A window larger than the area pins to its left edge, just under the title bar: 20 +
        // 28 = 48.
        const SDL_Point got = windowFitPosition(c.x, c.y, c.size, c.maximized, c.borders, c.usable);
        EXPECT_EQ(got.x, c.wantX) << c.what;
        EXPECT_EQ(got.y, c.wantY) << c.what;
    }
}

// Whatever room the desktop leaves, the window is fitted to half the table
// at least; a screen smaller than that gets the largest table it holds.
TEST(WindowFitSize, NeverBelowAPlayableSize) {
    const SDL_Rect large{0, 0, 1366, 768};
    const SDL_Rect small{0, 0, 320, 240};
    // Half the 760 x 650 table is 380 x 325, which a 1366 x 768 area holds.
    const SDL_Point half = playableMinimum(&large);
    EXPECT_EQ(half.x, 380);
    EXPECT_EQ(half.y, 325);
    // A 240-high area cannot hold 325, so the minimum is the largest table shape at that height:
    // 240 * 760 / 650 = 280.6, floored to 280.
    const SDL_Point tiny = playableMinimum(&small);
    EXPECT_EQ(tiny.x, 280);
    EXPECT_EQ(tiny.y, 240);
    // With no area known, half the table is the minimum.
    const SDL_Point unknown = playableMinimum(nullptr);
    EXPECT_EQ(unknown.x, 380);
    EXPECT_EQ(unknown.y, 325);

    // Each row passes its minimum as windowFitSize's last argument. A drag to 1 x 1, a 1 x 1 area
    // or a 100000 frame all come back as that minimum, not the 1 x 1 of the first table. In the
    // 600 x 560 row the height limit of 560 - 28 = 532 is not reached, since 600 * 650 / 760 =
    // 513.2 gives 513.
    const struct {
        const char* what;
        int w, h;
        WindowBorders borders;
        SDL_Rect usable;
        SDL_Point minimum;
        SDL_Point want;
    } cases[] = {
        {"dragged to one unit", 1, 1, noBorders, laptop, half, {380, 325}},
        {"a 1 x 1 area", 760, 650, noBorders, SDL_Rect{0, 0, 1, 1}, half, {380, 325}},
        {"a frame of 100000", 760, 650, WindowBorders{100000, 100000, 0, 0}, laptop, half, {380, 325}},
        {"above the least size: the area's fit", 1000, 855, titleBar, SDL_Rect{0, 0, 600, 560}, half, {600, 513}},
        {"a screen smaller than half the table", 760, 650, noBorders, small, tiny, {280, 240}},
    };
    for (const auto& c : cases) {
        const SDL_Point got = windowFitSize(c.w, c.h, false, 760, 650, c.borders, &c.usable, c.minimum);
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
    }
}

// The desktop's resolution for text sets the start size from 120 dpi up,
// a quarter larger, to the nearest unit; below it points are pixels.
TEST(WindowStartSize, FollowsTheDesktopsScaleFromAQuarterUp) {
    // Below 120 dpi the size is unscaled, 0 included. From 120 it scales by dpi / 96: 120 gives
    // 1.25, so 760 * 1.25 = 950 and 650 * 1.25 = 812.5, rounded to 813.
    const struct {
        int dpi;
        SDL_Point want;
    } cases[] = {
        {0, {760, 650}},    {96, {760, 650}},    {119, {760, 650}},   {120, {950, 813}},
        {144, {1140, 975}}, {192, {1520, 1300}}, {288, {2280, 1950}},
    };
    for (const auto& c : cases) {
        const SDL_Point got = startSizeAtDpi({760, 650}, c.dpi);
        EXPECT_EQ(got.x, c.want.x) << c.dpi << " dpi";
        EXPECT_EQ(got.y, c.want.y) << c.dpi << " dpi";
    }
    // A width that would overflow when doubled clamps to INT_MAX, while the height still scales on
    // its own, from 1 to 2.
    const SDL_Point huge = startSizeAtDpi({INT_MAX, 1}, 192);
    EXPECT_EQ(huge.x, INT_MAX);
    EXPECT_EQ(huge.y, 2);
}

// The fitting that a resize triggers comes back as a new resize; the chain
// must settle on a table-shaped size within a few rounds.
TEST(WindowFitSize, RepeatedFittingSettles) {
    // Widths from 200 to 2400 in steps of 37 cover drags below, inside and past the laptop area's
    // limit.
    for (int w = 200; w <= 2400; w += 37) {
        int lastWidth = 760, lastHeight = 650, width = w, height = 650;
        int rounds = 0;
        for (;;) {
            // Each result is fed back both as the new size and as the last fitted size, as the
            // resize that fitting causes would report it.
            const SDL_Point next = windowFitSize(width, height, false, lastWidth, lastHeight, titleBar, &laptop);
            lastWidth = next.x;
            lastHeight = next.y;
            // A fixed point, where fitting returns the size it was given, ends the chain.
            if (next.x == width && next.y == height) break;
            width = next.x;
            height = next.y;
            // At most three changes are allowed before the fixed point is reached.
            ASSERT_LT(++rounds, 4) << "widened to " << w;
        }
        // The settled size must fit the area with the title bar above it. The shape check after
        // this allows half a unit of rounding on each axis, 380 + 325 = 705; for example, 800 x
        // 684 is off by 520000 - 519840 = 160.
        EXPECT_LE(width, laptop.w) << w;
        EXPECT_LE(height + titleBar.top, laptop.h) << w;
        // Table-shaped: the width is the height scaled up, to the nearest unit.
        EXPECT_LE(std::abs(width * 650 - height * 760), 760 / 2 + 650 / 2) << w;
    }
}

// The situation and step from the desktop's facts and what the window
// remembers, without a window system.
TEST(WindowModel, SituationAndStep) {
    // full is SDL's desktop full-screen flag, the one the offscreen tests check after
    // toggleFullscreen. Rows add it to say the window is full screen by SDL's account.
    const Uint32 shown = SDL_WINDOW_SHOWN, full = SDL_WINDOW_FULLSCREEN_DESKTOP;
    DesktopFacts plain;
    plain.flags = shown;
    plain.size = {760, 650};
    WindowMemory seen;
    seen.everShown = true;
    // facts and memory copy the plain windowed facts or the shown memory and apply one change, so
    // each row spells out only how it differs.
    const auto facts = [&](auto change) {
        DesktopFacts f = plain;
        change(f);
        return f;
    };
    const auto memory = [&](auto change) {
        WindowMemory m = seen;
        change(m);
        return m;
    };
    // Rows that share facts are told apart by memory. With full set and the manager told,
    // remembering managerFullscreen turns OwnFullscreen / Keep into Windowed /
    // LeaveOutsideFullscreen. A hidden window never shown is still fitted. A kept size equal to
    // the current 760 x 650 means DesktopSized, while a different kept size is fitted.
    const struct {
        const char* what;
        DesktopFacts facts;
        WindowMemory memory;
        Situation situation;
        Step step;
    } cases[] = {
        {"windowed", plain, seen, Situation::Windowed, Step::Fit},
        {"minimised", facts([&](DesktopFacts& f) { f.flags |= SDL_WINDOW_MINIMIZED; }), seen, Situation::Hidden,
         Step::Hide},
        {"hidden by the manager", facts([](DesktopFacts& f) {
             f.manager = {true, false, false, true};
         }),
         seen, Situation::Hidden, Step::Hide},
        {"unmapped after it was shown", facts([](DesktopFacts& f) { f.flags = SDL_WINDOW_HIDDEN; }), seen,
         Situation::Hidden, Step::Hide},
        {"not yet shown at the start", facts([](DesktopFacts& f) { f.flags = SDL_WINDOW_HIDDEN; }),
         memory([](WindowMemory& m) { m.everShown = false; }), Situation::Windowed, Step::Fit},
        {"the manager made it full screen", facts([](DesktopFacts& f) {
             f.manager = {true, true, false, false};
         }),
         seen, Situation::DesktopSized, Step::EnterOutsideFullscreen},
        {"F11, the manager following", facts([&](DesktopFacts& f) {
             f.flags |= full;
             f.manager = {true, true, false, false};
         }),
         seen, Situation::OwnFullscreen, Step::Keep},
        {"F11, the manager not yet following", facts([&](DesktopFacts& f) {
             f.flags |= full;
             f.manager.told = true;
         }),
         seen, Situation::OwnFullscreen, Step::Keep},
        {"the manager left full screen", facts([&](DesktopFacts& f) {
             f.flags |= full;
             f.manager.told = true;
         }),
         memory([](WindowMemory& m) { m.managerFullscreen = true; }), Situation::Windowed,
         Step::LeaveOutsideFullscreen},
        {"the compositor made it full screen", facts([&](DesktopFacts& f) { f.flags |= full; }), seen,
         Situation::DesktopSized, Step::EnterOutsideFullscreen},
        {"the compositor left full screen", plain, memory([](WindowMemory& m) { m.sdlFullscreen = true; }),
         Situation::Windowed, Step::LeaveOutsideFullscreen},
        {"F11 under a compositor", facts([&](DesktopFacts& f) { f.flags |= full; }),
         memory([](WindowMemory& m) { m.sdlFullscreen = true; }), Situation::OwnFullscreen, Step::Keep},
        {"the screen's size, full screen from outside", facts([](DesktopFacts& f) { f.coversScreen = true; }),
         memory([](WindowMemory& m) { m.outsideFullscreen = true; }), Situation::DesktopSized, Step::Keep},
        {"maximised by a compositor", facts([](DesktopFacts& f) {
             f.compositor = true;
             f.flags |= SDL_WINDOW_MAXIMIZED;
         }),
         seen, Situation::DesktopSized, Step::StandDesktopSize},
        {"minimised under a compositor while maximised", facts([](DesktopFacts& f) {
             f.compositor = true;
             f.flags |= SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
         }),
         seen, Situation::Hidden, Step::Hide},
        {"maximised on X11: the fitting answers it", facts([](DesktopFacts& f) {
             f.manager = {true, false, true};
         }),
         seen, Situation::Windowed, Step::Fit},
        {"in the tile the desktop keeps", plain, memory([](WindowMemory& m) {
             m.keptSize = {760, 650};
         }),
         Situation::DesktopSized, Step::StandDesktopSize},
        {"out of the tile kept before", plain, memory([](WindowMemory& m) {
             m.keptSize = {1020, 741};
         }),
         Situation::Windowed, Step::Fit},
    };
    for (const auto& c : cases) {
        const Decision d = decideWindow(c.facts, c.memory);
        // The enums are compared as int so a failure prints their values.
        EXPECT_EQ(static_cast<int>(d.situation), static_cast<int>(c.situation)) << c.what;
        EXPECT_EQ(static_cast<int>(d.step), static_cast<int>(c.step)) << c.what;
    }
}

// The fixture shares the program's one window across the suite. SDL starts once on the offscreen
// driver, and SetUp puts the window back to 760 x 650 at 132, 59 before each test.
class WindowOffscreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This is set before startHeadless so SDL's video starts on that driver; an overwrite of 1
        // replaces any driver already named in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(startHeadless()) << SDL_GetError();
    }
    static void TearDownTestSuite() { shutDown(); }

    void SetUp() override {
        // A test that ends full screen must not leave the next one starting there.
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, 760, 650);
        SDL_SetWindowPosition(window, 132, 59);
        // The last fitted size must match the size just set, or a test's first fit would compare
        // against a size left by the previous test.
        setFittedSize(760, 650);
        // Every expected number below rests on the offscreen driver's 1024 x 768 usable area, so a
        // different display fails here rather than in the tests.
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        ASSERT_EQ(usable.w, 1024);  // the offscreen driver's one display
        ASSERT_EQ(usable.h, 768);
    }

    // Returns the client area's position and size together, as the position table treats them.
    static SDL_Rect bounds() {
        SDL_Rect r;
        SDL_GetWindowPosition(window, &r.x, &r.y);
        SDL_GetWindowSize(window, &r.w, &r.h);
        return r;
    }

    SDL_Rect usable{};
};

TEST_F(WindowOffscreen, NoWindowManagerInfoSoNoHintButFittingWorks) {
    SDL_SysWMinfo info;
    SDL_zero(info);
    SDL_VERSION(&info.version);
    // The window is not an X11 one here, so setWindowAspectHint runs without a window manager to
    // hint; the rest of the test shows that fitting still works after it.
    EXPECT_FALSE(SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11);
    setWindowAspectHint();

    SDL_SetWindowSize(window, 800, 650);
    fitWindowToField();
    SDL_Rect r = bounds();
    EXPECT_EQ(r.w, 800);
    // 650 * 800 / 760 = 684.2, so 684, and fittedWidth and fittedHeight record it.
    EXPECT_EQ(r.h, 684);
    EXPECT_EQ(r.x, 132);
    EXPECT_EQ(r.y, 59);  // 59 + 684 < 768: still inside
    EXPECT_EQ(windowFitting().fittedWidth, 800);
    EXPECT_EQ(windowFitting().fittedHeight, 684);

    // Widened past the 1024 x 768 display: limited to it and pulled inside.
    SDL_SetWindowSize(window, 1000, 684);
    // A width of 1000 would give a height of 855, past 768, so the height is limited to 768 and
    // the width to 768 * 760 / 650 = 897.98, floored to 897. The position then moves to 1024 - 897
    // = 127 and 768 - 768 = 0. Because 768 fills the display, no top border is counted here.
    fitWindowToField();
    r = bounds();
    EXPECT_EQ(r.w, 897);
    EXPECT_EQ(r.h, 768);
    EXPECT_EQ(r.x, 127);
    EXPECT_EQ(r.y, 0);
}

TEST_F(WindowOffscreen, MovedOffTheAreaComesBack) {
    // The size is still the fitted one, so only the position moves: x from -300 to 0, and y to 768
    // - 650 = 118.
    SDL_SetWindowPosition(window, -300, 500);
    fitWindowToField();
    const SDL_Rect r = bounds();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 768 - 650);
    EXPECT_EQ(r.w, 760);
    EXPECT_EQ(r.h, 650);
}

TEST_F(WindowOffscreen, FullScreenTwiceRestoresPlaceAndSize) {
    SDL_SetWindowSize(window, 700, 650);
    // A width of 700 gives 650 * 700 / 760 = 598.7, so 599.
    fitWindowToField();
    SDL_SetWindowPosition(window, 40, 30);
    const SDL_Rect before = bounds();
    ASSERT_EQ(before.w, 700);
    ASSERT_EQ(before.h, 599);
    // A selection that each toggle is expected to reset to -1.
    selected = 8;

    toggleFullscreen();
    EXPECT_EQ(selected, -1);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // windowedBounds holds the windowed place and size taken on entering full screen.
    const SDL_Rect stored = windowFitting().windowedBounds;
    EXPECT_EQ(stored.x, 40);
    EXPECT_EQ(stored.y, 30);
    EXPECT_EQ(stored.w, 700);
    EXPECT_EQ(stored.h, 599);

    // A full-screen window is never fitted, whatever its size.
    const SDL_Rect full = bounds();
    fitWindowToField();
    const SDL_Rect stillFull = bounds();
    EXPECT_EQ(stillFull.w, full.w);
    EXPECT_EQ(stillFull.h, full.h);
    // The fitted size stays at the last windowed fit while full screen.
    EXPECT_EQ(windowFitting().fittedWidth, 700);
    EXPECT_EQ(windowFitting().fittedHeight, 599);

    selected = 3;
    // The second toggle leaves full screen and brings back windowedBounds exactly.
    toggleFullscreen();
    EXPECT_EQ(selected, -1);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP));
    const SDL_Rect after = bounds();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.h, before.h);
}

// A resize that is table-shaped already (as a window manager keeping the
// aspect hint makes every drag) is the size the window is placed by.
TEST_F(WindowOffscreen, TableShapedResizeIsTheSizePlacedBy) {
    // 600 * 650 / 760 = 513.2, so 600 x 513 is already table-shaped and is kept. Placed at 700,
    // 400 it would reach past 1024 and 768, so it moves to 424, 255.
    SDL_SetWindowSize(window, 600, 513);
    SDL_SetWindowPosition(window, 700, 400);
    fitWindowToField();
    EXPECT_EQ(windowFitting().fittedWidth, 600);
    EXPECT_EQ(windowFitting().fittedHeight, 513);
    const SDL_Rect r = bounds();
    EXPECT_EQ(r.w, 600);
    EXPECT_EQ(r.h, 513);
    EXPECT_EQ(r.x, 1024 - 600);
    EXPECT_EQ(r.y, 768 - 513);
}

TEST_F(WindowOffscreen, NoWindowDoesNothing) {
    // window is the program's global and the tests share it, so it is put back before any
    // expectation is checked.
    SDL_Window* const real = window;
    window = nullptr;
    // With no window, setFittedSize still records its size, as the expectations show, while the
    // calls after it must leave windowedBounds as it was.
    setFittedSize(123, 45);
    const SDL_Rect savedBounds = windowFitting().windowedBounds;
    setWindowAspectHint();
    fitWindowToField();
    toggleFullscreen();
    window = real;
    const WindowFitting after = windowFitting();
    EXPECT_EQ(after.fittedWidth, 123);
    EXPECT_EQ(after.fittedHeight, 45);
    EXPECT_EQ(after.windowedBounds.x, savedBounds.x);
    EXPECT_EQ(after.windowedBounds.y, savedBounds.y);
    EXPECT_EQ(after.windowedBounds.w, savedBounds.w);
    EXPECT_EQ(after.windowedBounds.h, savedBounds.h);
}

}  // namespace
