// Conversions between the game's 16-bit text and UTF-8 (files, logs, JSON, rendering).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-8 to UTF-16, or nothing when the bytes are not well-formed UTF-8.
std::optional<std::u16string> fromUtf8(std::string_view bytes);

// For literals and ASCII: UTF-8 to UTF-16, U+FFFD for malformed input.
std::u16string u16(std::string_view utf8);

// Decimal text of an integer, as 16-bit text.
std::u16string decimal(long long value);

}  // namespace platform
