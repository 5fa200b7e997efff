// soz: the game in a desktop window on the SDL2 backend.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/scene/app_settings.h"
#include "app/scene/scenes.h"
#include "app/services/share.h"
#include "platform/sdl/sdl_app.h"

namespace {

// Turns the command line into SdlApp options, then either runs the interactive loop or steps a
// fixed span of game time, saves a PNG and exits. The options start from the shared app settings,
// and arguments are applied over them from left to right, so the last value of a repeated flag
// wins. The exit status is 0 on success, 1 when the app throws or the picture cannot be written,
// and 2 for a command line that is not understood.
constexpr double kScreenshotFrame = 1.0 / 60;
constexpr double kScreenshotSeconds = 2.0;  // long enough for the letters to pop in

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

// The whole text must be a number: "12" gives 12, while "" (nothing consumed) and "12x" (a rest
// left over) give nothing.
std::optional<std::uint64_t> number(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  auto misuse = [] {
    usage(std::cerr);
    return 2;
  };
  const scenes::AppSettings settings = scenes::appSettings();
  platform::sdl::SdlApp::Options options;
  options.title = settings.windowTitle;
  options.dataOrganization = settings.dataOrganization;
  options.dataApplication = settings.dataApplication;
  options.ads.content = settings.ads;
  options.androidPlayerClass = kAndroidPlayerClass;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag that comes last without its value fails each `&& hasValue` test below and so ends in
    // the misuse branch.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      usage(std::cout);
      return 0;
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--reduced-motion") {
      options.reducedMotion = true;
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      options.seed = number(argv[++i]);
      if (!options.seed) return misuse();
    } else if (arg == "--scene" && hasValue) {
      const auto scene = number(argv[++i]);
      // The value is unsigned, so this one bound is the whole range check and keeps the cast to
      // int exact.
      if (!scene || *scene > 1) return misuse();
      options.firstScene = static_cast<int>(*scene);
    } else if (arg == "--ad-interval" && hasValue) {
      const auto seconds = number(argv[++i]);
      if (!seconds) return misuse();
      options.ads.interstitialInterval = static_cast<double>(*seconds);
    } else {
      return misuse();
    }
  }
  options.hidden = !screenshot.empty();

  // The app is built inside the try, so an exception at start-up is also reported as one line on
  // stderr with status 1.
  try {
    platform::sdl::SdlApp app(scenes::build, options);
    if (screenshot.empty()) {
      app.run();
      return 0;
    }
    // Time is handed to the app, not measured: about 120 steps of 1/60 s show the same moment
    // however long the rendering takes.
    for (double t = 0; t < kScreenshotSeconds; t += kScreenshotFrame) app.step(kScreenshotFrame);
    if (!app.savePng(screenshot)) {
      std::cerr << "soz: cannot write " << screenshot << '\n';
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "soz: " << error.what() << '\n';
    return 1;
  }
}
