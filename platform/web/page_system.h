// The host system as the page sees it: URLs open in a new tab, the debug log goes to the
// browser console and announcements to the page's live region. Never the development editor; the
// page follows one pointer at a time, so the multi-touch switch changes nothing.
#pragma once

#include <string>

#include "platform/host_system.h"

namespace platform::web {

class PageSystem : public HostSystem {
 public:
  void openUrl(const std::string& url) override;
  void log(const std::string& line) override;
  void announce(const std::string& utf8) override;
};

}  // namespace platform::web
