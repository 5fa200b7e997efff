// The host system as the page sees it: URLs open in a new tab, the debug log goes to the
// browser console, and the multi-touch switch tells the page whether to take more than one
// pointer at a time. Never the development editor.
#pragma once

#include "platform/services.h"

namespace platform::web {

class PageSystem : public System {
 public:
  void setMultiTouch(bool enabled) override;
  void openUrl(const std::string& url) override;
  void log(const std::string& line) override;
  bool isEditor() const override { return false; }

  bool multiTouch() const { return multiTouch_; }

 private:
  bool multiTouch_ = true;
};

}  // namespace platform::web
