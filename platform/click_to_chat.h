// WhatsApp reached without its Android app: its click-to-chat page opens the messaging app (or
// its web version) with a text ready to send. The desktop and the browser share through it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Android package of the messaging app that the click-to-chat page stands in for.
inline constexpr const char* kWhatsAppPackage = "com.whatsapp";

// "https://wa.me/?text=" followed by `text` percent-encoded as UTF-8: every byte but the
// unreserved ASCII letters, digits and "-._~" becomes %XX.
std::string clickToChatUrl(std::string_view text);

}  // namespace platform
