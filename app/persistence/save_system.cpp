// Writing and reading the save file through the platform's file service.
#include "app/persistence/save_system.h"

#include "app/game/game.h"
#include "app/persistence/record_codec.h"
#include "platform/text.h"

Data Data::from(const Game& game) {
  Data data;
  data.level = game.level;
  data.imagePosition = game.imagePosition;
  data.levelIndex = game.levelIndex;
  data.instaFirstTime = game.instaFirstTime;
  for (std::size_t k = 0; k < 14; ++k) {
    if (game.b[k]) data.b[k] = platform::toUtf8(*game.b[k]);
    data.t[k] = game.tag[k];
  }
  return data;
}

namespace SaveSystem {

std::string SaveFilePath(const platform::Files& files) {
  return files.persistentDataPath() + files.separator() + "player.data";
}

bool SaveDatas(const Data& data, platform::Files& files, platform::System& log) {
  const std::string path = SaveFilePath(files);
  if (files.write(path, record_codec::encode(data))) return true;
  log.log("Could not save the game to " + path);
  return false;
}

bool SaveDatas(const Game& game) {
  // The services hold references, so a const controller still reaches writable services.
  const platform::Services& services = game.services();
  return SaveDatas(Data::from(game), services.files, services.system);
}

std::optional<Data> LoadData(const platform::Files& files, platform::System& log) {
  const std::string path = SaveFilePath(files);
  if (!files.exists(path)) {
    log.log("File not found");
    return std::nullopt;
  }
  auto bytes = files.read(path, record_codec::kMaxFileSize);
  if (!bytes) return std::nullopt;
  return record_codec::decode(*bytes);
}

}  // namespace SaveSystem
