// The share panel: the share bonus, the installed check and the share sequence.
#include "app/services/share.h"

#include <cstdint>

#include "app/game/coins.h"
#include "app/game/saturating.h"
#include "build_settings.h"

namespace {

constexpr const char* kIntentClass = "android.content.Intent";
constexpr std::int32_t kPackageQueryFlags = 1;
constexpr const char* kSubject = "Кыргыз тилинде жаңы оюн!!!";
constexpr const char* kBodyIntro =
    "4 Сөзгө карап, 1 сөздү таба аласызбы?Плей маркеттен жүктөп алыңыз. ";
constexpr const char* kBodyWish = "Ийгилик!!!";
constexpr const char* kChooserTitle = "Share your high score";

// Puts the wish on its own line under the intro, then a blank line, then the store address.
std::string body() {
  return std::string(kBodyIntro) + "\n" + kBodyWish + "\n\n" + settings::kStoreUrl;
}

// The current activity, when it can be read and is there.
std::optional<platform::JavaObject> currentActivity(platform::AndroidBridge& android) {
  const auto player = android.findClass(kAndroidPlayerClass);
  if (!player) return std::nullopt;
  const auto activity = android.getStaticObject(*player, "currentActivity");
  // A failed bridge call and a Java null both become nullopt, so callers have a single case to
  // test.
  if (!activity || activity->isNull()) return std::nullopt;
  return activity;
}

}  // namespace

Share::Share(platform::Services& services, platform::Scheduler& scheduler,
             platform::SceneObject& self)
    : services_(services), scheduler_(scheduler), self_(self) {}

void Share::OnApplicationFocus(bool focus) { isFocus = focus; }

void Share::Close() { self_.active = false; }

void Share::ShareText() {
  auto& prefs = services_.prefs;
  if (prefs.hasKey("yesClicked")) give = prefs.getInt("yesClicked", 0);
  // The bonus and the flag that it was paid go in one write. A player who has not played yet
  // owns the starting coins: the bonus adds to those.
  if (give == 1) {
    prefs.setInts(
        {{"coins", saturatingAdd(storedCoins(prefs), rules::kShareBonus)}, {"yesClicked", 0}});
  } else {
    prefs.setInt("yesClicked", 0);
  }
  self_.active = false;
  if (isProcessing) return;
  if (!CheckIfAppInstalled()) return;
  // The sequence first runs at the next frame; mark it running now, so that a second tap
  // before then cannot start another one.
  isProcessing = true;
  scheduler_.spawn(ShareTextInAnroid());
}

// Applies the rule of ShareText without changing anything: the stored flag if there is one,
// otherwise give.
bool Share::bonusPending() const { return services_.prefs.getInt("yesClicked", give) == 1; }

// Walks the installed packages until one has exactly the wanted name. A bridge failure on the way,
// even at a single entry, ends the search and counts as not installed.
bool Share::CheckIfAppInstalled() {
  auto& android = services_.android;
  const auto activity = currentActivity(android);
  if (!activity) return false;
  const auto manager = android.callObject(*activity, "getPackageManager", {});
  if (!manager || manager->isNull()) return false;
  const auto packages = android.callObject(*manager, "getInstalledPackages",
                                           {platform::JavaValue{kPackageQueryFlags}});
  if (!packages || packages->isNull()) return false;
  const auto n = android.callInt(*packages, "size", {});
  if (!n || *n < 1) return false;
  for (std::int32_t i = 0; i < *n; ++i) {
    const auto info = android.callObject(*packages, "get", {platform::JavaValue{i}});
    if (!info || info->isNull()) return false;
    const auto name = android.getStringField(*info, "packageName");
    if (!name) return false;
    if (*name == packageName) return true;
  }
  return false;
}

platform::Step Share::ShareTextInAnroid() {
  // ShareText has already set this, but the sequence is public and may also be started directly.
  isProcessing = true;
  // In the editor the first test is false, so no bridge call is made and the sequence goes
  // straight to the wait.
  if (!services_.system.isEditor() && !sendToMessagingApp()) {
    // Nothing was handed over, so no return of focus is coming: end here.
    isProcessing = false;
    co_return;
  }
  // The condition reads isFocus through this, so the Share object has to outlive the waiting
  // sequence.
  co_await platform::WaitUntil{[this] { return isFocus; }};
  isProcessing = false;
}

// Builds the intent step by step and gives up at the first failed call. The activity starts only
// in the last line, so an earlier failure leaves nothing on screen.
bool Share::sendToMessagingApp() {
  using platform::JavaValue;
  auto& android = services_.android;
  const auto intentClass = android.findClass(kIntentClass);
  if (!intentClass) return false;
  const auto intent = android.construct(*intentClass);
  if (!intent || intent->isNull()) return false;

  // Action and extra names are read from the Intent class itself, so they need not be spelled out
  // here.
  const auto action = android.getStaticString(*intentClass, "ACTION_SEND");
  if (!action || !android.callObject(*intent, "setAction", {JavaValue{*action}})) return false;
  if (!android.callObject(*intent, "setType", {JavaValue{std::string("text/plain")}})) return false;
  const auto subjectKey = android.getStaticString(*intentClass, "EXTRA_SUBJECT");
  if (!subjectKey ||
      !android.callObject(*intent, "putExtra",
                          {JavaValue{*subjectKey}, JavaValue{std::string(kSubject)}})) {
    return false;
  }
  const auto textKey = android.getStaticString(*intentClass, "EXTRA_TEXT");
  if (!textKey ||
      !android.callObject(*intent, "putExtra", {JavaValue{*textKey}, JavaValue{body()}})) {
    return false;
  }
  // Limits the intent to the app that CheckIfAppInstalled looked for.
  if (!android.callObject(*intent, "setPackage", {JavaValue{packageName}})) return false;

  const auto activity = currentActivity(android);
  if (!activity) return false;
  const auto chooser = android.callStaticObject(
      *intentClass, "createChooser", {JavaValue{*intent}, JavaValue{std::string(kChooserTitle)}});
  if (!chooser || chooser->isNull()) return false;
  return android.callVoid(*activity, "startActivity", {JavaValue{*chooser}});
}
