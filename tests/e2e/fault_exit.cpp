// Preloaded into the game by end-to-end tests: once the file that
// FAULT_EXIT_FILE names exists, the next frame presented ends the process
// with exit(1) from inside SDL's call, as a library that gives up does.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    const char* file = std::getenv("FAULT_EXIT_FILE");
    if (file && access(file, F_OK) == 0) std::exit(1);
    using Present = void (*)(SDL_Renderer*);
    static const Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    next(renderer);
}
