// Encodes the saved-game record as an MS-NRBF stream and decodes such streams defensively.
#include "app/persistence/record_codec.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace record_codec {
namespace {

// Record types (RecordTypeEnumeration) of the subset this file uses.
constexpr std::uint8_t kHeaderRecord = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kStringRecord = 6;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kLibraryRecord = 12;

// Member kinds (BinaryTypeEnumeration) and primitive types (PrimitiveTypeEnumeration).
constexpr std::uint8_t kKindPrimitive = 0;
constexpr std::uint8_t kKindString = 1;
constexpr std::uint8_t kPrimitiveBoolean = 1;
constexpr std::uint8_t kPrimitiveInt32 = 8;

constexpr std::int32_t kDataObjectId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstStringId = 3;
constexpr std::string_view kClassName = "Data";
constexpr std::string_view kAssemblyName = "Assembly-CSharp";
constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The members of Data in file order: three integers, a boolean, then 28 strings.
constexpr std::size_t kMemberCount = 32;
constexpr std::size_t kFirstStringMember = 4;
constexpr std::array<std::string_view, kMemberCount> kMemberNames = {
    "level",      "imagePosition",
    "levelIndex", "instaFirstTime",
    "b1",         "b2",
    "b3",         "b4",
    "b5",         "b6",
    "b7",         "b8",
    "b9",         "b10",
    "b11",        "b12",
    "b13",        "b14",
    "t1",         "t2",
    "t3",         "t4",
    "t5",         "t6",
    "t7",         "t8",
    "t9",         "t10",
    "t11",        "t12",
    "t13",        "t14",
};

std::uint8_t member_kind(std::size_t member) {
  return member < kFirstStringMember ? kKindPrimitive : kKindString;
}

std::uint8_t member_primitive(std::size_t member) {
  return member == 3 ? kPrimitiveBoolean : kPrimitiveInt32;
}

const std::optional<std::string>& string_member(const Data& data, std::size_t member) {
  const std::size_t k = member - kFirstStringMember;
  return k < 14 ? data.b[k] : data.t[k - 14];
}

std::optional<std::string>& string_member(Data& data, std::size_t member) {
  const std::size_t k = member - kFirstStringMember;
  return k < 14 ? data.b[k] : data.t[k - 14];
}

// ---- Writing ----------------------------------------------------------------------------

void write_u8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

void write_i32_le(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
}

// Byte length in 7-bit groups, low group first, high bit on all but the last; then the bytes.
void write_length_prefixed(std::vector<std::uint8_t>& out, std::string_view text) {
  std::size_t length = text.size();
  while (length >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(0x80 | (length & 0x7F)));
    length >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
}

// ---- Reading ----------------------------------------------------------------------------

// A byte range of the input. Parsing keeps ranges; text is copied only into the final record.
struct Text {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b0 = bytes[i];
    std::size_t extra = 0;
    std::uint8_t low = 0x80;  // allowed range of the second byte
    std::uint8_t high = 0xBF;
    if (b0 < 0x80) {
      extra = 0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - i - 1 < extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const std::uint8_t b = bytes[i + k];
      const std::uint8_t lo = k == 1 ? low : 0x80;
      const std::uint8_t hi = k == 1 ? high : 0xBF;
      if (b < lo || b > hi) return false;
    }
    i += extra + 1;
  }
  return true;
}

