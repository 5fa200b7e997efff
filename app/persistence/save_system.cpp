// Writing and reading the save file through the platform's file service.
#include "app/persistence/save_system.h"

#include "app/persistence/record_codec.h"

namespace SaveSystem {

std::string SaveFilePath(const platform::Files& files) {
  return files.persistentDataPath() + files.separator() + "player.data";
}

bool SaveDatas(const Data& data, platform::Files& files, platform::System& log) {
  const std::string path = SaveFilePath(files);
  // The whole stream is encoded in memory first, so the file service receives it in a single call.
  if (files.write(path, record_codec::encode(data))) return true;
  log.log("Could not save the game to " + path);
  return false;
}

std::optional<Data> LoadData(const platform::Files& files, platform::System& log) {
  const std::string path = SaveFilePath(files);
  // Checked ahead of the read so that a missing file gets its own log line; a failed read or
  // decode below returns nothing without logging here.
  if (!files.exists(path)) {
    log.log("File not found");
    return std::nullopt;
  }
  // Passes the same size limit that decode checks again on the bytes.
  auto bytes = files.read(path, record_codec::kMaxFileSize);
  if (!bytes) return std::nullopt;
  return record_codec::decode(*bytes);
}

}  // namespace SaveSystem
