// Writing and reading the save file through the platform's file service.
#include "app/persistence/save_system.h"

#include "app/persistence/record_codec.h"

namespace SaveSystem {

// SaveDatas and Load both take their path from here, so what one writes the other finds.
std::string SaveFilePath(const platform::Files& files) {
  return files.persistentDataPath() + files.separator() + "player.data";
}

bool SaveDatas(const Data& data, platform::Files& files, platform::System& log) {
  const std::string path = SaveFilePath(files);
  // The whole record is encoded in memory before the write is asked for.
  if (files.write(path, record_codec::encode(data))) return true;
  log.log("Could not save the game to " + path);
  return false;
}

Loaded Load(const platform::Files& files, platform::System& log) {
  using Status = platform::FileRead::Status;
  const std::string path = SaveFilePath(files);
  const platform::FileRead file = files.read(path, record_codec::kMaxFileSize);
  switch (file.status) {
    case Status::Absent: log.log("File not found"); return {Loaded::Status::Absent, {}};
    case Status::Unreadable:
      log.log("Could not read " + path);
      return {Loaded::Status::Unreadable, {}};
    // Both give the same result as bytes that fail to decode below, so a caller cannot tell these
    // cases apart.
    case Status::NotAFile:
    case Status::TooLarge: return {Loaded::Status::NotARecord, {}};
    // The one case that leaves the switch, so bytes are decoded only after a successful read.
    case Status::Read: break;
  }
  std::optional<Data> record = record_codec::decode(file.bytes);
  // An empty file ends here too, as NotARecord rather than Absent.
  if (!record) return {Loaded::Status::NotARecord, {}};
  return {Loaded::Status::Record, std::move(*record)};
}

}  // namespace SaveSystem
