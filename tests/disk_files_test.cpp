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

// Fixture for both groups of tests below: each test gets a fresh directory of its own, so a
// listing shows just what that test left behind. Both aliases of this class share the helpers, and
// path() gives absolute names inside the directory.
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
  // Directories are listed along with files, and a set makes comparisons independent of the order
  // in which the system returns entries.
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

  std::string dir;
};

using DiskFilesTest = TempDir;

TEST_F(DiskFilesTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  DiskFiles files(dir);
  const std::string file = path("player.data");
  // Zero bytes and values above 0x7F show that the content is treated as binary: nothing ends at
  // the first 0x00.
  const Bytes first{0x00, 0x01, 0xFF, 0x00, 0x7F, 0x80};
  ASSERT_TRUE(files.write(file, first));
  EXPECT_EQ(files.read(file, 1024), first);

  // One byte replaces six, so any tail of the earlier content left in the file would show in the
  // next read.
  const Bytes shorter{0x42};
  ASSERT_TRUE(files.write(file, shorter));
  EXPECT_EQ(files.read(file, 1024), shorter);

  ASSERT_TRUE(files.write(file, {}));
  // An empty file reads as an empty vector, which differs from the nullopt of a refused read.
  EXPECT_EQ(files.read(file, 1024), Bytes{});
  EXPECT_TRUE(files.exists(file));
  EXPECT_EQ(listing(), std::set<std::string>{"player.data"});
}

TEST_F(DiskFilesTest, ReadRefusesFilesOverTheLimitAndWhatIsNotAFile) {
  DiskFiles files(dir);
  const Bytes ten(10, 0xAB);
  ASSERT_TRUE(files.write(path("ten"), ten));
  // The limit is inclusive: ten bytes pass at 10. At 9 the read gives nullopt, not the first nine
  // bytes.
  EXPECT_EQ(files.read(path("ten"), 10), ten);
  EXPECT_EQ(files.read(path("ten"), 9), std::nullopt);
  EXPECT_EQ(files.read(path("ten"), 0), std::nullopt);
  EXPECT_EQ(files.read(path("missing"), 1024), std::nullopt);
  fs::create_directory(path("sub"));
  // The generous limit of 1 MiB leaves the kind of entry, not its size, as the reason for the
  // refusal.
  EXPECT_EQ(files.read(path("sub"), 1 << 20), std::nullopt);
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

TEST_F(DiskFilesTest, MoveRenamesAndReplacesTheTarget) {
  DiskFiles files(dir);
  ASSERT_TRUE(files.write(path("player.data"), {1, 2, 3}));
  ASSERT_TRUE(files.write(path("player.data.bad"), {9}));
  EXPECT_TRUE(files.move(path("player.data"), path("player.data.bad")));
  EXPECT_FALSE(files.exists(path("player.data")));
  EXPECT_EQ(files.read(path("player.data.bad"), 16), (Bytes{1, 2, 3}));
  // The source went away with the first move, so this one fails, and the listing below shows that
  // it created no target.
  EXPECT_FALSE(files.move(path("player.data"), path("elsewhere")));
  EXPECT_EQ(listing(), std::set<std::string>{"player.data.bad"});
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
  const Bytes old{1, 2, 3};
  ASSERT_TRUE(files.write(path("player.data"), old));

  // Only the constructor creates directories; a write into a missing one fails and does not make
  // it.
  EXPECT_FALSE(files.write(path("missing/player.data"), {4}));
  EXPECT_FALSE(fs::exists(path("missing")));

  // The temporary file cannot be created (its name is taken by a directory); this fails
  // for every user, root included.
  fs::create_directory(path("player.data.tmp"));
  EXPECT_FALSE(files.write(path("player.data"), {4, 5}));
  EXPECT_EQ(files.read(path("player.data"), 16), old);
  // Removed so that the final listing shows only what the writes themselves left.
  fs::remove(path("player.data.tmp"));

  // The target is a directory: the rename fails and the temporary file is cleaned up.
  fs::create_directory(path("dir"));
  EXPECT_FALSE(files.write(path("dir"), {4}));
  EXPECT_TRUE(fs::is_directory(path("dir")));
  EXPECT_EQ(listing(), (std::set<std::string>{"dir", "player.data"}));
}

TEST_F(DiskFilesTest, WriteIntoReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  DiskFiles files(dir);
  const Bytes old{1, 2, 3};
  ASSERT_TRUE(files.write(path("player.data"), old));
  // Root ignores directory permissions, but not a read-only mount: a bind mount of the
  // directory over itself, in a mount namespace of this test process alone.
  const bool root = ::geteuid() == 0;
  // For root the order of calls matters: the new namespace comes first, then private propagation
  // keeps later mounts from reaching the parent namespace, then the bind gives a mount to
  // restrict. Read-only needs the separate remount because Linux ignores that flag on the first
  // bind.
  if (!root) {
    // Mode 0555 forbids new entries but not writing into an existing writable file, so the failure
    // expected below also shows that a write does not go into the old file in place.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  } else if (const char* at = dir.c_str();
             ::unshare(CLONE_NEWNS) != 0 ||
             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount(at, at, nullptr, MS_BIND, nullptr) != 0 ||
             ::mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    GTEST_SKIP() << "root, and no read-only mount can be made here: " << std::strerror(errno);
  }
  EXPECT_FALSE(files.write(path("player.data"), {4, 5}));
  // Write access must return before the fixture's destructor runs, or the directory could not be
  // deleted. Each branch undoes its own way of blocking.
  ASSERT_EQ(root ? ::umount(dir.c_str()) : ::chmod(dir.c_str(), 0755), 0) << std::strerror(errno);
  EXPECT_EQ(files.read(path("player.data"), 16), old);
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
  fs::create_directory(path("preferences.tmp"));  // blocks the next write, even for root

  prefs.setInt("coins", 150);
  // An assertion, not an expectation, because the next line indexes the first entry.
  ASSERT_EQ(system.logLines.size(), 1u);
  EXPECT_NE(system.logLines[0].find(path("preferences")), std::string::npos) << system.logLines[0];
  EXPECT_EQ(prefs.getInt("coins", 0), 150);                           // kept for this run
  // A temporary second store reads the file afresh and so shows what is on disk, while prefs holds
  // 150 in memory.
  EXPECT_EQ(FilePreferences(files, system).getInt("coins", 0), 100);  // the old file intact

  fs::remove(path("preferences.tmp"));
  // Setting another key writes out all the values held, so the 150 that failed to be saved goes to
  // disk along with isRated.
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

}  // namespace
