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

// What reading the save file found.
struct Loaded {
  enum class Status {
    Record,      // `record` holds it
    Absent,      // no save file: a first run
    Unreadable,  // the file could not be read: what it holds is not known
    NotARecord,  // the file holds nothing the game could have written
  };
  Status status = Status::Absent;
  Data record;  // when the status is Record
};

// Reads the save file. A missing file writes "File not found" to the debug log, one that
// cannot be read a line naming it; a file that is not a record is not logged.
Loaded Load(const platform::Files& files, platform::System& log);

// The record in the save file, or nothing.
inline std::optional<Data> LoadData(const platform::Files& files, platform::System& log) {
  Loaded loaded = Load(files, log);
  if (loaded.status != Loaded::Status::Record) return std::nullopt;
  return std::move(loaded.record);
}

}  // namespace SaveSystem
