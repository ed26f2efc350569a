// The floors the game is measured against: SDL with the same hidden then
// shown window, the same renderer flags and the same logical size.
//   bench_floor        one green frame presented, then idle until asked to
//                      quit; bench/startup.sh times it against the game.
//   bench_floor draw   the same frame with a rectangle filled and a texture
//                      copied through a render target, as any drawing
//                      program's first frame does: on software GL that first
//                      compiles its shaders.
//   bench_floor drag   a drag at its cheapest: for each batch of motions
//                      while the left button is held, a frame buffer of the
//                      window's size copied to the window, one card drawn at
//                      the pointer, presented; nothing else and no pause.
//                      bench/drag.sh drives it as it drives the game.
#include <SDL.h>

#include <cstring>

namespace {

const int W = 760, H = 650, CW = 80, CH = 112;

// A frame buffer of the window's pixel size, table green with a bar, as the
// game keeps one; made anew when the window's size changes.
SDL_Texture* makeFrameBuffer(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return nullptr;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 128, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    return target;
}

// A card's face: white inside a black edge, at the card's logical size.
SDL_Texture* makeCard(SDL_Renderer* renderer) {
    SDL_Surface* face = SDL_CreateRGBSurfaceWithFormat(0, CW, CH, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!face) return nullptr;
    SDL_FillRect(face, nullptr, SDL_MapRGB(face->format, 0, 0, 0));
    const SDL_Rect inside = {1, 1, CW - 2, CH - 2};
    SDL_FillRect(face, &inside, SDL_MapRGB(face->format, 255, 255, 255));
    SDL_Texture* card = SDL_CreateTextureFromSurface(renderer, face);
    SDL_FreeSurface(face);
    return card;
}

int drag(SDL_Renderer* renderer) {
    SDL_Texture* frameBuffer = makeFrameBuffer(renderer);
    SDL_Texture* card = makeCard(renderer);
    if (!frameBuffer || !card) return 1;
    bool held = false, quit = false;
    int x = W / 2, y = H / 2;
    SDL_Event e;
    while (!quit && SDL_WaitEvent(&e)) {
        bool draw = false;
        do {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
                held = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT;
            if (e.type == SDL_MOUSEMOTION && held) {
                x = e.motion.x;
                y = e.motion.y;
                draw = true;
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_DestroyTexture(frameBuffer);
                frameBuffer = makeFrameBuffer(renderer);
                if (!frameBuffer) return 1;
                draw = true;
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw = true;
        } while (SDL_PollEvent(&e));
        if (!draw) continue;
        SDL_RenderCopy(renderer, frameBuffer, nullptr, nullptr);
        // Held at its middle, as the game holds a card picked up near there.
        const SDL_Rect at = {x - CW / 2, y - CH / 2, CW, CH};
        SDL_RenderCopy(renderer, card, nullptr, &at);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(card);
    SDL_DestroyTexture(frameBuffer);
    return 0;
}

// The start-up floor's one frame.
void firstFrame(SDL_Renderer* renderer, bool draw) {
    SDL_SetRenderDrawColor(renderer, 0, 128, 0, 255);
    SDL_RenderClear(renderer);
    if (draw) {
        SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, W, H);
        if (!target) return;
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderClear(renderer);
        const SDL_Rect bar = {0, 0, W, 30};
        SDL_SetRenderDrawColor(renderer, 192, 192, 192, 255);
        SDL_RenderFillRect(renderer, &bar);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, target, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Zarn - Solitär", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_ShowWindow(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_RenderSetLogicalSize(renderer, W, H);
    int status = 0;
    if (std::strcmp(mode, "drag") == 0) {
        status = drag(renderer);
    } else {
        firstFrame(renderer, std::strcmp(mode, "draw") == 0);
        SDL_Event e;
        while (SDL_WaitEvent(&e))
            if (e.type == SDL_QUIT) break;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
