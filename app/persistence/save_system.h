// The save file: where it lives, writing a record, reading it back.
#pragma once

#include <optional>
#include <string>

#include "app/persistence/data.h"
#include "platform/services.h"

namespace SaveSystem {

// The persistent data directory, the directory separator, then "player.data".
std::string SaveFilePath(const platform::Files& files);

// Replaces the save file with `data`. A write that cannot be made leaves the previous file
// intact and is written to the debug log; false then.
bool SaveDatas(const Data& data, platform::Files& files, platform::System& log);

// The record in the save file, or nothing. A missing file writes "File not found" to the
// debug log; a file that is not a record gives nothing, silently.
std::optional<Data> LoadData(const platform::Files& files, platform::System& log);

}  // namespace SaveSystem
