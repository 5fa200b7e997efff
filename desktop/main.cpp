// soz: the game in a desktop window on the SDL2 backend.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "app/scene/app_settings.h"
#include "app/scene/scenes.h"
#include "app/services/share.h"
#include "platform/sdl/sdl_app.h"

namespace {

// Turns the command line into SdlApp options, then either runs the window until it closes or, for
// a screenshot, steps a hidden app through fixed frames and writes a PNG. Arguments are read left
// to right before the display test and before the app is built, so a bad one opens no window. The
// exit status is 2 for misuse, 1 for no display, a data folder already in use, an unwritten PNG or
// an exception, and 0 otherwise.
constexpr double kScreenshotFrame = 1.0 / 60;
constexpr double kScreenshotSeconds = 2.0;  // long enough for the letters to pop in
// One day, 86400 seconds: main accepts this value itself and refuses 86401.
constexpr std::uint64_t kLongestAdInterval = 24 * 3600;

// The caller picks the stream: --help prints to standard output and exits with 0, misuse prints to
// standard error and exits with 2.
void usage(std::ostream& out) {
  out << "usage: soz [--data-dir DIR] [--seed N] [--scene 0|1] [--ad-interval SECONDS]\n"
         "           [--reduced-motion] [--screenshot FILE.png] [--help]\n"
         "  --data-dir DIR        keep the progress in DIR instead of the user's data folder\n"
         "  --seed N              deal the letters from a fixed random seed\n"
         "  --scene N             open on the title scene (0, the default) or the game (1)\n"
         "  --ad-interval SECONDS play time between two full-screen house ads (default 180)\n"
         "  --reduced-motion      fade things in and out instead of popping and shaking them\n"
         "  --screenshot FILE     render the first two seconds, write them as PNG, exit\n"
         "Keys: letters type, Backspace takes a letter back, Enter plays or goes on,\n"
         "Esc closes the dialog on top or pauses, F11 toggles full screen.\n";
}

// A whole number of decimal digits that fits 64 bits, and nothing else: no sign, no space.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "12x" yields 12 without an
  // error; comparing the end pointer is what rejects it. Empty text and values past 64 bits come
  // back as errors.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Without a display the window would open nowhere; SDL_VIDEODRIVER names one explicitly.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Returns the exit status so that a call site can report and leave in one statement; without a
  // reason only the usage text is printed.
  auto misuse = [](const std::string& why = {}) {
    if (!why.empty()) std::cerr << "soz: " << why << '\n';
    usage(std::cerr);
    return 2;
  };
  const std::string largest = std::to_string(std::numeric_limits<std::uint64_t>::max());
  const scenes::AppSettings settings = scenes::appSettings();
  platform::sdl::SdlApp::Options options;
  options.title = settings.windowTitle;
  options.dataOrganization = settings.dataOrganization;
  options.dataApplication = settings.dataApplication;
  options.ads.content = settings.ads;
  options.notices = settings.storage;
  options.androidPlayerClass = kAndroidPlayerClass;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last fails its test below and ends in the final else,
    // as an unknown option does.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      usage(std::cout);
      return 0;
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
      if (options.dataDir.empty()) return misuse("--data-dir takes a folder's name, not ''");
    } else if (arg == "--reduced-motion") {
      options.reducedMotion = true;
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      options.seed = number(argv[++i]);
      if (!options.seed) return misuse("--seed takes a whole number from 0 to " + largest);
    } else if (arg == "--scene" && hasValue) {
      const auto scene = number(argv[++i]);
      if (!scene || *scene > 1) return misuse("--scene takes 0 or 1");
      // The range check above leaves only 0 or 1, so narrowing to int loses nothing.
      options.firstScene = static_cast<int>(*scene);
    } else if (arg == "--ad-interval" && hasValue) {
      const auto seconds = number(argv[++i]);
      if (!seconds || *seconds > kLongestAdInterval) {
        return misuse("--ad-interval takes whole seconds from 0 to " +
                      std::to_string(kLongestAdInterval));
      }
      options.ads.interstitialInterval = static_cast<double>(*seconds);
    } else {
      return misuse();
    }
  }
  // Set after the loop because --screenshot may stand anywhere among the arguments. A hidden run
  // also skips the display test.
  options.hidden = !screenshot.empty();
  if (!options.hidden && !hasDisplay()) {
    std::cerr << "soz: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a "
                 "desktop session\n";
    return 1;
  }

  try {
    platform::sdl::SdlApp app(scenes::build, options);
    // Said in the window too, which stays until it is closed.
    if (app.folderInUse()) {
      std::cerr << "soz: the game is already open with the data folder " << app.dataDir() << '\n';
    }
    // A folder in use does not stop the run: the window or the screenshot still goes ahead, and
    // the status reports it at the end.
    const int status = app.folderInUse() ? 1 : 0;
    if (screenshot.empty()) {
      app.run();
      return status;
    }
    // Counts the time handed to the app, not the clock: 2 s in steps of 1/60 s is about 120
    // frames.
    for (double t = 0; t < kScreenshotSeconds; t += kScreenshotFrame) app.step(kScreenshotFrame);
    if (!app.savePng(screenshot)) {
      std::cerr << "soz: cannot write " << screenshot << '\n';
      return 1;
    }
    return status;
  } catch (const std::exception& error) {
    std::cerr << "soz: " << error.what() << '\n';
    return 1;
  }
}
