// What the desktop and the browser share as host systems (sdl/desktop_system.h,
// web/page_system.h): neither is the development editor, and both follow one pointer at a
// time whatever the game asks, so the multi-touch switch changes nothing there. Each opens
// URLs and writes the debug log its own way.
#pragma once

#include "platform/services.h"

namespace platform {

class HostSystem : public System {
 public:
  void setMultiTouch(bool) override {}
  bool isEditor() const override { return false; }
  bool reducedMotion() const override { return reducedMotion_; }
  void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }

 private:
  bool reducedMotion_ = false;
};

}  // namespace platform
