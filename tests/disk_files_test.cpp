// Real files in a temporary directory: DiskFiles and the preference file kept through it.
#include "platform/disk_files.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_preferences.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;
using platform::DiskFiles;
using platform::FilePreferences;
using Bytes = std::vector<std::uint8_t>;

class TempDir : public ::testing::Test {
 protected:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "soz-files-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in the string's own buffer, so the pattern must be writable.
    // Aborting ends the run before a test can work with an empty dir, where path("x") would be
    // "/x".
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
  }
  ~TempDir() override {
    std::error_code ignored;
    // A test that stops early may leave the directory at mode 0555, and its entries could then not
    // be deleted. The error_code overloads keep the destructor from throwing.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
  }

  std::string path(const std::string& name) const { return dir + "/" + name; }
  std::set<std::string> listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  Bytes contents(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::string text(const std::string& name) const {
    const Bytes bytes = contents(name);
    return std::string(bytes.begin(), bytes.end());
  }

  std::string dir;
};

using DiskFilesTest = TempDir;
using Status = platform::FileRead::Status;

// The bytes of a read that succeeded, or nothing.
std::optional<Bytes> bytesRead(const platform::FileRead& read) {
  if (!read.read()) return std::nullopt;
  return read.bytes;
}

TEST_F(DiskFilesTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  DiskFiles files(dir);
  const std::string file = path("player.data");
  const Bytes first{0x00, 0x01, 0xFF, 0x00, 0x7F, 0x80};
  ASSERT_TRUE(files.write(file, first));
  EXPECT_EQ(bytesRead(files.read(file, 1024)), first);

  const Bytes shorter{0x42};
  ASSERT_TRUE(files.write(file, shorter));
  EXPECT_EQ(bytesRead(files.read(file, 1024)), shorter);

  ASSERT_TRUE(files.write(file, {}));
  EXPECT_EQ(bytesRead(files.read(file, 1024)), Bytes{});
  EXPECT_TRUE(files.exists(file));
  EXPECT_EQ(listing(), std::set<std::string>{"player.data"});
}

// A read tells a missing file, one that cannot be read, one that is no file and one over the
// limit apart; none of them blocks.
TEST_F(DiskFilesTest, ReadTellsWhyThereAreNoBytes) {
  DiskFiles files(dir);
  ASSERT_TRUE(files.write(path("ten"), Bytes(10, 0xAB)));
  fs::create_directory(path("sub"));
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);  // opened blocking, this would hang
  // /proc/self/mem is a regular file to fstat, whose first page fails to read (EIO).
  fs::create_symlink("/proc/self/mem", path("failing"));
  fs::create_symlink(path("loop"), path("loop"));  // open fails (ELOOP)
  const struct {
    const char* name;
    std::size_t limit;
    Status status;
    Bytes bytes;
  } cases[] = {
      {"ten", 10, Status::Read, Bytes(10, 0xAB)},
      {"ten", 9, Status::TooLarge, Bytes(9, 0xAB)},
      {"ten", 0, Status::TooLarge, {}},
      {"missing", 1024, Status::Absent, {}},
      {"sub", 1 << 20, Status::NotAFile, {}},
      {"pipe", 1024, Status::NotAFile, {}},
      {"failing", 1024, Status::Unreadable, {}},
      {"loop", 1024, Status::Unreadable, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
    const platform::FileRead read = files.read(path(c.name), c.limit);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.bytes, c.bytes);
  }
}

// A file that failed to read is not written over, and the player is told; once a read of it
// succeeds, it is written again.
TEST_F(DiskFilesTest, AFileThatFailedToReadIsNotWrittenOverUntilAReadSucceeds) {
  DiskFiles files(dir);
  int told = 0;
  files.setEvents({nullptr, [&] { ++told; }, nullptr});
  fs::create_symlink("/proc/self/mem", path("player.data"));
  EXPECT_EQ(files.read(path("player.data"), 1024).status, Status::Unreadable);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(files.write(path("player.data"), {1}));
  EXPECT_TRUE(fs::is_symlink(path("player.data")));

  fs::remove(path("player.data"));
  std::ofstream(path("player.data")) << "ok";
  EXPECT_EQ(files.read(path("player.data"), 1024).status, Status::Read);
  EXPECT_TRUE(files.write(path("player.data"), {1}));
  EXPECT_EQ(contents("player.data"), Bytes{1});
}

