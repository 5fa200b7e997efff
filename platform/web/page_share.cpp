// navigator.share, or the click-to-chat page.
#include "platform/web/page_share.h"

#include <emscripten/emscripten.h>

#include "platform/click_to_chat.h"

namespace platform::web {
namespace {

// clang-format off
EM_JS(int, soz_can_share, (), {
  return typeof navigator.share === 'function' || typeof window.open === 'function' ? 1 : 0;
});
// clang-format on

// Opens the share sheet; 0 when the browser has none. The sheet answers later: a player who
// closes it rejects the promise with an AbortError, which is no failure.
// clang-format off
EM_JS(int, soz_share_sheet, (const char* title, const char* text), {
  if (typeof navigator.share !== 'function') return 0;
  navigator.share({ title: UTF8ToString(title), text: UTF8ToString(text) }).catch((error) => {
    if (!error || error.name !== 'AbortError') console.warn('share: ' + error);
  });
  return 1;
});
// clang-format on

}  // namespace

std::vector<std::string> PageShare::packages() {
  if (!soz_can_share()) return {};
  return {kWhatsAppPackage};
}

ShareResult PageShare::handOver(const SharedText& text) {
  if (text.package != kWhatsAppPackage) return ShareResult::Refused;
  if (!soz_share_sheet(text.subject.c_str(), text.body.c_str())) {
    system_.openUrl(clickToChatUrl(text.body));
  }
  return ShareResult::Offered;
}

}  // namespace platform::web
