// build/bin/soz as a process: options out of range refused with a clear line and status 2, no
// display said in one line, a screenshot that cannot be written reported, and a second game on
// a data folder refused on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/disk_files.h"
#include "temp_dir.h"

namespace {

// Runs the game with `args` to its end, `env` set over the test's environment.
child_process::Result runGame(const std::vector<std::string>& args,
                              const std::vector<std::string>& env) {
  std::vector<std::string> argv{SOZ_DESKTOP_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return child_process::run(argv, "", env);
}

// Where the game draws without a display: SDL's offscreen driver; its rasters kept in `dir`.
std::vector<std::string> offscreen(const game_fixture::TempDir& dir) {
  return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
          "HOME=/nonexistent", "XDG_CACHE_HOME=" + dir.file("cache")};
}

TEST(DesktopProgram, OptionsOutOfRangeAreRefusedWithALineSayingWhy) {
  game_fixture::TempDir dir;
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--seed", "-1"}, "soz: --seed takes a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"}, "soz: --seed takes a whole number"},
      {{"--seed", " 5"}, "soz: --seed takes a whole number"},
      {{"--ad-interval", "-1"}, "soz: --ad-interval takes whole seconds from 0 to 86400"},
      {{"--ad-interval", "99999999999999999999"}, "soz: --ad-interval takes whole seconds"},
      {{"--scene", "2"}, "soz: --scene takes 0 or 1"},
      {{"--data-dir", ""}, "soz: --data-dir takes a folder's name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
    std::vector<std::string> args = c.args;
    if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", dir.path()});
    args.insert(args.end(), {"--screenshot", dir.file("shot.png")});
    const child_process::Result run = runGame(args, offscreen(dir));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
  }
}

TEST(DesktopProgram, WithoutADisplayItSaysSoAndEnds) {
  game_fixture::TempDir dir;
  const child_process::Result run = runGame(
      {"--data-dir", dir.path()},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "HOME=/nonexistent"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "soz: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop "
            "session\n");
}

TEST(DesktopProgram, AScreenshotThatCannotBeWrittenIsReported) {
  game_fixture::TempDir dir;
  for (const char* target : {"/dev/full", "/nonexistent/shot.png"}) {
    SCOPED_TRACE(target);
    const child_process::Result run = runGame({"--data-dir", dir.path(), "--screenshot", target}, offscreen(dir));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(std::string("soz: cannot write ") + target), std::string::npos)
        << run.err;
  }
}

TEST(DesktopProgram, ASecondGameOnADataFolderSaysItIsOpenAlready) {
  game_fixture::TempDir dir;
  platform::DiskFiles first(dir.path());
  ASSERT_EQ(first.lock(), platform::DiskFiles::Lock::Held);
  const child_process::Result run =
      runGame({"--data-dir", dir.path(), "--screenshot", dir.file("shot.png")}, offscreen(dir));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("soz: the game is already open with the data folder " + dir.path()),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("player.data")));
}

}  // namespace
