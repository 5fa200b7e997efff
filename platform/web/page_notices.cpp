// The notices and the tab claim, handed to the page's window.soz.notice and window.soz.tabs.
#include "platform/web/page_notices.h"

#include <emscripten/emscripten.h>

namespace platform::web {
namespace {

// clang-format off
EM_JS(void, soz_notice_show, (const char* id, const char* text, const char* close), {
  window.soz.notice.show(UTF8ToString(id), UTF8ToString(text), { close: UTF8ToString(close) });
});
// clang-format on

// clang-format off
EM_JS(void, soz_notice_hide, (const char* id), { window.soz.notice.hide(UTF8ToString(id)); });
// clang-format on

// clang-format off
EM_JS(void, soz_tab_claim, (const char* lock, const char* elsewhere, const char* playHere), {
  window.soz.tabs.claim({ lock: UTF8ToString(lock), openElsewhere: UTF8ToString(elsewhere),
                         playHere: UTF8ToString(playHere) });
});
// clang-format on

// clang-format off
EM_JS(void, soz_tab_superseded, (), { window.soz.tabs.superseded(); });
// clang-format on

}  // namespace

void PageNotices::storageUnavailable() {
  soz_notice_show("storage", texts_.unavailable.c_str(), texts_.close.c_str());
}

void PageNotices::written(bool stored) {
  if (!stored && !failing_) {
    soz_notice_show("save", texts_.saveFailed.c_str(), texts_.close.c_str());
  }
  if (stored && failing_) soz_notice_hide("save");
  failing_ = !stored;
}

void PageNotices::claimTab(const std::string& lock) const {
  soz_tab_claim(lock.c_str(), texts_.openElsewhere.c_str(), texts_.playHere.c_str());
}

void PageNotices::superseded() const { soz_tab_superseded(); }

}  // namespace platform::web
