// The raster files: a header (magic, key, size, checksum, opacity), then the pixels.
#include "platform/sdl/raster_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform::sdl {
namespace {

constexpr char kMagic[8] = {'R', 'A', 'S', 'T', '3', '2', 'v', '2'};
constexpr std::uint32_t kMaxKey = 64 * 1024;
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixelBytes = 64ull << 20;
// magic and key size; width, height, checksum, opacity
constexpr std::uint64_t kHeadBytes = 12 + 20;
// No raster file is longer: a longer file is not a raster, and is not read.
constexpr std::uint64_t kMaxFileBytes = kHeadBytes + kMaxKey + kMaxPixelBytes;
constexpr const char* kExtension = ".raster";
// A temp file is "<raster file's name>.tmp.<pid>.<random>"; one left by a writer that was
// killed is removed once it is this old.
constexpr const char* kTempMarker = ".raster.tmp.";
constexpr auto kStaleTemp = std::chrono::minutes(10);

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

// The checksum covers the size and the opacity as well as the pixels.
std::uint64_t checksum(const std::uint32_t* pixels, std::uint32_t w, std::uint32_t h, bool opaque) {
  std::string shape;
  putU32(shape, w);
  putU32(shape, h);
  putU32(shape, opaque ? 1 : 0);
  return RasterCache::hash(pixels, std::size_t{w} * h * 4) * kPrime1 ^ RasterCache::hash(shape);
}

// A raster file open for reading, when it is a regular file of at most kMaxFileBytes: the open
// neither blocks (a FIFO) nor follows a link, and the type and size are checked before a byte
// is read.
class RasterFile {
 public:
  explicit RasterFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)) {
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<std::uint64_t>(info.st_size) <= kMaxFileBytes) {
      size_ = static_cast<std::uint64_t>(info.st_size);
      regular_ = true;
    }
  }
  ~RasterFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  RasterFile(const RasterFile&) = delete;
  RasterFile& operator=(const RasterFile&) = delete;

  bool regular() const { return regular_; }
  std::uint64_t size() const { return size_; }
  // The next `n` bytes into `to`; false when the file ends first or cannot be read.
  bool read(void* to, std::size_t n) {
    auto* at = static_cast<char*>(to);
    while (n > 0) {
      const ssize_t got = ::read(fd_, at, n);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  bool regular_ = false;
  std::uint64_t size_ = 0;
};

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A temp file beside `file`, made new under a name no other writer uses (O_EXCL, and no link
// followed); -1 when none can be made. `temp` receives its path.
int createTemp(const std::filesystem::path& file, std::filesystem::path& temp) {
  static std::atomic<std::uint64_t> counter{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%016llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(RasterCache::hash(
                      std::to_string(counter.fetch_add(1)) + file.string())));
    temp = file;
    temp += suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool opaque(const std::uint32_t* pixels, std::size_t count) {
  // Without an early exit, so that the compiler checks many pixels at once.
  std::uint32_t all = 0xffffffffu;
  for (std::size_t i = 0; i < count; ++i) all &= pixels[i];
  return all >> 24 == 0xff;
}

RasterCache::RasterCache(std::filesystem::path dir, Bound bound)
    : dir_(std::move(dir)), bound_(bound) {}

std::uint64_t RasterCache::hash(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  const auto word = [bytes](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, bytes + at, 8);
    return w;
  };
  const auto mix = [](std::uint64_t h, std::uint64_t w) {
    h ^= rotl(w * kPrime2, 31) * kPrime1;
    return rotl(h, 27) * kPrime1 + kPrime2;
  };
  // Four lanes over blocks of 32 bytes: no lane waits for another's multiplications, so a
  // raster's checksum keeps up with reading it.
  std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    for (std::size_t k = 0; k < 4; ++k) {
      lanes[k] = rotl(lanes[k] + word(i + 8 * k) * kPrime2, 31) * kPrime1;
    }
  }
  std::uint64_t h = kPrime2 ^ (size * kPrime1);
  if (size >= 32) {
    for (const std::uint64_t lane : lanes) h = mix(h, lane);
  }
  for (; i + 8 <= size; i += 8) h = mix(h, word(i));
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

bool RasterCache::load(std::string_view key, const Destination& into) const {
  if (dir_.empty()) return false;
  RasterFile file(fileOf(key));
  if (!file.regular() || file.size() < kHeadBytes + key.size()) return false;
  std::string head(kHeadBytes + key.size(), '\0');
  if (!file.read(head.data(), head.size())) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || getLe(bytes + 8, 4) != key.size() ||
      head.compare(12, key.size(), key) != 0) {
    return false;
  }
  const unsigned char* shape = bytes + 12 + key.size();
  const std::uint64_t w = getLe(shape, 4);
  const std::uint64_t h = getLe(shape + 4, 4);
  const std::uint64_t opacity = getLe(shape + 16, 4);
  // The size the header claims is checked against the file before the pixels are given room.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h * 4 > kMaxPixelBytes ||
      opacity > 1 || file.size() != head.size() + w * h * 4) {
    return false;
  }
  const auto width = static_cast<std::uint32_t>(w), height = static_cast<std::uint32_t>(h);
  std::uint32_t* pixels = into(static_cast<int>(w), static_cast<int>(h), opacity == 1);
  return pixels != nullptr && file.read(pixels, w * h * 4) &&
         checksum(pixels, width, height, opacity == 1) == getLe(shape + 8, 8);
}

