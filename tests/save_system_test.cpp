// The save file: where it lives, the two saves of a first start-up, reading back what was
// written, and what the reader and the writer do when the file is missing, not a record, or
// cannot be written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using game_fixture::Bytes;
using game_fixture::GameRun;
using game_fixture::TempDir;

// A file service held in memory, with a separator of its own and writes that can be made to
// fail.
class MemoryFiles : public platform::Files {
 public:
  MemoryFiles(std::string directory, char separator)
      : directory_(std::move(directory)), separator_(separator) {}

  std::string persistentDataPath() const override { return directory_; }
  char separator() const override { return separator_; }
  bool exists(const std::string& path) const override { return files.count(path) > 0; }
  platform::FileRead read(const std::string& path, std::size_t limit) const override {
    using Status = platform::FileRead::Status;
    reads.push_back(path);
    const auto it = files.find(path);
    if (it == files.end()) return {Status::Absent, {}};
    if (it->second.size() > limit) return {Status::TooLarge, {}};
    return {Status::Read, it->second};
  }
  bool write(const std::string& path, const Bytes& bytes) override {
    if (failWrites) return false;
    files[path] = bytes;
    return true;
  }
  bool move(const std::string&, const std::string&) override { return false; }

  std::map<std::string, Bytes> files;
  mutable std::vector<std::string> reads;
  bool failWrites = false;

 private:
  std::string directory_;
  char separator_;
};

// The record of a fresh installation's first save: progress of level 1, no letters yet,
// home tags.
Data firstSave() { return game_fixture::levelRecord(0, {}); }

std::vector<Bytes> savesWritten(GameRun& run) {
  std::vector<Bytes> out;
  for (const auto& write : run.files().writes) {
    if (write.path == run.savePath()) out.push_back(write.bytes);
  }
  return out;
}

}  // namespace

TEST(SaveSystem, EveryReadAndWriteUsesTheDataDirectoryTheSeparatorAndPlayerData) {
  MemoryFiles files("C:\\Users\\p\\data", '\\');
  platform::headless::RecordingSystem log;
  const std::string path = "C:\\Users\\p\\data\\player.data";
  EXPECT_EQ(SaveSystem::SaveFilePath(files), path);

  ASSERT_TRUE(SaveSystem::SaveDatas(firstSave(), files, log));
  ASSERT_EQ(files.files.size(), 1u);
  EXPECT_EQ(files.files.begin()->first, path);
  EXPECT_EQ(SaveSystem::LoadData(files, log), firstSave());
  EXPECT_EQ(files.reads, std::vector<std::string>{path});
  EXPECT_TRUE(log.logLines.empty());
}

TEST(SaveSystem, AFirstStartUpSavesTheDealOnce) {
  GameRun run;
  const auto saves = savesWritten(run);
  ASSERT_EQ(saves.size(), 1u);

  // Before any deal: level 1, fourteen null letters, home tags; 432 bytes.
  const Bytes first = record_codec::encode(firstSave());
  ASSERT_EQ(first.size(), 432u);
  EXPECT_EQ(first, record_codec::encode(firstSave()));
  EXPECT_EQ(Bytes(first.begin() + 287, first.begin() + 300),
            (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Bytes(first.begin() + 300, first.begin() + 314), Bytes(14, 10));

  // The save of level setup: the same with the deal on the buttons; 530 bytes.
  const Bytes& second = saves[0];
  ASSERT_EQ(second.size(), 530u);
  EXPECT_EQ(record_codec::decode(second), run.game().record());
  EXPECT_EQ(second, run.saveBytes());
  // b1 is the first string record (id 3) and holds the letter on btn1.
  const std::string letter = run.letterOn(1);
  ASSERT_EQ(letter.size(), 2u);
  EXPECT_EQ(Bytes(second.begin() + 300, second.begin() + 308),
            (Bytes{6, 3, 0, 0, 0, 2, static_cast<std::uint8_t>(letter[0]),
                   static_cast<std::uint8_t>(letter[1])}));

  // The path of the file is what start-up logs.
  EXPECT_EQ(run.log().back(), SaveSystem::SaveFilePath(run.headless().files()));
}

TEST(SaveSystem, ASaveReplacesTheWholeFileAndReadsBackUnchanged) {
  TempDir dir;
  platform::DiskFiles files(dir.path());
  platform::headless::RecordingSystem log;

  Data hinted = game_fixture::levelRecord(
      4, {"А", "Л", "Т", "Ы", "Н", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й"});
  hinted.t[11] = "t3";  // a coin hint gave btn12 the tag of slot 3
  hinted.instaFirstTime = false;
  Data finished = game_fixture::levelRecord(107, {});

  for (const Data& data : {hinted, finished, firstSave()}) {
    SCOPED_TRACE(data.level);
    ASSERT_TRUE(SaveSystem::SaveDatas(data, files, log));
    EXPECT_EQ(game_fixture::readFile(dir.file("player.data")), record_codec::encode(data));
    EXPECT_EQ(SaveSystem::LoadData(files, log), data);
  }
  EXPECT_TRUE(log.logLines.empty());
}

TEST(SaveSystem, TheReaderLogsOnlyAMissingFile) {
  struct Case {
    const char* name;
    std::optional<Bytes> file;  // none: no file at the path
    std::vector<std::string> log;
  };
  Bytes tooLarge = record_codec::encode(firstSave());
  tooLarge.resize(record_codec::kMaxFileSize + 1, 0);
  const Case cases[] = {
      {"no file", std::nullopt, {"File not found"}},
      {"empty file", Bytes{}, {}},
      {"not a record", Bytes{'h', 'e', 'l', 'l', 'o'}, {}},
      {"a record padded past the size limit", tooLarge, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files("/data", '/');
    if (c.file) files.files["/data/player.data"] = *c.file;
    platform::headless::RecordingSystem log;
    EXPECT_EQ(SaveSystem::LoadData(files, log), std::nullopt);
    EXPECT_EQ(log.logLines, c.log);
  }
}

TEST(SaveSystem, AFailedWriteIsLoggedReportedAndKeepsThePreviousFile) {
  MemoryFiles files("/data", '/');
  platform::headless::RecordingSystem log;
  const Data before = game_fixture::levelRecord(2, {"Ж", "Е", "Р"});
  ASSERT_TRUE(SaveSystem::SaveDatas(before, files, log));

  files.failWrites = true;
  EXPECT_FALSE(SaveSystem::SaveDatas(firstSave(), files, log));
  EXPECT_EQ(log.logLines, std::vector<std::string>{"Could not save the game to /data/player.data"});
  EXPECT_EQ(SaveSystem::LoadData(files, log), before);
}
