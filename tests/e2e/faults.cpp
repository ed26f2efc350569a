// Preloaded into the game by end-to-end tests, faults at the frame's
// present, each while the file its variable names exists: FAULT_EXIT_FILE,
// exit(1) from inside SDL's call, as a library that gives up does;
// FAULT_X_ERROR_FILE, a request the X server refuses (a pixmap that is not
// there freed), as a library's may be.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool exists(const char* variable) {
    const char* file = std::getenv(variable);
    return file && access(file, F_OK) == 0;
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    if (exists("FAULT_EXIT_FILE")) std::exit(1);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (exists("FAULT_X_ERROR_FILE") && SDL_GetWindowWMInfo(SDL_RenderGetWindow(renderer), &info) &&
        info.subsystem == SDL_SYSWM_X11)
        XFreePixmap(info.info.x11.display, 1);
    using Present = void (*)(SDL_Renderer*);
    static const Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    next(renderer);
}
