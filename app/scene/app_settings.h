// What a backend shows and keeps of the game outside its scenes: the window title, the
// user's data folder, the house ads' texts and reward, what the page says about storage. The
// executables hand it to their backend.
#pragma once

#include <string>

#include "platform/house_ads.h"
#include "platform/storage_notices.h"

namespace scenes {

struct AppSettings {
  std::string windowTitle;
  // The user's data folder, named as a desktop names it: organisation, then application.
  // The browser keys its storage by the application's name.
  std::string dataOrganization;
  std::string dataApplication;
  platform::HouseAdContent ads;
  platform::StorageNotices storage;
};

AppSettings appSettings();

}  // namespace scenes