TEST_F(DiskFilesTest, ExistsIsTrueOnlyForFiles) {
  DiskFiles files(dir);
  ASSERT_TRUE(files.write(path("file"), {1}));
  // The directory takes a name that other tests give to a file, so the answer must come from what
  // the entry is.
  fs::create_directory(path("player.data"));
  EXPECT_TRUE(files.exists(path("file")));
  EXPECT_FALSE(files.exists(path("player.data")));
  EXPECT_FALSE(files.exists(dir));
  EXPECT_FALSE(files.exists(path("missing")));
}

TEST_F(DiskFilesTest, SetAsideNeverReplacesAnEarlierCopy) {
  DiskFiles files(dir);
  int kept = 0;
  files.setEvents({nullptr, nullptr, [&] { ++kept; }});
  for (std::uint8_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(files.write(path("player.data"), {n}));
    EXPECT_TRUE(files.setAside(path("player.data")));
  }
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(contents("player.data.bad"), Bytes{1});
  EXPECT_EQ(contents("player.data.bad2"), Bytes{2});
  EXPECT_EQ(contents("player.data.bad3"), Bytes{3});
  EXPECT_FALSE(files.move(path("player.data.bad"), path("player.data.bad2")));
  EXPECT_FALSE(files.setAside(path("missing")));
  EXPECT_EQ(listing(),
            (std::set<std::string>{"player.data.bad", "player.data.bad2", "player.data.bad3"}));
}

// A link planted where a temporary file could be is never followed: the file it points at
// stays as it was, and each write makes a temporary file of its own.
TEST_F(DiskFilesTest, WriteNeverFollowsAPlantedLink) {
  const std::string outside = dir + "-outside";
  std::ofstream(outside) << "keep";
  const std::set<std::string> planted{"player.data.tmp", "preferences.tmp",
                                      "player.data.tmp.000000"};
  for (const std::string& name : planted) fs::create_symlink(outside, path(name));
  DiskFiles files(dir);
  ASSERT_TRUE(files.write(path("player.data"), {1, 2}));
  ASSERT_TRUE(files.write(path("preferences"), {3}));
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  fs::remove(outside);
  EXPECT_FALSE(fs::is_symlink(path("player.data")));
  EXPECT_EQ(contents("player.data"), (Bytes{1, 2}));
  std::set<std::string> expected = planted;
  expected.insert({"player.data", "preferences"});
  EXPECT_EQ(listing(), expected);
}

// One game per directory: a second one finds it taken and writes nothing. The lock is held
// per open file, so two DiskFiles in one process stand for two games.
TEST_F(DiskFilesTest, ASecondGameOnTheDirectoryWritesNothing) {
  DiskFiles first(dir);
  ASSERT_EQ(first.lock(), DiskFiles::Lock::Held);
  ASSERT_TRUE(first.write(path("player.data"), {1}));

  DiskFiles second(dir);
  EXPECT_EQ(second.lock(), DiskFiles::Lock::InUse);
  EXPECT_TRUE(second.inUseElsewhere());
  EXPECT_FALSE(second.write(path("player.data"), {2}));
  EXPECT_FALSE(second.write(path("preferences"), {2}));
  EXPECT_FALSE(second.setAside(path("player.data")));
  EXPECT_EQ(bytesRead(second.read(path("player.data"), 16)), Bytes{1});
  EXPECT_EQ(listing(), (std::set<std::string>{".lock", "player.data"}));
}

