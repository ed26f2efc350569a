// The window system behind SDL: the X11 window manager's state of the
// window, the client area's real place, the monitors, the desktop's scale,
// the screen's changes, the X errors and the legacy title; Wayland's
// compositor that places windows itself; a connection either ends.
#include "window/WindowSystem.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <wayland-client-core.h>

// Last: Xlib defines macros (None, Bool, Status) that other headers must not see.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
    // The root of the window's own screen: with several X screens SDL may
    // make the window on another one than the display's default.
    Window root = 0;
};

// What SDL tells of the window system behind a window; false without one.
bool systemInfo(SDL_Window* window, SDL_SysWMinfo& info) {
    if (!window) return false;
    SDL_zero(info);
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE;
}

// The X display and window behind an SDL window; false on other systems.
bool x11Window(SDL_Window* window, X11Window& x) {
    SDL_SysWMinfo info;
    if (!systemInfo(window, info) || info.subsystem != SDL_SYSWM_X11) return false;
    x.display = info.info.x11.display;
    x.window = info.info.x11.window;
    if (!x.display) return false;
    XWindowAttributes attributes;
    x.root = XGetWindowAttributes(x.display, x.window, &attributes) ? attributes.root : DefaultRootWindow(x.display);
    return true;
}

// Says once per kind of fact that the desktop's is out of sense and what
// stands in for it.
void sayOnce(bool& said, const char* what) {
    if (!said) SDL_Log("Window: %s", what);
    said = true;
}
bool workAreaSaid = false, frameSaid = false, scaleSaid = false;

// A property of 32-bit items of `type`, at least `least` of them; false when
// it is missing, of another format or type, or too short. Xlib hands 32-bit
// items as longs, and anything else in the width it was written with.
bool readLongs(const X11Window& x, Window of, const char* name, Atom type, unsigned long least,
               std::vector<long>& items) {
    Atom got = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(x.display, name, False);
    const bool read = XGetWindowProperty(x.display, of, property, 0, 1024, False, type, &got, &format, &count, &after,
                                         &data) == Success;
    const bool fits = read && data && got == type && format == 32 && count >= least;
    if (fits) items.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
    if (data) XFree(data);
    return fits;
}

// A 32-bit item as the signed number it was written as.
int item(long v) { return static_cast<int>(static_cast<int32_t>(v & 0xffffffffL)); }

// The screen's rectangle as the server has it now; the size the connection
// was opened with goes stale when a mode changes.
bool screenNow(const X11Window& x, SDL_Rect& screen) {
    Window root = 0;
    int rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(x.display, x.root, &root, &rootX, &rootY, &width, &height, &border, &depth)) return false;
    screen = {0, 0, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

// Written once by watchWindowSystem, read by the event filter (which may run
// on any thread that pushes an event).
Window watchedRoot = 0;
Atom workAreaAtom = 0;
Atom windowStateAtom = 0;

// Where the server put the last press or release of a button, taken from
// its event. SDL gives a button event the pointer's place as it last heard
// of it, which is stale after another client's grab: the pointer moved
// while SDL heard nothing.
struct ButtonPlace {
    bool known = false;
    int x = 0, y = 0;
};
ButtonPlace buttonPlace;

// The X event comes first (SDL sends its message before its own event).
void takeButtonPlace(SDL_MouseButtonEvent& b) {
    if (buttonPlace.known && b.which != SDL_TOUCH_MOUSEID) {
        b.x = buttonPlace.x;
        b.y = buttonPlace.y;
    }
    buttonPlace.known = false;
}

// Keeps the window-system messages the fitting follows; SDL turns every
// other X event into one too once they are enabled.
int SDLCALL keepWindowSystemChanges(void*, SDL_Event* e) {
    if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) takeButtonPlace(e->button);
    if (e->type != SDL_SYSWMEVENT) return 1;
    const SDL_SysWMmsg* msg = e->syswm.msg;
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = msg->msg.x11.event;
    // Buttons 4 to 7 are the wheel's, which makes no button event.
    if ((x.type == ButtonPress || x.type == ButtonRelease) && (x.xbutton.button < 4 || x.xbutton.button > 7))
        buttonPlace = {true, x.xbutton.x, x.xbutton.y};
    // The program selects property changes on its own windows and the root only.
    if (x.type == PropertyNotify) return x.xproperty.atom == workAreaAtom || x.xproperty.atom == windowStateAtom;
    // Its own windows' configure notices are SDL's window events already.
    if (x.type == ConfigureNotify) return x.xconfigure.window == watchedRoot;
    return 0;
}

