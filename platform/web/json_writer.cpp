/*
 * Builds JSON by appending to one string, with no stack of open brackets: the last character
 * written decides whether the next value needs a comma. A string value ends in its quote, so
 * brackets or colons inside text never mislead that test. The caller keeps the order: each begin
 * matched by its end, each key() followed by one value.
 */
#include "platform/web/json_writer.h"

#include <cmath>
#include <cstdint>

namespace platform::web {

// What came last tells: nothing, an opening bracket or a member's name take no comma.
void JsonWriter::separate() {
  if (!out_.empty() && out_.back() != '{' && out_.back() != '[' && out_.back() != ':') out_ += ',';
}

JsonWriter& JsonWriter::beginObject() {
  separate();
  out_ += '{';
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  separate();
  out_ += '[';
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  value(name);
  out_ += ':';
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  separate();
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters; they pass
    // through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (byte < 0x20) {
      out_ += "\\u00";
      out_ += kHex[byte >> 4];
      out_ += kHex[byte & 15];
    } else {
      out_ += c;
    }
  }
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  separate();
  constexpr double kScale = 1e6;  // six decimals
  // Below 9e12 the scaled number stays under 9e18, which fits in 64 bits; larger ones become 0.
  if (!std::isfinite(number) || std::fabs(number) >= 9e12) number = 0;
  auto micro = static_cast<std::int64_t>(std::llround(number * kScale));
  if (micro < 0) {
    out_ += '-';
    micro = -micro;
  }
  auto whole = static_cast<std::uint64_t>(micro / 1000000);
  auto fraction = static_cast<std::uint64_t>(micro % 1000000);
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (n > 0) out_ += digits[--n];
  if (fraction != 0) {
    out_ += '.';
    // Stops at the last nonzero digit: 1.05 leaves fraction 50000, which gives 0, then 5.
    for (std::uint64_t place = 100000; fraction != 0; place /= 10) {
      out_ += static_cast<char>('0' + fraction / place);
      fraction %= place;
    }
  }
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  separate();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

}  // namespace platform::web
