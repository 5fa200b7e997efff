// soz in the browser: the game on the Emscripten backend, from the title scene. The page
// passes its query as arguments: "?seed=N" deals the letters from a fixed seed, as the
// desktop's --seed does.
#include <cstdlib>
#include <string>

#include "app/scene/app_settings.h"
#include "app/scene/scenes.h"
#include "app/services/share.h"
#include "platform/web/browser.h"
#include "platform/web/scope_name.h"

int main(int argc, char** argv) {
  const scenes::AppSettings settings = scenes::appSettings();
  platform::web::Browser::Options options;
  options.storageName = platform::web::scopedName(settings.dataApplication);
  options.ads.content = settings.ads;
  options.androidPlayerClass = kAndroidPlayerClass;
  options.notices = settings.storage;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--seed") continue;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(argv[i + 1], &end, 10);
    if (end != argv[i + 1] && *end == '\0') options.seed = seed;
  }
  // Lives as long as the page: main() returns and the browser drives the loop from then on.
  static platform::web::Browser browser(scenes::build, options);
  browser.run();
  return 0;
}
