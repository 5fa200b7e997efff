// build/bin/soz as a process: options out of range refused with a clear line and status 2, no
// display said in one line, a screenshot that cannot be written reported, and a second game on
// a data folder refused on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/disk_files.h"
#include "temp_dir.h"

namespace {

struct Ended {
  int status = -1;
  std::string err;
};

// Runs the game with `args` and only the environment `env`, and collects its standard error.
Ended runGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int errIn = -1;
  const pid_t child = child_process::start(errIn, [&](int errOut) {
    ::dup2(errOut, 2);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 1);
    std::vector<std::string> argvText{SOZ_DESKTOP_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = env;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    ::execve(SOZ_DESKTOP_PATH, argv.data(), envp.data());
    return 127;
  });
  Ended run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(errIn, buffer, sizeof buffer)) > 0;) run.err.append(buffer, n);
  ::close(errIn);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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
    const Ended run = runGame(args, offscreen(dir));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
  }
}

TEST(DesktopProgram, WithoutADisplayItSaysSoAndEnds) {
  game_fixture::TempDir dir;
  const Ended run = runGame({"--data-dir", dir.path()}, {"HOME=/nonexistent"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "soz: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop "
            "session\n");
}

TEST(DesktopProgram, AScreenshotThatCannotBeWrittenIsReported) {
  game_fixture::TempDir dir;
  for (const char* target : {"/dev/full", "/nonexistent/shot.png"}) {
    SCOPED_TRACE(target);
    const Ended run = runGame({"--data-dir", dir.path(), "--screenshot", target}, offscreen(dir));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("soz: cannot write ") + target), std::string::npos)
        << run.err;
  }
}

TEST(DesktopProgram, ASecondGameOnADataFolderSaysItIsOpenAlready) {
  game_fixture::TempDir dir;
  platform::DiskFiles first(dir.path());
  ASSERT_EQ(first.lock(), platform::DiskFiles::Lock::Held);
  const Ended run =
      runGame({"--data-dir", dir.path(), "--screenshot", dir.file("shot.png")}, offscreen(dir));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("soz: the game is already open with the data folder " + dir.path()),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("player.data")));
}

}  // namespace