std::optional<Raster32> RasterCache::load(std::string_view key) const {
  Raster32 raster;
  const bool loaded = load(key, [&raster](int w, int h, bool) {
    raster = {
        w, h,
        std::vector<std::uint32_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
    return raster.pixels.data();
  });
  if (!loaded) return std::nullopt;
  return raster;
}

void RasterCache::store(std::string_view key, const Raster32& raster) {
  store({{std::string(key), raster}});
}

void RasterCache::store(const std::vector<std::pair<std::string, Raster32>>& rasters) {
  if (dir_.empty() || rasters.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(dir_, error);
  if (error) return;
  for (const auto& [key, raster] : rasters) write(key, raster);
  prune();
}

void RasterCache::write(std::string_view key, const Raster32& raster) {
  if (raster.w <= 0 || raster.h <= 0 || key.size() > kMaxKey ||
      raster.pixels.size() !=
          static_cast<std::size_t>(raster.w) * static_cast<std::size_t>(raster.h)) {
    return;
  }
  const auto w = static_cast<std::uint32_t>(raster.w), h = static_cast<std::uint32_t>(raster.h);
  const bool solid = opaque(raster);
  std::string head(kMagic, sizeof kMagic);
  putU32(head, static_cast<std::uint32_t>(key.size()));
  head.append(key);
  putU32(head, w);
  putU32(head, h);
  putU64(head, checksum(raster.pixels.data(), w, h, solid));
  putU32(head, solid ? 1 : 0);
  const std::filesystem::path file = fileOf(key);
  std::filesystem::path temp;
  const int fd = createTemp(file, temp);
  if (fd < 0) return;
  const bool written =
      writeAll(fd, head.data(), head.size()) &&
      writeAll(fd, reinterpret_cast<const char*>(raster.pixels.data()), raster.pixels.size() * 4);
  const bool closed = ::close(fd) == 0;
  std::error_code error;
  if (written && closed) std::filesystem::rename(temp, file, error);
  if (!written || !closed || error) std::filesystem::remove(temp, error);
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
  const auto staleBefore = std::filesystem::file_time_type::clock::now() - kStaleTemp;
  for (const auto& item : std::filesystem::directory_iterator(dir_, error)) {
    // Links and whatever else is not a regular file are not the cache's: left alone.
    if (!item.is_regular_file(error) || item.is_symlink(error)) continue;
    const std::string name = item.path().filename().string();
    const bool temp = name.find(kTempMarker) != std::string::npos;
    if (!temp && item.path().extension() != kExtension) continue;
    Entry entry{item.last_write_time(error), item.file_size(error), item.path()};
    if (error) continue;
    if (temp && entry.time < staleBefore) {
      std::filesystem::remove(entry.path, error);
      continue;
    }
    total += entry.size;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.time < b.time; });
  std::size_t count = entries.size();
  for (const Entry& oldest : entries) {
    if (count <= bound_.files && total <= bound_.bytes) break;
    // Another window may have removed it first: it is gone either way.
    std::filesystem::remove(oldest.path, error);
    --count;
    total -= oldest.size;
  }
}

}  // namespace platform::sdl
