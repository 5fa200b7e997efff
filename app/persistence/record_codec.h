// The save file's byte stream: one Data object in the binary object-graph format the game has
// always written (header, library, class with members and types, member values, end).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/persistence/data.h"

namespace record_codec {

// The largest save file the reader looks at; the game's own files are 432 to 530 bytes.
inline constexpr std::size_t kMaxFileSize = 64 * 1024;

std::vector<std::uint8_t> encode(const Data& data);

// The record, or nothing when the bytes are not a complete stream whose root is a "Data"
// class record from the "Assembly-CSharp" library. Never reads past the input, never
// allocates more than a small multiple of the input's size.
std::optional<Data> decode(std::span<const std::uint8_t> bytes);

}  // namespace record_codec
