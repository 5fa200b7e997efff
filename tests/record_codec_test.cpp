// Save-file stream: exact bytes written, what the reader tolerates, and what it refuses.
#include "app/persistence/record_codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/allocation_probe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Test-side stream builder, written from the record layout independently of the encoder.
struct Builder {
  Bytes out;
  // Like the other appenders it returns the builder itself, so a record reads as one chain and out
  // is taken at the end of it.
  Builder& u8(std::uint8_t v) {
    out.push_back(v);
    return *this;
  }
  Builder& i32(std::int32_t v) {
    // The shifts below run on the unsigned form, so a negative value keeps its two's complement
    // bits: -1 comes out as FF FF FF FF, and 1 as 01 00 00 00, low byte first.
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
    return *this;
  }
  // Writes the byte length in groups of seven bits, lowest group first, then the text. The high
  // bit of a prefix byte says that another follows: 70 is the single byte 46 hex, while 300 is AC
  // 02, since 300 = 44 + 2 * 128.
  Builder& lps(std::string_view s) {
    std::size_t n = s.size();
    // The test stands at the end of the loop so that an empty string still gets its one prefix
    // byte, 0.
    do {
      const auto group = static_cast<std::uint8_t>(n & 0x7F);
      n >>= 7;
      // n has already been shifted here, so it is non-zero just when more groups remain to be
      // written.
      out.push_back(n ? static_cast<std::uint8_t>(group | 0x80) : group);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
    return *this;
  }
  Builder& raw(const Bytes& b) {
    out.insert(out.end(), b.begin(), b.end());
    return *this;
  }
  // Takes 17 bytes: the type byte and four Int32 values, the first of them the id of the root
  // object. The value 1 lands at offset 9, which the corruption test overwrites as the major
  // version.
  Builder& header(std::int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Builder& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).lps(name); }
  Builder& string(std::int32_t id, std::string_view text) { return u8(6).i32(id).lps(text); }
};

// Exactly 70 bytes, so its length prefix is the single byte at offset 22 and the class record
// starts at 93. A text of another length would move the later offsets that these tests have fixed.
const std::string kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Maps a member number to its name: 0 to 3 are the plain values, 4 to 17 are b1 to b14, 18 to 31
// are t1 to t14. For m = 31, (31 - 4) % 14 + 1 = 14 gives "t14".
std::string member_name(std::size_t m) {
  static const char* const kFirst[] = {"level", "imagePosition", "levelIndex", "instaFirstTime"};
  if (m < 4) return kFirst[m];
  return (m < 18 ? "b" : "t") + std::to_string((m - 4) % 14 + 1);
}

constexpr std::size_t kT1 = 18, kT2 = 19, kT3 = 20;

// Needs m >= 4, since m - 4 would wrap round for the plain members. The result refers into d,
// which must outlive it.
const std::optional<std::string>& text_of(const Data& d, std::size_t m) {
  return m < 18 ? d.b[m - 4] : d.t[m - 18];
}

// How a test stream departs from the one the game writes.
struct Shape {
  // rootId goes into the header and classId into the class record. A readable stream needs the two
  // to match, so the renumbering cases change both and the broken-link cases change just one.
  std::int32_t rootId = 1;
  std::int32_t classId = 1;
  std::int32_t libraryId = 2;
  // Written at the end of the class description, apart from libraryId, so that a case can let the
  // class name a library that no record defines.
  std::int32_t classLibraryId = 2;
  std::string libraryName = kLibraryName;
  std::string className = "Data";
  // The default follows the class id 1 and the library id 2. A value that makes the string ids run
  // into either of those gives a stream with a duplicate id.
  std::int32_t firstStringId = 3;
  std::vector<std::size_t> order{};              // Data member at each class position; empty: 0..31
  std::vector<std::string> names{};              // class member names; empty: those of `order`
  std::map<std::size_t, std::size_t> sameAs{};   // member -> reference to that member's record
  std::map<std::size_t, std::int32_t> refIds{};  // member -> reference to this id
  // Raw bytes put in as they are. afterEnd is written even when end is false, and then stands
  // where the end record would be.
  Bytes beforeLibrary{}, beforeClass{}, afterEnd{};
  bool libraryAfterClass = false;
  bool end = true;
};