// Xlib calls this when the server has gone, and ends the program if it
// returns: the line is the game's, and nothing of the session can be saved.
int SDLCALL connectionEnded(Display*) {
    SDL_Log("%s", connectionLostMessage);
    _exit(1);
}

// What the X error handler keeps. It runs on whichever thread made the
// request, with no lock of Xlib's held.
std::atomic<Window> watchedWindow{0};
std::mutex errorsLock;
bool inTrial = false;
std::string trialError;                        // the first error of the trial
std::vector<std::pair<int, int>> loggedKinds;  // error and request codes

std::string describe(Display* display, const XErrorEvent& e) {
    char text[160] = "";
    XGetErrorText(display, e.error_code, text, sizeof text);
    char line[256];
    std::snprintf(line, sizeof line, "X error %s, request %d.%d", text, e.request_code, e.minor_code);
    return line;
}

// Xlib's own handler would end the program on any error, also one a request
// of a library's raises without harm. The handler may make no request.
int SDLCALL errorRaised(Display* display, XErrorEvent* e) {
    const Window own = watchedWindow;
    if (own != 0 && e->resourceid == own && (e->error_code == BadWindow || e->error_code == BadDrawable)) {
        // Nothing can be drawn any more, and nothing of the session saved.
        SDL_Log("%s", windowGoneMessage);
        _exit(1);
    }
    std::lock_guard<std::mutex> hold(errorsLock);
    if (inTrial) {
        if (trialError.empty()) trialError = describe(display, *e);
        return 0;
    }
    const std::pair<int, int> kind(e->error_code, e->request_code);
    if (std::find(loggedKinds.begin(), loggedKinds.end(), kind) != loggedKinds.end()) return 0;
    loggedKinds.push_back(kind);
    SDL_Log("Window: %s; the game goes on", describe(display, *e).c_str());
    return 0;
}

