// The window title on X11 written as UTF-8, whatever the process's locale.
#include "platform/sdl/window_title.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

void setWindowTitle(SDL_Window* window, const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  // The ICCCM names too: compound text cannot hold every Kyrgyz letter (ө, ү, ң).
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME", "WM_NAME", "WM_ICON_NAME"}) {
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, name, False), utf8, 8,
                    PropModeReplace, bytes, static_cast<int>(title.size()));
  }
  XFlush(display);
#endif
}

}  // namespace platform::sdl
