// UTF-8 <-> UTF-16 conversions: round trips, malformed input, unpaired surrogates.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using platform::fromUtf8;
using platform::toUtf8;

// Code units in hex, so that a failure shows what was produced.
std::string hex(std::string_view bytes) {
  std::string out;
  // Two or four hex digits, a space and the terminating NUL need at most five bytes here.
  char buffer[8];
  // Reading each byte as unsigned char keeps values from 0x80 up positive. A signed char would be
  // sign-extended on its way to %X, so D2 would print as FFFFFFD2 and be cut off by the buffer.
  for (unsigned char b : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", b);
    out += buffer;
  }
  return out;
}
std::string hex(std::u16string_view units) {
  std::string out;
  char buffer[8];
  for (char16_t u : units) {
    // The cast gives %X the unsigned int it expects, since a char16_t passed through varargs is
    // promoted first. A surrogate pair shows as two groups, such as "D83D DE00 ".
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(u));
    out += buffer;
  }
  return out;
}

// Both strings hold the same text, so one row checks both directions. They carry their own length,
// which lets a NUL in the middle count as a character.
struct RoundTrip {
  const char* what;
  std::string utf8;
  std::u16string utf16;
};

TEST(Text, WellFormedTextRoundTrips) {
  // The boundary rows sit on both sides of each change in encoded length: U+07FF takes two bytes
  // and U+0800 three, U+FFFF one UTF-16 unit and U+10000 two. The embedded NUL row passes its
  // length, 3, because construction from a bare literal would stop after "a".
  const RoundTrip cases[] = {
      {"empty", "", u""},
      {"ascii", "soz 107!", u"soz 107!"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"Kyrgyz capitals", "\xD2\xA2\xD2\xAE\xD3\xA8", u"\u04A2\u04AE\u04E8"},  // Ң Ү Ө
      {"Kyrgyz word", "\xD0\xA1\xD3\xA9\xD0\xB7", u"\u0421\u04E9\u0437"},      // Сөз
      {"lowest 2-byte", "\xC2\x80", u"\u0080"},
      {"highest 2-byte", "\xDF\xBF", u"\u07FF"},
      {"lowest 3-byte", "\xE0\xA0\x80", u"\u0800"},
      {"euro sign", "\xE2\x82\xAC", u"\u20AC"},
      {"just below surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"just above surrogates", "\xEE\x80\x80", u"\uE000"},
      {"highest 3-byte", "\xEF\xBF\xBF", u"\uFFFF"},
      {"lowest 4-byte", "\xF0\x90\x80\x80", u"\U00010000"},
      {"emoji between letters", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::u16string> decoded = fromUtf8(c.utf8);
    // Stops the test here on failure, because the next line dereferences the optional.
    ASSERT_TRUE(decoded.has_value()) << hex(c.utf8);
    EXPECT_EQ(*decoded, c.utf16) << hex(*decoded);
    // Encodes the expected units, not the decoded ones, so that opposite mistakes in the two
    // conversions cannot cancel out.
    EXPECT_EQ(toUtf8(c.utf16), c.utf8) << hex(toUtf8(c.utf16));
  }
}

// One bad sequence anywhere rejects the whole string, even after good text; no partial result
// comes back.
TEST(Text, MalformedUtf8GivesNothing) {
  // Some literals are split because a hex escape takes in every hex digit that follows, so "\xD0a"
  // would be a single escape. Overlong rows spell a value in more bytes than it needs: C1 BF
  // carries 0x7F, which fits in one byte.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"2-byte lead alone", "\xC3"},
      {"2-byte lead at the end", "ab\xD0"},
      {"2-byte lead before ASCII",
       "\xD0"
       "a"},
      {"3-byte missing one", "\xE2\x82"},
      {"3-byte missing two", "\xE2"},
      {"4-byte missing one", "\xF0\x9F\x98"},
      {"4-byte cut by ASCII",
       "\xF0\x9F\x98"
       "a"},
      {"overlong NUL", "\xC0\x80"},
      {"overlong 2-byte", "\xC1\xBF"},
      {"overlong slash in 3 bytes", "\xE0\x80\xAF"},
      {"overlong U+07FF in 3 bytes", "\xE0\x9F\xBF"},
      {"overlong U+FFFF in 4 bytes", "\xF0\x8F\xBF\xBF"},
      {"surrogate D800 encoded", "\xED\xA0\x80"},
      {"surrogate DFFF encoded", "\xED\xBF\xBF"},
      {"surrogate pair encoded separately", "\xED\xA0\xBD\xED\xB8\x80"},
      {"U+110000", "\xF4\x90\x80\x80"},
      {"lead F5", "\xF5\x80\x80\x80"},
      {"lead F7", "\xF7\xBF\xBF\xBF"},
      {"5-byte form", "\xF8\x88\x80\x80\x80"},
      {"byte FE", "\xFE"},
      {"byte FF", "\xFF"},
      {"stray continuation alone", "\x80"},
      {"stray continuation inside text",
       "a\xBF"
       "b"},
      {"continuation after a complete letter", "\xD3\xA9\xA9"},
      {"ASCII where a continuation belongs", "\xE2\x28\xA1"},
      {"good text then one bad byte", "\xD0\xA1\xD3\xA9\xD0\xB7\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto decoded = fromUtf8(c.bytes);
    // The message is evaluated only on failure, when decoded holds the text that was wrongly
    // accepted.
    EXPECT_FALSE(decoded.has_value()) << hex(c.bytes) << "-> " << hex(decoded.value_or(u""));
  }
}

// Unlike decoding, encoding has no failure result: each unpaired unit becomes U+FFFD and the text
// around it is kept.
TEST(Text, UnpairedSurrogateBecomesReplacementCharacter) {
  // The pair combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  constexpr char16_t hi = 0xD83D;  // with lo: U+1F600
  constexpr char16_t lo = 0xDE00;
  const std::string replacement = "\xEF\xBF\xBD";
  const std::string emoji = "\xF0\x9F\x98\x80";
  // In the row with two highs, only the first is replaced; the second must still be free to pair
  // with the low after it.
  const struct {
    const char* what;
    std::u16string units;
    std::string utf8;
  } cases[] = {
      {"high alone", {hi}, replacement},
      {"low alone", {lo}, replacement},
      {"high at the end", {u'a', hi}, "a" + replacement},
      {"high before a letter", {hi, u'a'}, replacement + "a"},
      {"low before high", {lo, hi}, replacement + replacement},
      {"two highs then a low", {hi, hi, lo}, replacement + emoji},
      {"pair then a stray low", {hi, lo, lo}, emoji + replacement},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = toUtf8(c.units);
    EXPECT_EQ(out, c.utf8) << hex(out);
    // The result is always well-formed UTF-8.
    EXPECT_TRUE(fromUtf8(out).has_value());
  }
}

}  // namespace