// The server's monitors: RandR 1.5's, which include monitors set on parts
// of one output, or Xinerama's heads, whichever lists more (a server with
// Xinerama heads may list one RandR monitor for all of them). Empty when
// neither tells.
std::vector<SDL_Rect> monitors(const X11Window& x) {
    std::vector<SDL_Rect> randr, xinerama;
    int event = 0, error = 0, major = 0, minor = 0;
    if (XRRQueryExtension(x.display, &event, &error) && XRRQueryVersion(x.display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        XRRMonitorInfo* info = XRRGetMonitors(x.display, x.root, True, &count);
        for (int i = 0; info && i < count; ++i) randr.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
        if (info) XRRFreeMonitors(info);
    }
    if (XineramaQueryExtension(x.display, &event, &error) && XineramaIsActive(x.display)) {
        int count = 0;
        XineramaScreenInfo* info = XineramaQueryScreens(x.display, &count);
        for (int i = 0; info && i < count; ++i)
            xinerama.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
        if (info) XFree(info);
    }
    return xinerama.size() > randr.size() ? xinerama : randr;
}

// Squared distance from a point to a rectangle, 0 inside it.
long long distanceTo(const SDL_Rect& r, SDL_Point p) {
    const long long dx = p.x < r.x ? r.x - p.x : (p.x >= r.x + r.w ? p.x - (r.x + r.w - 1) : 0);
    const long long dy = p.y < r.y ? r.y - p.y : (p.y >= r.y + r.h ? p.y - (r.y + r.h - 1) : 0);
    return dx * dx + dy * dy;
}

// The desktop's work area on the current desktop, cut to the screen; the
// screen itself where the desktop does not tell, or tells an area out of
// sense (empty, off the screen, less than half of it either way: no panel
// takes that much).
SDL_Rect workArea(const X11Window& x, const SDL_Rect& screen) {
    std::vector<long> v, current;
    if (!readLongs(x, x.root, "_NET_WORKAREA", XA_CARDINAL, 4, v)) return screen;
    std::size_t desktop = 0;
    if (readLongs(x, x.root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 1, current) && current[0] >= 0 &&
        static_cast<std::size_t>(current[0]) < v.size() / 4)
        desktop = static_cast<std::size_t>(current[0]);
    const long* a = &v[4 * desktop];
    const SDL_Rect told = {item(a[0]), item(a[1]), item(a[2]), item(a[3])};
    SDL_Rect area;
    if (told.w > 0 && told.h > 0 && SDL_IntersectRect(&told, &screen, &area) && 2 * area.w >= screen.w &&
        2 * area.h >= screen.h)
        return area;
    sayOnce(workAreaSaid, "the desktop's work area is out of sense: the screen's own area is used");
    return screen;
}

}  // namespace

const char* const connectionLostMessage = "Window: the display server ended the connection";
const char* const windowGoneMessage = "Window: another program destroyed the game's window";

void prepareWindowSystem() {
    // Xlib wants this first of all its calls in a program of threads; the
    // display probe makes requests on one of its own.
    XInitThreads();
    XSetErrorHandler(errorRaised);
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_PREFER_LIBDECOR, "1");
    // The click that gives the window the focus acts as any other: SDL drops
    // one that comes within 10 ms of the focus, which on X11 a click to
    // focus always does where the window manager hands it on at once.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

bool compositorPlacesWindows(SDL_Window* window) {
    SDL_SysWMinfo info;
    return systemInfo(window, info) && info.subsystem == SDL_SYSWM_WAYLAND;
}

void awaitCompositor(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (systemInfo(window, info) && info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display)
        wl_display_roundtrip(info.info.wl.display);
}

ManagerState managerState(SDL_Window* window) {
    ManagerState state;
    X11Window x;
    if (!x11Window(window, x)) return state;
    state.told = true;
    const Atom property = XInternAtom(x.display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom wide = XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const Atom high = XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom hidden = XInternAtom(x.display, "_NET_WM_STATE_HIDDEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.window, property, 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            state.fullscreen = state.fullscreen || atoms[i] == fullscreen;
            state.maximized = state.maximized || atoms[i] == wide || atoms[i] == high;
            state.hidden = state.hidden || atoms[i] == hidden;
        }
    }
    if (data) XFree(data);
    // A window that was shown and is no longer mapped is hidden too, whether
    // or not the manager says so.
    XWindowAttributes attributes;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && XGetWindowAttributes(x.display, x.window, &attributes) &&
        attributes.map_state != IsViewable)
        state.hidden = true;
    return state;
}

DesktopFacts readDesktopFacts(SDL_Window* window) {
    DesktopFacts f;
    if (!window) return f;
    f.flags = SDL_GetWindowFlags(window);
    f.manager = managerState(window);
    f.compositor = compositorPlacesWindows(window);
    SDL_GetWindowSize(window, &f.size.x, &f.size.y);
    f.clientSize = clientSize(window);
    f.position = clientPosition(window);
    f.coversScreen = coversScreen(window);
    f.usableKnown = usableArea(window, f.usable);
    f.screenKnown = screenArea(window, f.screen);
    f.frameKnown = frameExtents(window, f.frame);
    return f;
}

