// The shared part of every callback: counting the holders of a target.
#include "platform/callback.h"

namespace platform::callback_detail {

void hold(Shared* target) {
  if (target != nullptr) ++target->holders;
}

void letGo(Shared* target) {
  if (target != nullptr && --target->holders == 0) target->destroy(target);
}

}  // namespace platform::callback_detail