// Bounds-checked little-endian reads; every read fails rather than run past the input.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint32_t position() const { return static_cast<std::uint32_t>(pos_); }
  std::size_t remaining() const { return bytes_.size() - pos_; }

  std::optional<std::uint8_t> read_u8() {
    if (remaining() < 1) return std::nullopt;
    return bytes_[pos_++];
  }

  std::optional<std::int32_t> read_i32_le() {
    if (remaining() < 4) return std::nullopt;
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits |= std::uint32_t{bytes_[pos_++]} << (8 * k);
    return static_cast<std::int32_t>(bits);
  }

  // Object and library ids are positive.
  std::optional<std::int32_t> read_id_i32_le() {
    const auto id = read_i32_le();
    if (!id || *id <= 0) return std::nullopt;
    return id;
  }

  // At most five 7-bit groups, and the value must fit in 31 bits.
  std::optional<std::uint32_t> read_length_7bit() {
    std::uint32_t value = 0;
    for (int group = 0; group < 5; ++group) {
      const auto b = read_u8();
      if (!b) return std::nullopt;
      if (group == 4 && (*b & 0xF8) != 0) return std::nullopt;
      value |= std::uint32_t{*b & 0x7Fu} << (7 * group);
      if ((*b & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

  // A length-prefixed UTF-8 string whose bytes all lie inside the input.
  std::optional<Text> read_length_prefixed() {
    const auto length = read_length_7bit();
    if (!length || *length > remaining()) return std::nullopt;
    const Text text{position(), *length};
    if (!is_utf8(bytes_.subspan(text.offset, text.size))) return std::nullopt;
    pos_ += text.size;
    return text;
  }

  std::string_view view(Text text) const {
    return {reinterpret_cast<const char*>(bytes_.data()) + text.offset, text.size};
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Where a record with an id starts; ids are checked for uniqueness and order after the scan.
struct Placed {
  std::int32_t id = 0;
  std::uint32_t position = 0;
};

// A record that carries a text: a string record's value, or a library's name.
struct TextRecord {
  Placed at;
  Text text;
};

// A string member's value as read: none, its own string record, or a reference by id.
struct StringValue {
  enum class Kind { kNull, kText, kReference } kind = Kind::kNull;
  Text text;
  std::int32_t reference = 0;
};

// What the scan found; nothing here is trusted until `resolve` has checked it.
struct Stream {
  std::int32_t rootId = 0;
  std::vector<TextRecord> strings;
  std::vector<TextRecord> libraries;
  std::vector<Placed> classes;         // class records: id and position
  std::vector<Placed> classLibraries;  // the library id each class names, and its position
  std::vector<Placed> references;      // reference records: target id and position
  bool haveRoot = false;               // a class record with the root id was read as Data
  std::int32_t rootLibrary = 0;
  std::array<std::int32_t, 3> ints{};
  bool instaFirstTime = false;
  std::array<StringValue, kMemberCount - kFirstStringMember> texts;
};

class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

  // Reads header to end record; false on anything outside the accepted subset.
  bool scan() {
    if (in_.read_u8() != kHeaderRecord) return false;
    const auto rootId = in_.read_i32_le();
    const auto headerId = in_.read_i32_le();
    const auto major = in_.read_i32_le();
    const auto minor = in_.read_i32_le();
    if (!rootId || !headerId || major != 1 || minor != 0) return false;
    s_.rootId = *rootId;

    for (;;) {
      const std::uint32_t at = in_.position();
      const auto type = in_.read_u8();
      if (!type) return false;
      switch (*type) {
        case kLibraryRecord: {
          const auto id = in_.read_id_i32_le();
          const auto name = id ? in_.read_length_prefixed() : std::nullopt;
          if (!name) return false;
          s_.libraries.push_back({{*id, at}, *name});
          break;
        }
        case kClassWithMembersAndTypes:
          if (!read_class(at)) return false;
          break;
        case kStringRecord:
          if (!read_string_record(at)) return false;
          break;
        case kMessageEnd: return in_.remaining() == 0;
        default: return false;
      }
    }
  }

  Stream& stream() { return s_; }
  std::string_view view(Text text) const { return in_.view(text); }

 private:
  struct Member {
    Text name;
    std::uint8_t kind = 0;
    std::uint8_t primitive = 0;
  };

  bool read_string_record(std::uint32_t at) {
    const auto id = in_.read_id_i32_le();
    const auto text = id ? in_.read_length_prefixed() : std::nullopt;
    if (!text) return false;
    s_.strings.push_back({{*id, at}, *text});
    return true;
  }

  // A string member's value: string record, null record or reference record.
  std::optional<StringValue> read_string_value() {
    const std::uint32_t at = in_.position();
    const auto type = in_.read_u8();
    if (type == kObjectNull) return StringValue{};
    if (type == kStringRecord) {
      if (!read_string_record(at)) return std::nullopt;
      return StringValue{StringValue::Kind::kText, s_.strings.back().text, 0};
    }
    if (type == kMemberReference) {
      const auto id = in_.read_id_i32_le();
      if (!id) return std::nullopt;
      s_.references.push_back({*id, at});
      return StringValue{StringValue::Kind::kReference, {}, *id};
    }
    return std::nullopt;
  }

  // Maps the root's members to Data's by name: all 32 once each, of the right kind and type.
  // Fills `slots` with the Data member index of each class member.
  bool map_root_members(const std::vector<Member>& members, std::vector<std::size_t>& slots) {
    if (members.size() != kMemberCount) return false;
    std::array<bool, kMemberCount> seen{};
    for (const Member& m : members) {
      const auto found = std::find(kMemberNames.begin(), kMemberNames.end(), in_.view(m.name));
      if (found == kMemberNames.end()) return false;
      const auto member = static_cast<std::size_t>(found - kMemberNames.begin());
      if (seen[member] || m.kind != member_kind(member)) return false;
      if (m.kind == kKindPrimitive && m.primitive != member_primitive(member)) return false;
      seen[member] = true;
      slots.push_back(member);
    }
    return true;
  }

  bool read_class(std::uint32_t at) {
    const auto id = in_.read_id_i32_le();
    const auto name = id ? in_.read_length_prefixed() : std::nullopt;
    const auto count = name ? in_.read_i32_le() : std::nullopt;
    // Each member takes at least three bytes: its name's length, its kind and its value.
    if (!count || *count < 0 || static_cast<std::size_t>(*count) > in_.remaining() / 3) {
      return false;
    }
    std::vector<Member> members(static_cast<std::size_t>(*count));
    for (Member& m : members) {
      const auto memberName = in_.read_length_prefixed();
      if (!memberName) return false;
      m.name = *memberName;
    }
    for (Member& m : members) {
      const auto kind = in_.read_u8();
      if (kind != kKindPrimitive && kind != kKindString) return false;
      m.kind = *kind;
    }
    for (Member& m : members) {
      if (m.kind != kKindPrimitive) continue;
      const auto primitive = in_.read_u8();
      if (primitive != kPrimitiveBoolean && primitive != kPrimitiveInt32) return false;
      m.primitive = *primitive;
    }
    const auto libraryId = in_.read_id_i32_le();
    if (!libraryId) return false;
    s_.classes.push_back({*id, at});
    s_.classLibraries.push_back({*libraryId, at});

    // Only the root's values are kept; any other class is read through and checked.
    const bool isRoot = *id == s_.rootId;
    std::vector<std::size_t> slots;
    if (isRoot) {
      if (in_.view(*name) != kClassName || !map_root_members(members, slots)) return false;
      s_.haveRoot = true;
      s_.rootLibrary = *libraryId;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
      const Member& m = members[i];
      if (m.kind == kKindString) {
        const auto value = read_string_value();
        if (!value) return false;
        if (isRoot) s_.texts[slots[i] - kFirstStringMember] = *value;
      } else if (m.primitive == kPrimitiveInt32) {
        const auto value = in_.read_i32_le();
        if (!value) return false;
        if (isRoot) s_.ints[slots[i]] = *value;
      } else {
        const auto value = in_.read_u8();
        if (!value) return false;
        if (isRoot) s_.instaFirstTime = *value != 0;
      }
    }
    return true;
  }

  ByteReader in_;
  Stream s_;
};

// The record with `id` in a list sorted by id, or null.
const TextRecord* find_by_id(const std::vector<TextRecord>& sorted, std::int32_t id) {
  const auto it =
      std::lower_bound(sorted.begin(), sorted.end(), id,
                       [](const TextRecord& r, std::int32_t wanted) { return r.at.id < wanted; });
  return it != sorted.end() && it->at.id == id ? &*it : nullptr;
}

void sort_by_id(std::vector<TextRecord>& records) {
  std::sort(records.begin(), records.end(),
            [](const TextRecord& a, const TextRecord& b) { return a.at.id < b.at.id; });
}

// Whether two neighbours of a list sorted by id have the same id.
bool has_repeated_id(const std::vector<TextRecord>& sorted) {
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i - 1].at.id == sorted[i].at.id) return true;
  }
  return false;
}

// Checks ids and cross-record links of a scanned stream and builds the record.
std::optional<Data> resolve(Parser& parser) {
  Stream& s = parser.stream();
  if (!s.haveRoot) return std::nullopt;  // no object with the root id, or not a class

  // No two objects, string records and classes alike, share an id; nor do two libraries.
  std::vector<TextRecord> objects;
  objects.reserve(s.strings.size() + s.classes.size());
  objects.insert(objects.end(), s.strings.begin(), s.strings.end());
  for (const Placed& c : s.classes) objects.push_back({c, {}});
  sort_by_id(objects);
  sort_by_id(s.libraries);
  if (has_repeated_id(objects) || has_repeated_id(s.libraries)) return std::nullopt;
  // Every class names a library that came before it.
  for (const Placed& use : s.classLibraries) {
    const TextRecord* library = find_by_id(s.libraries, use.id);
    if (!library || library->at.position > use.position) return std::nullopt;
  }
  const TextRecord* rootLibrary = find_by_id(s.libraries, s.rootLibrary);
  const std::string_view libraryName = parser.view(rootLibrary->text);
  if (libraryName.substr(0, libraryName.find(',')) != kAssemblyName) return std::nullopt;

  // Every reference names a string record earlier in the stream.
  sort_by_id(s.strings);
  for (const Placed& ref : s.references) {
    const TextRecord* target = find_by_id(s.strings, ref.id);
    if (!target || target->at.position > ref.position) return std::nullopt;
  }

  Data data;
  data.level = s.ints[0];
  data.imagePosition = s.ints[1];
  data.levelIndex = s.ints[2];
  data.instaFirstTime = s.instaFirstTime;
  for (std::size_t k = 0; k < s.texts.size(); ++k) {
    const StringValue& value = s.texts[k];
    std::optional<std::string>& out = string_member(data, k + kFirstStringMember);
    if (value.kind == StringValue::Kind::kText) {
      out = std::string(parser.view(value.text));
    } else if (value.kind == StringValue::Kind::kReference) {
      out = std::string(parser.view(find_by_id(s.strings, value.reference)->text));
    }
  }
  return data;
}

}  // namespace