void askManagerToUnmaximize(SDL_Window* window) {
    X11Window x;
    if (!x11Window(window, x)) return;
    XEvent e;
    SDL_zero(e);
    e.xclient.type = ClientMessage;
    e.xclient.window = x.window;
    e.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(x.display, x.root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XFlush(x.display);
}

SDL_Point clientPosition(SDL_Window* window) {
    SDL_Point at = {0, 0};
    X11Window x;
    if (x11Window(window, x)) {
        Window child = 0;
        if (XTranslateCoordinates(x.display, x.window, x.root, 0, 0, &at.x, &at.y, &child)) return at;
    }
    if (window) SDL_GetWindowPosition(window, &at.x, &at.y);
    return at;
}

SDL_Point clientSize(SDL_Window* window) {
    SDL_Point size = {0, 0};
    X11Window x;
    XWindowAttributes attributes;
    if (x11Window(window, x) && XGetWindowAttributes(x.display, x.window, &attributes))
        return {attributes.width, attributes.height};
    if (window) SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

bool coversScreen(SDL_Window* window) {
    X11Window x;
    SDL_Rect screen;
    if (!x11Window(window, x) || !screenNow(x, screen)) return false;
    const SDL_Point at = clientPosition(window);
    SDL_Rect client = {at.x, at.y, 0, 0};
    SDL_GetWindowSize(window, &client.w, &client.h);
    return SDL_RectEquals(&client, &screen);
}

bool usableArea(SDL_Window* window, SDL_Rect& usable) {
    if (!window) return false;
    X11Window x;
    if (!x11Window(window, x)) return SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) == 0;
    SDL_Rect screen;
    if (!screenNow(x, screen)) return false;
    const SDL_Rect area = workArea(x, screen);
    // The monitor under the window's middle, or the nearest one.
    const std::vector<SDL_Rect> all = monitors(x);
    const SDL_Point at = clientPosition(window);
    const SDL_Point size = clientSize(window);
    const SDL_Point middle = {at.x + size.x / 2, at.y + size.y / 2};
    SDL_Rect monitor = screen;
    for (const SDL_Rect& m : all)
        if (&m == &all.front() || distanceTo(m, middle) < distanceTo(monitor, middle)) monitor = m;
    if (!SDL_IntersectRect(&area, &monitor, &usable)) usable = monitor;
    return true;
}

bool screenArea(SDL_Window* window, SDL_Rect& screen) {
    X11Window x;
    if (x11Window(window, x)) return screenNow(x, screen);
    return window && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) == 0;
}

bool frameExtents(SDL_Window* window, WindowBorders& frame) {
    frame = WindowBorders{};
    X11Window x;
    SDL_Rect screen;
    std::vector<long> v;
    if (!x11Window(window, x) || !screenNow(x, screen) ||
        !readLongs(x, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4, v))
        return false;
    const WindowBorders read = {item(v[2]), item(v[0]), item(v[3]), item(v[1])};
    // A frame takes a strip of the screen, never a quarter of it.
    const bool sane = read.top >= 0 && read.left >= 0 && read.bottom >= 0 && read.right >= 0 &&
                      1LL * read.left + read.right <= screen.w / 4 && 1LL * read.top + read.bottom <= screen.h / 4;
    if (!sane) {
        sayOnce(frameSaid, "the desktop's frame extents are out of sense: the window is fitted without a frame");
        return false;
    }
    frame = read;
    return true;
}

int desktopDpi(SDL_Window* window) {
    // Four times 96 dpi: no screen has more, and beyond it the start size
    // outgrows any screen.
    const double maxDpi = 4 * 96;
    X11Window x;
    if (!x11Window(window, x)) return 0;
    const char* resources = XResourceManagerString(x.display);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value;
    int dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        // Some desktops write a fraction, such as 96.0 or 144.5.
        const double read = std::strtod(value.addr, nullptr);
        if (read > 0 && read <= maxDpi) dpi = static_cast<int>(std::lround(read));
        if (read > maxDpi) sayOnce(scaleSaid, "the desktop's scale is beyond 4: the window starts at scale 1");
    }
    XrmDestroyDatabase(database);
    return dpi;
}

