// Files in the page's memory, written through to IndexedDB or localStorage (storage_files.js).
#include "platform/web/storage_files.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/web/scope_name.h"

extern "C" {
// storage_files.js
void soz_store_open(const char* name, const char* legacy);
void soz_store_claim(int request);
int soz_store_length(const char* path);
void soz_store_copy(const char* path, std::uint8_t* out);
int soz_store_write(const char* path, const std::uint8_t* bytes, int size);
int soz_store_move(const char* from, const char* to);
}

namespace platform::web {
namespace {

StorageFiles* current = nullptr;  // the page's one store, for the entry points below

// The codes of storage_files.js's sozStoreOutcome.
enum Outcome { kFailed = 0, kStored = 1, kMemoryOnly = 2, kSuperseded = 3 };

}  // namespace

StorageFiles::StorageFiles(const std::string& name, Events events) : events_(std::move(events)) {
  // Set before the page is called, so that an outcome reported from then on finds this object.
  current = this;
  soz_store_open(name.c_str(), legacyName(name).c_str());
}

StorageFiles::~StorageFiles() {
  // A newer store may have taken the place already; its registration must survive the end of the
  // older one.
  if (current == this) current = nullptr;
}

void StorageFiles::claim(Callback<void()> claimed) {
  claimed_ = std::move(claimed);
  // The page hands this number back through soz_storage_claimed, which tells a late answer from
  // the current one.
  soz_store_claim(++claims_);
}

void StorageFiles::claimDone(int request) {
  // After two claims, claims_ is 2: answer 1 is dropped and answer 2 runs the callback. An
  // abandoned claim has the right number but an empty callback.
  if (request != claims_ || !claimed_) return;
  // Emptied before the call, so that the callback may itself start a new claim without losing it,
  // and a repeated answer does nothing.
  auto claimed = std::exchange(claimed_, nullptr);
  claimed();
}

void StorageFiles::outcome(int code) {
  switch (code) {
    case kFailed:
    case kStored:
      if (events_.written) events_.written(code == kStored);
      break;
    case kMemoryOnly:
      if (events_.memoryOnly) events_.memoryOnly();
      break;
    case kSuperseded:
      if (events_.superseded) events_.superseded();
      break;
    default: break;
  }
}

bool StorageFiles::exists(const std::string& path) const {
  // Only -1 means absent. An item that read() reports as NotAFile still exists here, so move()
  // will not replace it.
  return soz_store_length(path.c_str()) != -1;
}

FileRead StorageFiles::read(const std::string& path, std::size_t limit) const {
  const int length = soz_store_length(path.c_str());
  if (length == -1) return {FileRead::Status::Absent, {}};
  // An item that is not base64 is no file the game wrote.
  if (length < 0) return {FileRead::Status::NotAFile, {}};
  // Checked before anything is allocated; a file of exactly `limit` bytes is still read.
  if (static_cast<std::size_t>(length) > limit) return {FileRead::Status::TooLarge, {}};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  soz_store_copy(path.c_str(), bytes.data());
  return {FileRead::Status::Read, std::move(bytes)};
}

bool StorageFiles::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return owned(soz_store_write(path.c_str(), bytes.data(), static_cast<int>(bytes.size())));
}

bool StorageFiles::move(const std::string& from, const std::string& to) {
  // A copy set aside never replaces an earlier one.
  if (!exists(from) || exists(to)) return false;
  return owned(soz_store_move(from.c_str(), to.c_str()));
}

// Shared by write() and move(): a zero from the page raises the superseded event at once, inside
// the caller's own call, while outcome() can raise the same event later.
bool StorageFiles::owned(int accepted) {
  if (accepted != 0) return true;
  if (events_.superseded) events_.superseded();
  return false;
}

}  // namespace platform::web

// ---- Entry points of storage_files.js --------------------------------------------------------
extern "C" {

EMSCRIPTEN_KEEPALIVE void soz_storage_claimed(int request) {
  // The page may answer after the store is destroyed; the answer is then dropped.
  if (platform::web::current != nullptr) platform::web::current->claimDone(request);
}

EMSCRIPTEN_KEEPALIVE void soz_storage_outcome(int code) {
  if (platform::web::current != nullptr) platform::web::current->outcome(code);
}

}  // extern "C"