// The shape is taken by value because its empty lists are filled in here. The order comes first,
// since the default names are derived from it: a custom order brings its matching names along, and
// custom names alone leave the values where they were.
Bytes build(const Data& d, Shape s) {
  if (s.order.empty()) {
    for (std::size_t m = 0; m < 32; ++m) s.order.push_back(m);
  }
  if (s.names.empty()) {
    for (std::size_t m : s.order) s.names.push_back(member_name(m));
  }
  // String records are numbered in write order; null and reference records take no id.
  std::map<std::size_t, std::int32_t> ids;
  std::int32_t next = s.firstStringId;
  // Ids are settled before anything is written, so that a reference can also point forward to a
  // record that comes later in the stream.
  for (std::size_t m : s.order) {
    if (m >= 4 && text_of(d, m) && !s.sameAs.count(m) && !s.refIds.count(m)) ids[m] = next++;
  }

  Builder b;
  b.header(s.rootId).raw(s.beforeLibrary);
  if (!s.libraryAfterClass) b.library(s.libraryId, s.libraryName);
  b.raw(s.beforeClass);
  // The count comes from the order and not from the names, so a shape that sets its own names must
  // supply as many as there are members.
  b.u8(5).i32(s.classId).lps(s.className).i32(static_cast<std::int32_t>(s.order.size()));
  for (const std::string& name : s.names) b.lps(name);
  // One kind byte for each member: 0 for a plain value, 1 for a string.
  for (std::size_t m : s.order) b.u8(m < 4 ? 0 : 1);
  // The type bytes form a second run after the kinds, with entries for the plain members only: 1
  // for instaFirstTime and 8 for the three Int32 values. In the default order that is 8, 8, 8, 1.
  for (std::size_t m : s.order) {
    if (m < 4) b.u8(m == 3 ? 1 : 8);
  }
  b.i32(s.classLibraryId);
  for (std::size_t m : s.order) {
    if (m == 0) b.i32(d.level);
    if (m == 1) b.i32(d.imagePosition);
    if (m == 2) b.i32(d.levelIndex);
    if (m == 3) b.u8(d.instaFirstTime ? 1 : 0);
    if (m < 4) continue;
    // A sameAs entry wins over a refIds entry for the same member. Its target must have a string
    // record of its own, because ids.at throws for a null or a reference.
    if (s.sameAs.count(m)) {
      b.u8(9).i32(ids.at(s.sameAs.at(m)));
    } else if (s.refIds.count(m)) {
      b.u8(9).i32(s.refIds.at(m));
    } else if (text_of(d, m)) {
      b.string(ids.at(m), *text_of(d, m));
    } else {
      b.u8(10);
    }
  }
  if (s.libraryAfterClass) b.library(s.libraryId, s.libraryName);
  if (s.end) b.u8(11);
  return b.raw(s.afterEnd).out;
}

// Sets the whole row of 14 tags, so a test that wants a different tag must assign it after this
// call.
void home_tags(Data& d) {
  for (std::size_t k = 0; k < 14; ++k) d.t[k] = "b" + std::to_string(k + 1);
}

// The first save of a fresh installation: no letters dealt yet.
Data fresh_save() {
  Data d;
  d.level = 1;
  d.instaFirstTime = true;
  home_tags(d);
  return d;
}

// The save at the end of the first level setup.
Data after_setup() {
  Data d = fresh_save();
  const char* const letters[] = {"К", "Ү", "Н", "А", "Р", "Ы", "Ш",
                                 "Е", "Т", "Л", "О", "М", "С", "Ө"};
  for (std::size_t k = 0; k < 14; ++k) d.b[k] = letters[k];
  return d;
}

