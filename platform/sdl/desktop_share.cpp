// The click-to-chat page and the clipboard.
#include "platform/sdl/desktop_share.h"

#include <SDL.h>

#include "platform/click_to_chat.h"
#include "platform/sdl/desktop_system.h"

namespace platform::sdl {

std::vector<std::string> DesktopShare::packages() { return {kWhatsAppPackage}; }

ShareResult DesktopShare::handOver(const SharedText& text) {
  // Any other package is turned away before the browser or clipboard is touched.
  if (text.package != kWhatsAppPackage) return ShareResult::Refused;
  const bool opened = openInBrowser(clickToChatUrl(text.body));
  const bool copied = SDL_SetClipboardText(text.body.c_str()) == 0;
  if (!copied) SDL_Log("cannot copy the shared text: %s", SDL_GetError());
  // The clipboard outranks the browser: if both worked the result is Copied, and a failed copy
  // with an opened page gives Offered.
  if (copied) return ShareResult::Copied;
  return opened ? ShareResult::Offered : ShareResult::Refused;
}

}  // namespace platform::sdl