std::vector<std::uint8_t> encode(const Data& data) {
  std::vector<std::uint8_t> out;
  out.reserve(640);

  write_u8(out, kHeaderRecord);
  write_i32_le(out, kDataObjectId);  // RootId
  write_i32_le(out, -1);             // HeaderId
  write_i32_le(out, 1);              // MajorVersion
  write_i32_le(out, 0);              // MinorVersion

  write_u8(out, kLibraryRecord);
  write_i32_le(out, kLibraryId);
  write_length_prefixed(out, kLibraryName);

  write_u8(out, kClassWithMembersAndTypes);
  write_i32_le(out, kDataObjectId);
  write_length_prefixed(out, kClassName);
  write_i32_le(out, static_cast<std::int32_t>(kMemberCount));
  for (std::string_view name : kMemberNames) write_length_prefixed(out, name);
  for (std::size_t m = 0; m < kMemberCount; ++m) write_u8(out, member_kind(m));
  for (std::size_t m = 0; m < kFirstStringMember; ++m) write_u8(out, member_primitive(m));
  write_i32_le(out, kLibraryId);

  write_i32_le(out, static_cast<std::int32_t>(data.level));
  write_i32_le(out, static_cast<std::int32_t>(data.imagePosition));
  write_i32_le(out, static_cast<std::int32_t>(data.levelIndex));
  write_u8(out, data.instaFirstTime ? 1 : 0);
  std::int32_t nextId = kFirstStringId;
  for (std::size_t m = kFirstStringMember; m < kMemberCount; ++m) {
    const std::optional<std::string>& value = string_member(data, m);
    if (!value) {
      write_u8(out, kObjectNull);
      continue;
    }
    write_u8(out, kStringRecord);
    write_i32_le(out, nextId++);
    write_length_prefixed(out, *value);
  }

  write_u8(out, kMessageEnd);
  return out;
}

std::optional<Data> decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxFileSize) return std::nullopt;
  Parser parser(bytes);
  if (!parser.scan()) return std::nullopt;
  return resolve(parser);
}

}  // namespace record_codec