// A mid-game record with a gap and a hinted tag, for the reader's tolerance cases.
Data mid_game() {
  Data d = after_setup();
  d.level = 5, d.imagePosition = 16, d.levelIndex = 4;
  // The null takes no id, so this record has 27 string records, numbered 3 to 29 by default,
  // instead of 28.
  d.b[4].reset();
  d.t[11] = "t3";
  return d;
}

std::int32_t i32_at(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  // Each byte is widened to 32 unsigned bits before the shift, as a top byte of 0x80 or more would
  // not fit a signed int when moved up by 24. at() throws on an offset past the end.
  for (std::size_t k = 0; k < 4; ++k) u |= std::uint32_t{b.at(at + k)} << (8 * k);
  return static_cast<std::int32_t>(u);
}

// n must not exceed the size of b, or the start iterator would lie before the buffer.
Bytes tail(const Bytes& b, std::size_t n) {
  return Bytes(b.end() - static_cast<std::ptrdiff_t>(n), b.end());
}

TEST(RecordCodecEncode, WritesTheGameFilesByteForByte) {
  Data hinted = after_setup();
  hinted.t[11] = "t3";  // a coin hint gave btn12 the tag of slot 3
  const struct {
    const char* name;
    Data data;
    // Traced for the fresh save: 300 bytes up to the first string member, 14 null bytes, nine tag
    // records of 8 bytes and five of 9, and the end byte give 432. After the setup the letters
    // take 14 * 8 = 112 bytes instead of 14, hence 530. The tag "t3" is one byte shorter than
    // "b12", hence 529.
    std::size_t size;
    Bytes lastString;  // the t14 record and the end record
  } cases[] = {
      {"fresh first save", fresh_save(), 432, {6, 16, 0, 0, 0, 3, 'b', '1', '4', 11}},
      {"after level setup", after_setup(), 530, {6, 30, 0, 0, 0, 3, 'b', '1', '4', 11}},
      {"t12 holds t3", hinted, 529, {6, 30, 0, 0, 0, 3, 'b', '1', '4', 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = record_codec::encode(c.data);
    // Stops the test on a wrong size, because the checks below index the bytes without a bounds
    // check.
    ASSERT_EQ(bytes.size(), c.size);
    // Compares with the test's own builder. The fixed offsets that follow pin the layout a second
    // time, so a mistake shared by encoder and builder would still show.
    EXPECT_EQ(bytes, build(c.data, {}));

    const Bytes header = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 17), header);
    EXPECT_EQ(bytes[17], 12);  // library record
    EXPECT_EQ(i32_at(bytes, 18), 2);
    EXPECT_EQ(bytes[22], 70);
    EXPECT_EQ(bytes[93], 5);  // class record
    EXPECT_EQ(i32_at(bytes, 94), 1);
    EXPECT_EQ(Bytes(bytes.begin() + 98, bytes.begin() + 103), (Bytes{4, 'D', 'a', 't', 'a'}));
    EXPECT_EQ(i32_at(bytes, 103), 32);
    EXPECT_EQ(Bytes(bytes.begin() + 107, bytes.begin() + 113), (Bytes{5, 'l', 'e', 'v', 'e', 'l'}));
    EXPECT_EQ(Bytes(bytes.begin() + 243, bytes.begin() + 247), (Bytes{3, 't', '1', '4'}));
    EXPECT_EQ(Bytes(bytes.begin() + 247, bytes.begin() + 252), (Bytes{0, 0, 0, 0, 1}));
    EXPECT_EQ(Bytes(bytes.begin() + 279, bytes.begin() + 283), (Bytes{8, 8, 8, 1}));
    EXPECT_EQ(i32_at(bytes, 283), 2);
    EXPECT_EQ(i32_at(bytes, 287), 1);  // level
    EXPECT_EQ(i32_at(bytes, 291), 0);
    EXPECT_EQ(i32_at(bytes, 295), 0);
    EXPECT_EQ(bytes[299], 1);  // instaFirstTime
    EXPECT_EQ(tail(bytes, 10), c.lastString);

    EXPECT_EQ(record_codec::decode(bytes), c.data);
  }
  // Letters are 2-byte UTF-8; null letters are single bytes at 300..313.
  const Bytes setup = record_codec::encode(after_setup());
  EXPECT_EQ(Bytes(setup.begin() + 300, setup.begin() + 308),
            (Bytes{6, 3, 0, 0, 0, 2, 0xD0, 0x9A}));  // b1 = "К", id 3
  const Bytes first = record_codec::encode(fresh_save());
  const Bytes nulls_then_t1{10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  10,
                            10, 10, 10, 6,  3,  0,  0,  0,  2,  'b', '1'};
  EXPECT_EQ(Bytes(first.begin() + 300, first.begin() + 322), nulls_then_t1);
}