// The folder removed while the game runs is made again, with its lock, before the next
// write; the temporary files an interrupted write left are removed when the lock is taken.
TEST_F(DiskFilesTest, ARemovedDirectoryIsMadeAgainAndLeftoversGo) {
  std::ofstream(path("player.data.tmp.a1B2c3")) << "cut short";
  std::ofstream(path("player.data.tmp.kept")) << "not one of ours";
  DiskFiles files(dir);
  ASSERT_EQ(files.lock(), DiskFiles::Lock::Held);
  EXPECT_EQ(listing(), (std::set<std::string>{".lock", "player.data.tmp.kept"}));

  fs::remove_all(dir);
  ASSERT_TRUE(files.write(path("player.data"), {7}));
  EXPECT_EQ(listing(), (std::set<std::string>{".lock", "player.data"}));
  DiskFiles other(dir);
  EXPECT_EQ(other.lock(), DiskFiles::Lock::InUse) << "the new directory's lock is held again";
}

TEST_F(DiskFilesTest, CreatesItsDirectoryWithParents) {
  DiskFiles files(dir + "/a/b/");
  // The trailing slash given to the constructor is dropped, which is why the write below puts
  // separator() before the file name.
  EXPECT_EQ(files.persistentDataPath(), dir + "/a/b");
  EXPECT_TRUE(fs::is_directory(dir + "/a/b"));
  EXPECT_TRUE(files.write(files.persistentDataPath() + files.separator() + "x", {1}));
}

TEST_F(DiskFilesTest, FailedWriteReturnsFalseAndKeepsTheOldFile) {
  DiskFiles files(dir);
  bool told = true;
  files.setEvents({[&](bool stored) { told = stored; }, nullptr, nullptr});
  const Bytes old{1, 2, 3};
  ASSERT_TRUE(files.write(path("player.data"), old));

  EXPECT_FALSE(files.write(path("missing/player.data"), {4}));
  EXPECT_FALSE(told);
  EXPECT_FALSE(fs::exists(path("missing")));

  // The target is a directory: the rename fails and the temporary file is cleaned up.
  fs::create_directory(path("dir"));
  EXPECT_FALSE(files.write(path("dir"), {4}));
  EXPECT_TRUE(fs::is_directory(path("dir")));
  EXPECT_EQ(listing(), (std::set<std::string>{"dir", "player.data"}));
  EXPECT_EQ(bytesRead(files.read(path("player.data"), 16)), old);
}

TEST_F(DiskFilesTest, WriteIntoReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  DiskFiles files(dir);
  const Bytes old{1, 2, 3};
  ASSERT_TRUE(files.write(path("player.data"), old));
  // Root ignores directory permissions, but not a read-only mount: a bind mount of the
  // directory over itself, in a mount namespace of this test process alone.
  const bool root = ::geteuid() == 0;
  if (!root) {
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  } else if (const char* at = dir.c_str();
             ::unshare(CLONE_NEWNS) != 0 ||
             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount(at, at, nullptr, MS_BIND, nullptr) != 0 ||
             ::mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    GTEST_SKIP() << "root, and no read-only mount can be made here: " << std::strerror(errno);
  }
  EXPECT_FALSE(files.write(path("player.data"), {4, 5}));
  ASSERT_EQ(root ? ::umount(dir.c_str()) : ::chmod(dir.c_str(), 0755), 0) << std::strerror(errno);
  EXPECT_EQ(bytesRead(files.read(path("player.data"), 16)), old);
  EXPECT_EQ(listing(), std::set<std::string>{"player.data"});
}

