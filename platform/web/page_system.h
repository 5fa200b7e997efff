// The host system as the page sees it: URLs open in a new tab and the debug log goes to the
// browser console. Never the development editor; the page follows one pointer at a time, so
// the multi-touch switch changes nothing.
#pragma once

#include <string>

#include "platform/host_system.h"

namespace platform::web {

class PageSystem : public HostSystem {
 public:
  void openUrl(const std::string& url) override;
  void log(const std::string& line) override;
};

}  // namespace platform::web