TEST(RecordCodecEncode, InstaFirstTimeIsOneByteAndAnyNonZeroReadsTrue) {
  Data d = fresh_save();
  d.instaFirstTime = false;
  Bytes bytes = record_codec::encode(d);
  ASSERT_EQ(bytes.size(), 432u);
  EXPECT_EQ(bytes[299], 0);
  EXPECT_EQ(record_codec::decode(bytes), d);

  // The list type is spelled out so that its elements are bytes. The same buffer is patched at
  // offset 299 each time, leaving the rest of the stream as encoded.
  for (const std::uint8_t v : std::initializer_list<std::uint8_t>{1, 2, 0x7F, 0x80, 0xFF}) {
    SCOPED_TRACE(int{v});
    bytes[299] = v;
    const auto read = record_codec::decode(bytes);
    // The result is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->instaFirstTime);
    Data expected = d;
    expected.instaFirstTime = true;
    EXPECT_EQ(*read, expected);
  }
}

TEST(RecordCodecRoundTrip, VariedRecordsReadBackUnchanged) {
  Data last;  // written after the last level
  last.level = 108, last.imagePosition = 428, last.levelIndex = 107;
  last.instaFirstTime = false;
  // The texts cover null, empty, two letters in one field, and the edges of UTF-8: U+10FFFF,
  // U+FFFF, U+D7FF just below the surrogates, and U+10000, the first code point of four bytes. The
  // test for bad text holds the neighbours that must be refused.
  last.b = {"Ж",
            std::nullopt,
            "",
            "Ң",
            "Ё",
            std::nullopt,
            "ӨӨ",
            "a",
            "\xF0\x9F\x98\x80",
            "\xF4\x8F\xBF\xBF",
            "\xEF\xBF\xBF",
            "\xED\x9F\xBF",
            "\xF0\x90\x80\x80",
            "Ә"};
  home_tags(last);
  // Comes after home_tags, which would overwrite these three tags.
  last.t[2] = "t10", last.t[6] = std::nullopt, last.t[13] = "t1";

  Data extremes;  // every text null; a long text needs a two-byte length prefix
  extremes.level = INT_MIN, extremes.imagePosition = -1, extremes.levelIndex = INT_MAX;
  Data long_text = fresh_save();
  // Builds 200 bytes of text from 100 two-byte letters, so the length prefix is C8 01. value_or
  // covers the first pass, where the field is still null.
  for (int k = 0; k < 100; ++k) long_text.b[0] = long_text.b[0].value_or("") + "Ү";

  for (const Data& d : {last, extremes, long_text}) {
    SCOPED_TRACE(d.level);
    const Bytes bytes = record_codec::encode(d);
    EXPECT_EQ(bytes, build(d, {}));
    EXPECT_EQ(record_codec::decode(bytes), d);
  }
  // With no string records the size is fixed: 300 bytes up to the first string member, 28 null
  // records and the end record, 329 in total.
  EXPECT_EQ(record_codec::encode(extremes).size(), 300u + 28 + 1);
}