TEST(PreferencesFile, ParseKeepsGoodLinesAndSkipsTheRest) {
  using Map = std::map<std::string, int>;
  // Each text is parsed on its own, and a bad line costs only itself. A number must be plain
  // decimal with an optional minus, so "+5", " 5", "5x" and "0x10" are dropped. 2147483648 is one
  // past the int range and is skipped, not clamped. Keys may have 64 characters but not 65.
  const struct {
    const char* what;
    std::string text;
    Map expected;
  } cases[] = {
      {"empty", "", {}},
      {"good lines",
       "coins=120\nisRated=1\nratedDays=-3\n",
       {{"coins", 120}, {"isRated", 1}, {"ratedDays", -3}}},
      {"no trailing newline", "coins=5\nyesClicked=1", {{"coins", 5}, {"yesClicked", 1}}},
      {"32-bit limits",
       "lo=-2147483648\nhi=2147483647\n",
       {{"lo", -2147483648}, {"hi", 2147483647}}},
      {"junk lines between good ones",
       "hello\n\n=5\ncoins=\ncoins=5x\ncoins==5\ncoins=+5\ncoins= 5\ncoins=0x10\nisRated=1\n",
       {{"isRated", 1}}},
      {"out-of-range integers",
       "a=2147483648\nb=-2147483649\nc=99999999999999999999\nd=7\n",
       {{"d", 7}}},
      {"keys with bad characters",
       "co ins=1\nco-ins=2\n\xD0\xBA\xD0\xBE\xD0\xB8\xD0\xBD=3\nco.ins=4\nok_Key9=5\n",
       {{"ok_Key9", 5}}},
      {"an overlong key",
       std::string(65, 'k') + "=1\n" + std::string(64, 'k') + "=2\n",
       {{std::string(64, 'k'), 2}}},
      {"a later line wins", "coins=1\ncoins=2\n", {{"coins", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::parsePreferences(c.text), c.expected);
  }
}

using FilePreferencesTest = TempDir;

TEST_F(FilePreferencesTest, ValuesSurviveANewStoreOnTheSameDirectory) {
  platform::headless::RecordingSystem system;
  {
    // This scope destroys the first store and its DiskFiles, so the values read after it can come
    // only from the disk.
    DiskFiles files(dir);
    FilePreferences prefs(files, system);
    EXPECT_FALSE(prefs.hasKey("coins"));
    EXPECT_EQ(prefs.getInt("coins", 42), 42);
    prefs.setInt("coins", 120);
    prefs.setInt("ratedDays", -3);
    // Setting a key again replaces its value: 65 is read back below, not 120.
    prefs.setInt("coins", 65);
  }
  DiskFiles files(dir);
  FilePreferences prefs(files, system);
  EXPECT_TRUE(prefs.hasKey("coins"));
  EXPECT_EQ(prefs.getInt("coins", 0), 65);
  EXPECT_EQ(prefs.getInt("ratedDays", 0), -3);
  EXPECT_FALSE(prefs.hasKey("isRated"));
  EXPECT_EQ(listing(), std::set<std::string>{"preferences"});
  // The first store started with no preference file, and that is not logged as a failure.
  EXPECT_TRUE(system.logLines.empty());
}

TEST_F(FilePreferencesTest, FailedWriteIsLoggedAndRetriedAtTheNextWrite) {
  platform::headless::RecordingSystem system;
  DiskFiles files(dir);
  FilePreferences prefs(files, system);
  prefs.setInt("coins", 100);
  bool failing = true;
  files.setFaultHook([&](const std::string&) { return !failing; });

  prefs.setInt("coins", 150);
  ASSERT_EQ(system.logLines.size(), 1u);
  EXPECT_NE(system.logLines[0].find(path("preferences")), std::string::npos) << system.logLines[0];
  EXPECT_EQ(prefs.getInt("coins", 0), 150);                           // kept for this run
  EXPECT_EQ(FilePreferences(files, system).getInt("coins", 0), 100);  // the old file intact

  failing = false;
  prefs.setInt("isRated", 1);
  EXPECT_EQ(system.logLines.size(), 1u);  // the retry succeeded quietly
  FilePreferences reread(files, system);
  EXPECT_EQ(reread.getInt("coins", 0), 150);
  EXPECT_EQ(reread.getInt("isRated", 0), 1);
}

// A key the file cannot hold must not leak into other keys when it is written out.
TEST_F(FilePreferencesTest, KeyThatCannotBeStoredDoesNotCorruptOthers) {
  platform::headless::RecordingSystem system;
  DiskFiles files(dir);
  FilePreferences prefs(files, system);
  prefs.setInt("coins", 5);
  // Written out as it stands, this key would become the two lines "x" and "coins=999". As a later
  // line wins in parsing, coins could then be read back as 999 instead of 5.
  prefs.setInt("x\ncoins", 999);
  // The value is still available from this store's memory, though it never reaches the file.
  EXPECT_EQ(prefs.getInt("x\ncoins", 0), 999);
  FilePreferences reread(files, system);
  EXPECT_EQ(reread.getInt("coins", 0), 5);
  EXPECT_FALSE(reread.hasKey("x"));
}

// A file the game did not write as it is (lines it skips, too large to read, not a file) is
// kept as a copy that replaces no earlier one, and its good lines are kept in its place.
TEST_F(FilePreferencesTest, AFileNotAsTheGameWritesItIsKeptAsACopyWithItsGoodLines) {
  using Map = std::map<std::string, int>;
  std::string large = "coins=1000\n";
  while (large.size() <= 64 * 1024) large += "isRated=1\n";
  const struct {
    const char* what;
    std::function<void(const std::string& file)> make;
    Map kept;
  } cases[] = {
      {"a line it skips",
       [](const std::string& file) { std::ofstream(file) << "coins=1000\njunk\nisRated=1\n"; },
       {{"coins", 1000}, {"isRated", 1}}},
      {"too large", [&](const std::string& file) { std::ofstream(file) << large << "yesClicked=1\n"; },
       {{"coins", 1000}, {"isRated", 1}}},
      {"a pipe", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directory(dir);
    std::ofstream(path("preferences.bad")) << "an earlier copy";
    c.make(path("preferences"));
    const std::string original = fs::is_fifo(path("preferences")) ? "" : text("preferences");
    platform::headless::RecordingSystem system;
    DiskFiles files(dir);
    int told = 0;
    files.setEvents({nullptr, nullptr, [&] { ++told; }});
    FilePreferences prefs(files, system);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(text("preferences.bad"), "an earlier copy");
    if (original.empty()) {
      EXPECT_TRUE(fs::is_fifo(path("preferences.bad2")));
    } else {
      EXPECT_EQ(text("preferences.bad2"), original);
    }
    EXPECT_EQ(text("preferences"), platform::formatPreferences(c.kept));
    ASSERT_FALSE(system.logLines.empty());
    EXPECT_NE(system.logLines[0].find("preferences.bad2"), std::string::npos) << system.logLines[0];
  }
}

// A file that is there but fails to read is left as it is: the values start empty and stay in
// memory, so the coins on disk are not written over with the starting ones.
TEST_F(FilePreferencesTest, AFileThatFailsToReadIsNeverWrittenOver) {
  fs::create_symlink("/proc/self/mem", path("preferences"));
  platform::headless::RecordingSystem system;
  DiskFiles files(dir);
  FilePreferences prefs(files, system);
  EXPECT_FALSE(prefs.hasKey("coins"));
  prefs.setInt("coins", 55);
  EXPECT_EQ(prefs.getInt("coins", 0), 55);
  EXPECT_TRUE(fs::is_symlink(path("preferences")));
  EXPECT_EQ(system.logLines, std::vector<std::string>{"Could not read preferences from " +
                                                      path("preferences")});
}

TEST_F(FilePreferencesTest, OneWritePerChangeAndNoneForWhatIsStored) {
  platform::headless::RecordingSystem system;
  DiskFiles files(dir);
  int writes = 0;
  files.setFaultHook([&](const std::string&) { return ++writes > 0; });
  FilePreferences prefs(files, system);
  prefs.setInts({{"coins", 250}, {"yesClicked", 0}});
  EXPECT_EQ(writes, 1);
  prefs.setInt("coins", 250);
  prefs.setInts({{"coins", 250}, {"yesClicked", 0}});
  EXPECT_EQ(writes, 1);
  prefs.setInt("coins", 200);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(text("preferences"), "coins=200\nyesClicked=0\n");
}

}  // namespace
