// The raster files: a header (magic, key, size, format, checksum), then the pixels.
#include "platform/sdl/raster_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::sdl {
namespace {

// Keeps rasters and lists of keys as files in one directory, each with a magic and a checksum that
// are tested again on reading. A raster's key is hashed to name its file and is also written into
// it, so a read can tell apart two keys that share a hash. Both kinds of write end in the same
// replacement step, which puts a finished file in place of the old one. The first valid raster
// stored through an object also trims the directory. A failed read yields an empty result, and a
// failed write is dropped silently.
constexpr char kMagic[8] = {'R', 'A', 'S', 'T', 'E', 'R', '3', '2'};
constexpr std::uint32_t kMaxKey = 64 * 1024;
constexpr std::uint32_t kMaxSide = 16384;
// The side limit alone would let a header ask for 16384 * 16384 * 4 bytes, which is 1 GiB. This
// one stops at 64 MiB, which a 4096 x 4096 raster reaches exactly.
constexpr std::uint64_t kMaxPixelBytes = 64ull << 20;
// The whole cache: the rasters of many window sizes and levels fit well within this.
constexpr std::size_t kMaxFiles = 512;
constexpr std::uintmax_t kMaxBytes = 48ull << 20;
constexpr const char* kExtension = ".raster";

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// `s` must lie in 1..63: at 0 the right shift would be by 64, which is undefined.
std::uint64_t rotl(std::uint64_t v, int s) { return v << s | v >> (64 - s); }

// Lowest byte first whatever the machine's own order, as getLe reads it back: 0x01020304 is
// appended as 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}
void putU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}
std::uint64_t getLe(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

constexpr char kKeysMagic[8] = {'R', 'A', 'S', 'T', 'K', 'E', 'Y', 'S'};
constexpr std::uint32_t kMaxKeys = 4096;

// The checksum covers the size as well as the pixels.
std::uint64_t checksum(const Raster32& raster) {
  // The same six pixels hash alike as 2 x 3 and as 3 x 2; the hash of the shape tells them apart.
  std::string shape;
  putU32(shape, static_cast<std::uint32_t>(raster.w));
  putU32(shape, static_cast<std::uint32_t>(raster.h));
  return RasterCache::hash(raster.pixels.data(), raster.pixels.size() * 4) * kPrime1 ^
         RasterCache::hash(shape);
}

}  // namespace

RasterCache::RasterCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

// Mixes eight bytes at a time and the rest singly: 20 bytes make two words and four single steps.
// The size seeds the state, and an empty input reads no memory, so `data` may then be null.
std::uint64_t RasterCache::hash(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::uint64_t h = kPrime2 ^ (size * kPrime1);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    // Copied rather than cast, since `data` need not be aligned for a 64-bit read.
    std::memcpy(&word, bytes + i, 8);
    h ^= rotl(word * kPrime2, 31) * kPrime1;
    h = rotl(h, 27) * kPrime1 + kPrime2;
  }
  for (; i < size; ++i) h = rotl(h ^ (bytes[i] * kPrime1), 11) * kPrime2;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  return h;
}

std::filesystem::path RasterCache::fileOf(std::string_view key) const {
  // Sixteen hex digits and the terminating zero.
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash(key)));
  return dir_ / (std::string(name) + kExtension);
}

std::optional<Raster32> RasterCache::load(std::string_view key) const {
  if (dir_.empty()) return std::nullopt;
  const std::filesystem::path file = fileOf(key);
  std::error_code error;
  const std::uintmax_t fileSize = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
      std::memcmp(head, kMagic, sizeof kMagic) != 0) {
    return std::nullopt;
  }
  const auto keySize = static_cast<std::uint32_t>(getLe(head + 8, 4));
  // Compared before the string is allocated, so a damaged length cannot ask for more memory than
  // the caller's own key takes.
  if (keySize != key.size() || keySize > kMaxKey) return std::nullopt;
  std::string storedKey(keySize, '\0');
  if (!in.read(storedKey.data(), keySize) || storedKey != key) return std::nullopt;
  unsigned char shape[16];
  if (!in.read(reinterpret_cast<char*>(shape), sizeof shape)) return std::nullopt;
  // Held in 64 bits so that w * h * 4 cannot wrap once both sides are within bounds. The file must
  // then fit to the byte: a 10-byte key with a 2 x 3 raster needs 12 + 10 + 16 + 24 = 62.
  const std::uint64_t w = getLe(shape, 4);
  const std::uint64_t h = getLe(shape + 4, 4);
  // The size the header claims is checked against the file before anything is allocated.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h * 4 > kMaxPixelBytes ||
      fileSize != sizeof head + keySize + sizeof shape + w * h * 4) {
    return std::nullopt;
  }
  Raster32 raster;
  raster.w = static_cast<int>(w);
  raster.h = static_cast<int>(h);
  raster.pixels.resize(w * h);
  const auto bytes = static_cast<std::streamsize>(w * h * 4);
  if (!in.read(reinterpret_cast<char*>(raster.pixels.data()), bytes)) return std::nullopt;
  if (checksum(raster) != getLe(shape + 8, 8)) return std::nullopt;
  return raster;
}

