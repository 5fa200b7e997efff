// The click-to-chat address.
#include "platform/click_to_chat.h"

namespace platform {

// Escapes byte by byte, so a character of several UTF-8 bytes becomes several escapes: a space
// gives %20, "ş" gives %C5%9F.
std::string clickToChatUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "https://wa.me/?text=";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would otherwise give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

}  // namespace platform