TEST(RecordCodecDecode, ToleratesOtherWritersLayouts) {
  std::vector<std::size_t> reversed, strings_first;
  // Counts down from 31 to 0. The test happens before the decrement takes effect in the body, so
  // the unsigned counter never wraps inside the loop.
  for (std::size_t m = 32; m-- > 0;) reversed.push_back(m);
  // Gives 4 to 31 and then 0 to 3, as 32 to 35 wrap round to the plain members.
  for (std::size_t m = 4; m < 36; ++m) strings_first.push_back(m % 32);

  Data t2_is_t1 = mid_game();
  // Both tags become "b1". The plain record has "b2" in t2, so a reader that did not follow the
  // reference could not match this.
  t2_is_t1.t[1] = t2_is_t1.t[0];
  Data t2_is_top_level = mid_game();
  t2_is_top_level.t[1] = "Ок";

  const struct {
    const char* name;
    Shape shape;
    Data expected;
  } cases[] = {
      {"ids renumbered",
       {.rootId = 7, .classId = 7, .libraryId = 9, .classLibraryId = 9, .firstStringId = 100},
       mid_game()},
      {"largest ids",
       {.rootId = INT_MAX,
        .classId = INT_MAX,
        .libraryId = 1,
        .classLibraryId = 1,
        .firstStringId = INT_MAX - 40},
       mid_game()},
      {"other library version text",
       {.libraryName = "Assembly-CSharp, Version=1.2.3.4, Culture=ky-KG, PublicKeyToken=0af1"},
       mid_game()},
      {"library name without details", {.libraryName = "Assembly-CSharp"}, mid_game()},
      {"library after other records",
       {.libraryId = 40,
        .classLibraryId = 40,
        .beforeLibrary = Builder().string(50, "x").library(2, "UnityEngine").out},
       mid_game()},
      {"library and class apart",
       {.beforeClass = Builder().string(60, "").library(61, "mscorlib").out},
       mid_game()},
      {"t2 refers to t1", {.sameAs = {{kT2, kT1}}}, t2_is_t1},
      {"t2 refers to a string before the class",
       {.refIds = {{kT2, 77}}, .beforeClass = Builder().string(77, "Ок").out},
       t2_is_top_level},
      {"members in reverse order", {.order = reversed}, mid_game()},
      {"string members first", {.order = strings_first}, mid_game()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is always built from the mid-game record, even where another result is expected:
    // the reference in the shape takes the place of t2's own text.
    EXPECT_EQ(record_codec::decode(build(mid_game(), c.shape)), c.expected);
  }
}

TEST(RecordCodecDecode, RootMustBeTheDataClassOfAssemblyCSharp) {
  // The root id leads to a string record whose text happens to be "Data". The stream has a library
  // and an end record but no class, so matching on the text alone must not be enough.
  const Bytes string_root =
      Builder().header(5).library(2, kLibraryName).string(5, "Data").u8(11).out;
  EXPECT_EQ(record_codec::decode(string_root), std::nullopt);

  const struct {
    const char* name;
    Shape shape;
  } cases[] = {
      {"root names t1's string record", {.rootId = 3}},
      {"root names no object", {.rootId = 99}},
      {"class of another name", {.className = "Daten"}},
      {"class name in other case", {.className = "data"}},
      {"class name with a namespace", {.className = "Game.Data"}},
      {"library of another name", {.libraryName = "UnityEngine, Version=0.0.0.0"}},
      {"library name only starting alike",
       {.libraryName = "Assembly-CSharp-firstpass, Version=0.0.0.0, Culture=neutral"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_codec::decode(build(mid_game(), c.shape)), std::nullopt);
  }
}

TEST(RecordCodecDecode, RejectsBrokenStructure) {
  // Leaves out member 31, t14. The count, names, kinds and values all follow the shorter order, so
  // the stream agrees with itself and only the absent member can cause the refusal.
  std::vector<std::size_t> missing_one;
  for (std::size_t m = 0; m < 31; ++m) missing_one.push_back(m);
  std::vector<std::string> names;
  for (std::size_t m = 0; m < 32; ++m) names.push_back(member_name(m));
  // Works on a copy of the name list, so each case differs from the regular names at one position
  // only.
  auto renamed = [&](std::size_t at, std::string name) {
    std::vector<std::string> n = names;
    n[at] = std::move(name);
    return n;
  };
  // Moves names but not kinds, types or values. swapped(0, 4) puts "b1" on an Int32 and "level" on
  // a string.
  auto swapped = [&](std::size_t a, std::size_t b) {
    std::vector<std::string> n = names;
    std::swap(n[a], n[b]);
    return n;
  };

  const struct {
    const char* name;
    Shape shape;
  } cases[] = {
      {"library after the class", {.libraryAfterClass = true}},
      {"class names an unknown library", {.classLibraryId = 3}},
      {"string id equals the class id", {.firstStringId = 1}},
      {"two libraries with one id", {.beforeLibrary = Builder().library(2, "Other").out}},
      {"two strings with one id", {.beforeClass = Builder().string(3, "x").out}},
      {"reference to a later string", {.sameAs = {{kT2, kT3}}}},
      {"reference to an unknown id", {.refIds = {{kT2, 999}}}},
      {"reference to the Data object", {.refIds = {{kT2, 1}}}},
      {"zero object id", {.rootId = 0, .classId = 0}},
      {"negative library id", {.libraryId = -2, .classLibraryId = -2}},
      {"a member missing", {.order = missing_one}},
      {"a member name twice", {.names = renamed(2, "level")}},
      {"an unknown member name", {.names = renamed(2, "levelIdx")}},
      // Same value sizes, so only a per-name check of kind and type notices these.
      {"string kind for level", {.names = swapped(0, 4)}},
      {"Int32 type for instaFirstTime", {.names = swapped(0, 3)}},
      {"top-level null record", {.beforeClass = {10}}},
      {"top-level reference record", {.beforeClass = {9, 3, 0, 0, 0}}},
      {"string record instead of the end",
       {.afterEnd = Builder().string(90, "x").out, .end = false}},
      {"bytes after the end record", {.afterEnd = {0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_codec::decode(build(mid_game(), c.shape)), std::nullopt);
  }
}

TEST(RecordCodecDecode, RejectsCorruptFields) {
  // Offsets in the fresh first save; t14's record starts at 422.
  const Bytes valid = record_codec::encode(fresh_save());
  // The offsets in the table hold for this size only. With a different layout the patches would
  // hit other fields, and the refusals would no longer show what the case names say.
  ASSERT_EQ(valid.size(), 432u);
  ASSERT_TRUE(record_codec::decode(valid));
  const struct {
    const char* name;
    std::size_t at;
    std::size_t erase;
    Bytes put;
  } cases[] = {
      {"stream not starting with the header", 0, 1, {12}},
      {"header major version 2", 9, 1, {2}},
      {"record type outside the subset", 17, 1, {7}},
      {"unknown record type", 17, 1, {0xEE}},
      {"typed primitive as a string member", 300, 1, {8}},
      {"null-multiple as a string member", 300, 1, {13}},
      {"length prefix of 2^31 - 1", 22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
      // 70 plus a bit beyond 32: wraps round to the right length if bits are not checked.
      {"length prefix overflowing 31 bits", 22, 1, {0xC6, 0x80, 0x80, 0x80, 0x10}},
      {"length prefix of six bytes", 22, 1, {0xC6, 0x80, 0x80, 0x80, 0x80, 0x00}},
      {"string length past the input", 427, 1, {0x7F}},
      {"member count 2^31 - 1", 103, 4, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"member count -1", 103, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"member kind Object", 247, 1, {2}},
      {"primitive type Int16", 279, 1, {7}},
      {"bad UTF-8 in the library name", 23, 1, {0xFF}},
      {"bad UTF-8 in a member name", 108, 1, {0xC0}},
      {"end record missing", 431, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = valid;
    // The replacement may be longer or shorter than what it replaces: a length prefix grows from
    // one byte to five or six, and an empty put just removes bytes. Erasing first keeps the
    // insertion offset valid, even for the last byte at 431.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(c.at),
                bytes.begin() + static_cast<std::ptrdiff_t>(c.at + c.erase));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(c.at), c.put.begin(), c.put.end());
    EXPECT_EQ(record_codec::decode(bytes), std::nullopt);
  }
}

TEST(RecordCodecDecode, RejectsTextThatIsNotUtf8) {
  // These are bytes that never begin a character, a lone continuation byte, overlong forms, a
  // surrogate, a value above U+10FFFF, a five-byte form, and characters cut short, the last one
  // after a complete letter.
  const char* const bad[] = {
      "\xFF",
      "\x80",
      "\xC0\x80",
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xED\xA0\x80",
      "\xF0\x80\x80\x80",
      "\xF4\x90\x80\x80",
      "\xF8\x88\x80\x80",
      "\xD0",
      "\xE2\x82",
      "\xD0\x9A\xD0",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    Data d = after_setup();
    // Only the text of t5 is bad. The unchanged record is shown to read back in the byte-for-byte
    // test, so the refusal comes from this field.
    d.t[4] = text;
    EXPECT_EQ(record_codec::decode(record_codec::encode(d)), std::nullopt);
  }
}

TEST(RecordCodecDecode, RejectsEveryTruncation) {
  Shape tolerant;
  // The third stream also has a reference, records ahead of the class and a letter of 300 bytes,
  // whose prefix AC 02 lets a cut fall between the two prefix bytes.
  tolerant.sameAs = {{kT2, kT1}};
  tolerant.beforeClass = Builder().string(70, "ok").library(71, "Other").out;
  Data long_letter = mid_game();
  long_letter.b[0] = std::string(300, 'x');
  const Bytes streams[] = {record_codec::encode(fresh_save()), record_codec::encode(after_setup()),
                           build(long_letter, tolerant)};
  for (const Bytes& full : streams) {
    // The full stream has to be readable, or the refusals of its shorter versions would prove
    // nothing.
    ASSERT_TRUE(record_codec::decode(full));
    // Starts at 0, so empty input is covered, and stops one byte short of the full length, where
    // just the end record is missing.
    for (std::size_t n = 0; n < full.size(); ++n) {
      // An exact-size copy, so that the sanitizer sees any read past the end.
      const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_EQ(record_codec::decode(cut), std::nullopt) << "length " << n;
    }
  }
}

TEST(RecordCodecDecode, AllocatesInProportionToTheInput) {
  Bytes huge_count = record_codec::encode(fresh_save());
  // Writes FF FF FF 7F, low byte first, over the member count at offset 103, making it 2^31 - 1 in
  // a file of 432 bytes.
  huge_count[103] = 0xFF, huge_count[104] = 0xFF, huge_count[105] = 0xFF, huge_count[106] = 0x7F;
  Bytes huge_length = Builder().header(1).u8(12).i32(2).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).out;
  // The record breaks off after its length prefix at byte 27, so 373 bytes of filler stand against
  // a claimed length of 2^31 - 1.
  huge_length.resize(400, 'A');
  Builder many;  // thousands of small records ahead of a valid class record
  // Each record takes 6 bytes, 54000 in total. The ids run from 100 to 9099 and so stay clear of
  // the class, the library and the strings 3 to 29.
  for (int k = 0; k < 9000; ++k) many.string(100 + k, "");
  Shape crowded;
  crowded.beforeClass = many.out;
  const Bytes crowded_stream = build(mid_game(), crowded);
  // This case must decode successfully, so the stream is kept below the codec's file size limit.
  ASSERT_LT(crowded_stream.size(), record_codec::kMaxFileSize);

  const struct {
    const char* name;
    Bytes bytes;
    bool valid;
  } cases[] = {
      {"member count 2^31 - 1", huge_count, false},
      {"length prefix 2^31 - 1", huge_length, false},
      {"9000 string records", crowded_stream, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The probe is armed right before the call and disarmed right after it, so that the
    // allocations of the test's own checks and messages stay out of the figure.
    allocation_probe::arm();
    const auto read = record_codec::decode(c.bytes);
    const std::size_t largest = allocation_probe::disarm();
    EXPECT_EQ(read.has_value(), c.valid);
    // The limit grows with the input, not with the numbers it claims: for the 432-byte file it is
    // 3456 bytes, far below what 2^31 - 1 members would need.
    EXPECT_LE(largest, 8 * c.bytes.size());
  }
}

}  // namespace
