// Holds the pointer as another program's menu does: grabs it on the root
// window, says "grabbed" on standard output, and lets it go once standard
// input ends. Pointer moves in between reach this program, not the window
// under the pointer.
//
// Usage: e2e_pointer_grab
// Exit status: 0 grabbed and let go, 1 no display or no grab.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const int grab = XGrabPointer(display, DefaultRootWindow(display), False,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
    if (grab != GrabSuccess) return 1;
    XSync(display, False);
    std::puts("grabbed");
    std::fflush(stdout);
    while (std::getchar() != EOF) {}
    XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    return 0;
}
