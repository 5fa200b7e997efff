// The floor the game's start-up, memory and idle cost are measured against: a bare SDL2
// window that draws a board of plain rectangles in the software renderer, then sleeps in
// SDL_WaitEvent and redraws only when the window needs it. Nothing else is loaded.
//
//   soz-sdl-floor [WIDTH HEIGHT]      (default 450 x 800)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/first_frame_mark.h"

namespace {

// A background, four clue bars, a row of answer slots and two rows of seven letter buttons.
void drawBoard(SDL_Renderer* renderer, int w) {
  SDL_SetRenderDrawColor(renderer, 0x2b, 0x3a, 0x55, 0xff);
  SDL_RenderClear(renderer);
  const float u = static_cast<float>(w) / 720;
  auto box = [&](float x, float y, float bw, float bh, Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(renderer, r, g, b, 0xff);
    const SDL_FRect rect{x * u, y * u, bw * u, bh * u};
    SDL_RenderFillRectF(renderer, &rect);
  };
  for (int c = 0; c < 4; ++c)
    box(60, 160 + 110.0f * static_cast<float>(c), 600, 90, 0xf2, 0xe8, 0xd5);
  for (int j = 0; j < 6; ++j)
    box(95 + 90.0f * static_cast<float>(j), 660, 80, 80, 0xff, 0xff, 0xff);
  for (int k = 0; k < 14; ++k) {
    box(40 + 92.0f * static_cast<float>(k % 7), 860 + 100.0f * static_cast<float>(k / 7), 84, 84,
        0xe0, 0x9f, 0x3e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int w = argc > 2 ? std::atoi(argv[1]) : 450;
  const int h = argc > 2 ? std::atoi(argv[2]) : 800;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "soz-sdl-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("soz-sdl-floor", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "soz-sdl-floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  bool redraw = true;
  for (;;) {
    if (redraw) {
      int pw = 0, ph = 0;
      SDL_GetRendererOutputSize(renderer, &pw, &ph);
      drawBoard(renderer, pw);
      SDL_RenderPresent(renderer);
      platform::sdl::markFirstFrame();
      redraw = false;
    }
    SDL_Event event;
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) break;
    redraw = event.type == SDL_WINDOWEVENT;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