void RasterCache::store(std::string_view key, const Raster32& raster) {
  if (dir_.empty() || raster.w <= 0 || raster.h <= 0 ||
      raster.pixels.size() !=
          static_cast<std::size_t>(raster.w) * static_cast<std::size_t>(raster.h)) {
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(dir_, error);
  if (error) return;
  // The directory exists by now, and trimming before the write means the new raster is not itself
  // a candidate for removal.
  if (!pruned_) {
    pruned_ = true;
    prune();
  }
  std::string head(kMagic, sizeof kMagic);
  putU32(head, static_cast<std::uint32_t>(key.size()));
  head.append(key);
  putU32(head, static_cast<std::uint32_t>(raster.w));
  putU32(head, static_cast<std::uint32_t>(raster.h));
  putU64(head, checksum(raster));
  replace(fileOf(key), head, raster.pixels.data(), raster.pixels.size() * 4);
}

std::vector<std::string> RasterCache::loadKeys(std::string_view name) const {
  if (dir_.empty()) return {};
  std::ifstream in(dir_ / (std::string(name) + ".keys"), std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // magic, count, then length-prefixed keys, then the checksum of all that precedes it
  if (bytes.size() < 20 || bytes.compare(0, 8, kKeysMagic, 8) != 0) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The smallest file is 20 bytes, an empty list: 8 of magic, 4 of count and 8 of checksum. So
  // `body` is at least 12 and the count can be read.
  const std::size_t body = bytes.size() - 8;
  if (hash(data, body) != getLe(data + body, 8)) return {};
  const std::uint64_t count = getLe(data + 8, 4);
  if (count > kMaxKeys) return {};
  std::vector<std::string> keys;
  std::size_t at = 12;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (at + 4 > body) return {};
    const std::uint64_t size = getLe(data + at, 4);
    at += 4;
    // The check above left `at` no greater than `body`, so the subtraction cannot wrap.
    if (size > kMaxKey || size > body - at) return {};
    keys.emplace_back(bytes, at, size);
    at += size;
  }
  // Bytes left over after the last key mean the count and the contents disagree, and the whole
  // list is refused.
  if (at != body) return {};
  return keys;
}

void RasterCache::storeKeys(std::string_view name, const std::vector<std::string>& keys) {
  if (dir_.empty() || keys.size() > kMaxKeys) return;
  std::string bytes(kKeysMagic, sizeof kKeysMagic);
  putU32(bytes, static_cast<std::uint32_t>(keys.size()));
  for (const std::string& key : keys) {
    // One oversized key gives up the whole list, since loadKeys would refuse it; the list already
    // on disk stays.
    if (key.size() > kMaxKey) return;
    putU32(bytes, static_cast<std::uint32_t>(key.size()));
    bytes += key;
  }
  putU64(bytes, hash(bytes));
  std::error_code error;
  std::filesystem::create_directories(dir_, error);
  if (!error) replace(dir_ / (std::string(name) + ".keys"), bytes, nullptr, 0);
}

void RasterCache::replace(const std::filesystem::path& file, const std::string& head,
                          const void* body, std::size_t bodySize) {
  std::filesystem::path temp = file;
  // The temp file sits beside its target, so the rename stays within one directory, and the
  // process id keeps two running processes from writing the same one. Its extension is no longer
  // `.raster`, so prune() passes over it.
  temp += ".tmp" + std::to_string(::getpid());
  std::error_code error;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    if (bodySize > 0)
      out.write(static_cast<const char*>(body), static_cast<std::streamsize>(bodySize));
    // Flushing here brings out a write error, such as a full disk, while the old file is still
    // untouched.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, error);
      return;
    }
  }
  std::filesystem::rename(temp, file, error);
  if (error) std::filesystem::remove(temp, error);
}

void RasterCache::prune() {
  struct Entry {
    std::filesystem::file_time_type time;
    std::uintmax_t size;
    std::filesystem::path path;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(dir_, error)) {
    if (!item.is_regular_file(error) || item.path().extension() != kExtension) continue;
    Entry entry{item.last_write_time(error), item.file_size(error), item.path()};
    if (error) continue;
    total += entry.size;
    entries.push_back(std::move(entry));
  }
  // Ordered by last write, not by use: load() leaves the time alone, so a raster read in every run
  // can still be the first to go.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.time < b.time; });
  std::size_t count = entries.size();
  for (const Entry& oldest : entries) {
    // The file count must fall below the limit, which leaves room for the raster about to be
    // stored: 512 files become 511. A file that cannot be removed stays counted, and the next
    // oldest is tried.
    if (count < kMaxFiles && total <= kMaxBytes) break;
    if (std::filesystem::remove(oldest.path, error)) {
      --count;
      total -= oldest.size;
    }
  }
}

}  // namespace platform::sdl
