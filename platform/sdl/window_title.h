// The window's title as the window manager shows it.
#pragma once

#include <string>

struct SDL_Window;

namespace platform::sdl {

// Sets the title through SDL, and on X11 writes the title properties (_NET_WM_NAME and
// WM_NAME, with their icon names) as UTF8_STRING. SDL writes _NET_WM_NAME only when the
// process's C locale can encode the title; the game sets no locale, so under X11 a Cyrillic
// title otherwise reaches the window manager as UTF-8 bytes in a Latin-1 WM_NAME alone.
void setWindowTitle(SDL_Window* window, const std::string& title);

}  // namespace platform::sdl
