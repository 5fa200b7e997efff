// Base64 (RFC 4648, with padding) for keeping binary files in the browser's text-only storage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

std::string toBase64(const std::vector<std::uint8_t>& bytes);

// The bytes, or nothing when `text` is not canonical padded base64 (wrong length, a foreign
// character, padding in the middle, or non-zero bits left over in the last group).
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text);

}  // namespace platform::web
