// UTF-8 and UTF-16 conversions, written out so that no locale is involved.
#include "platform/text.h"

#include <cstdint>

namespace platform {
namespace {

// Callers must pass a code point that is no surrogate and at most 0x10FFFF, since nothing is
// checked here. The lead byte's high bits give the length and each later byte carries six bits:
// U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // The 20 bits left after the subtraction split into two halves of ten: U+1F600 leaves 0xF600,
    // giving D83D and DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate in last place fails the bound check before the next unit is read, and falls
    // to the replacement below.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // Replaces this unit alone; the next is still read by itself, so D83D 0041 gives U+FFFD and
      // then "A".
      c = 0xFFFD;
    }
    appendUtf8(out, c);
  }
  return out;
}

std::optional<std::u16string> fromUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes; it rejects overlong forms such as C0 80,
    // which decodes to 0.
    char32_t min = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      return std::nullopt;
    }
    // i + extra is the sequence's last index, so a cut-off tail fails before the loop reads past
    // the end.
    if (extra > 0 && i + extra >= bytes.size()) return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<std::uint8_t>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return std::nullopt;
    appendUtf16(out, cp);
    i += 1 + extra;
  }
  return out;
}

std::u16string u16(std::string_view utf8) {
  // One malformed byte replaces the whole text with a single U+FFFD, not just the bad part.
  if (auto text = fromUtf8(utf8)) return *text;
  return u"\uFFFD";
}

std::u16string decimal(long long value) { return u16(std::to_string(value)); }

}  // namespace platform