bool connectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    return systemInfo(window, info) && info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display &&
           wl_display_get_error(info.info.wl.display) != 0;
}

void keepAspectHint(SDL_Window* window, int width, int height) {
    X11Window x;
    if (!x11Window(window, x)) return;
    // A window without hints leaves the cleared structure as it is.
    XSizeHints hints;
    SDL_zero(hints);
    long supplied = 0;
    XGetWMNormalHints(x.display, x.window, &hints, &supplied);
    // Asked on every window event: once the hint is in place nothing is sent.
    if ((hints.flags & PAspect) && hints.min_aspect.x == width && hints.min_aspect.y == height &&
        hints.max_aspect.x == width && hints.max_aspect.y == height) {
        return;
    }
    hints.flags |= PAspect;
    hints.min_aspect.x = hints.max_aspect.x = width;
    hints.min_aspect.y = hints.max_aspect.y = height;
    XSetWMNormalHints(x.display, x.window, &hints);
    XFlush(x.display);
}

void beginWindowSystemTrial() {
    std::lock_guard<std::mutex> hold(errorsLock);
    inTrial = true;
    trialError.clear();
}

const char* windowSystemTrialError(SDL_Window* window) {
    // Errors come back after the request that raised them, maybe long after.
    X11Window x;
    if (x11Window(window, x)) XSync(x.display, False);
    std::lock_guard<std::mutex> hold(errorsLock);
    static std::string said;
    said = trialError;
    trialError.clear();
    return said.empty() ? nullptr : said.c_str();
}

void endWindowSystemTrial(SDL_Window* window) {
    X11Window x;
    if (x11Window(window, x)) XSync(x.display, False);
    std::lock_guard<std::mutex> hold(errorsLock);
    inTrial = false;
    trialError.clear();
}

void watchWindowSystem(SDL_Window* window) {
    X11Window x;
    if (!x11Window(window, x)) return;
    watchedWindow = x.window;
    const Window root = x.root;
    workAreaAtom = XInternAtom(x.display, "_NET_WORKAREA", False);
    windowStateAtom = XInternAtom(x.display, "_NET_WM_STATE", False);
    watchedRoot = root;
    XSetIOErrorHandler(connectionEnded);
    SDL_SetEventFilter(keepWindowSystemChanges, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // Added to whatever SDL selected on the root: event masks are per client.
    XWindowAttributes attributes;
    long mask = 0;
    if (XGetWindowAttributes(x.display, root, &attributes)) mask = attributes.your_event_mask;
    XSelectInput(x.display, root, mask | StructureNotifyMask | PropertyChangeMask);
    XFlush(x.display);
}

void unwatchWindowSystem() { watchedWindow = 0; }

void setLegacyTitle(SDL_Window* window) {
    X11Window x;
    if (!x11Window(window, x)) return;
    // UTF-8 to Latin-1: a character beyond it becomes '?'.
    std::string latin1;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(SDL_GetWindowTitle(window));
    while (*at) {
        const unsigned char lead = *at++;
        if (lead < 0x80) {
            latin1 += static_cast<char>(lead);
            continue;
        }
        Uint32 code = 0;
        int more = 0;
        if (lead >= 0xC0 && lead < 0xE0) {
            code = lead & 0x1F;
            more = 1;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            code = lead & 0x0F;
            more = 2;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            code = lead & 0x07;
            more = 3;
        }
        int taken = 0;
        for (; taken < more && (*at & 0xC0) == 0x80; ++taken) code = (code << 6) | (*at++ & 0x3F);
        latin1 += more > 0 && taken == more && code <= 0xFF ? static_cast<char>(code) : '?';
    }
    XChangeProperty(x.display, x.window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    XFlush(x.display);
}
