// The share panel of the title scene: the one-time share bonus in the preference store, the
// installed check, the intent handed to the simulated device and on to the platform's share
// target, the wait for focus, calls that fail on the Android side or on the platform's, and
// what the title screen tells the player (the coins, the bonus line, the copied notice).
#include "app/services/share.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "build_settings.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameRun;
using platform::ShareResult;
using platform::SimulatedAndroid;

constexpr const char* kWhatsApp = "com.whatsapp";
const std::string kSubject = "Кыргыз тилинде жаңы оюн!!!";
const std::string kBodyBeforeUrl =
    "4 Сөзгө карап, 1 сөздү таба аласызбы?Плей маркеттен жүктөп алыңыз. \nИйгилик!!!\n\n";

// The title scene on the headless backend, with the simulated device's packages.
class ShareRun {
 public:
  explicit ShareRun(std::optional<std::map<std::string, int>> prefs = std::nullopt,
                    std::vector<std::string> installed = {kWhatsApp}) {
    GameRun::Options options;
    options.firstScene = scenes::kTitle;
    options.prefs = std::move(prefs);
    run_ = std::make_unique<GameRun>(options);
    target().installedPackages = std::move(installed);
  }

  GameRun& run() { return *run_; }
  SimulatedAndroid& device() { return run_->headless().android(); }
  platform::headless::ScriptedShareTarget& target() { return run_->headless().shareTarget(); }
  std::string text(const std::string& widget) { return game_fixture::textOf(run_->widget(widget)); }
  Share& share() { return *run_->headless().scene().controller<Share>(); }
  bool panelShown() { return run_->widget("sharePanel").activeInHierarchy(); }
  std::optional<int> pref(const std::string& key) {
    auto& prefs = run_->prefs();
    return prefs.hasKey(key) ? std::optional<int>(prefs.getInt(key, 0)) : std::nullopt;
  }

  // Opens the panel and taps its share control, as a player would.
  void tapShare() {
    ASSERT_TRUE(run_->tap("openShare"));
    ASSERT_TRUE(panelShown());
    ASSERT_TRUE(run_->tap("ShareText"));
  }
  void focus(bool hasFocus) { run_->headless().engine().focus(hasFocus); }
  void frame() { run_->frame(); }

 private:
  std::unique_ptr<GameRun> run_;
};

SimulatedAndroid::StartedActivity expectedIntent() {
  return {"android.intent.action.SEND",
          "text/plain",
          kWhatsApp,
          {{"android.intent.extra.SUBJECT", kSubject},
           {"android.intent.extra.TEXT", kBodyBeforeUrl + settings::kStoreUrl}},
          "Share your high score"};
}

std::size_t utf16Length(const std::string& utf8) { return platform::u16(utf8).size(); }

}  // namespace

// ---- The share bonus ---------------------------------------------------------------------------

TEST(Share, BonusIsGrantedOnTheFirstTapAfterInstallationOnly) {
  struct Case {
    const char* name;
    std::optional<std::map<std::string, int>> prefs;
    std::vector<std::string> installed;
    int coinsAfterFirstTap;
    int give;  // the bonus flag the first tap found
  };
  const Case cases[] = {
      {"coins stored as 120", std::map<std::string, int>{{"coins", 120}}, {kWhatsApp}, 320, 1},
      // A player who has not played yet owns the 50 starting coins.
      {"no coins stored", std::nullopt, {kWhatsApp}, 250, 1},
      {"messaging app not installed", std::map<std::string, int>{{"coins", 120}}, {}, 320, 1},
      {"yesClicked stored as 1",
       std::map<std::string, int>{{"coins", 5}, {"yesClicked", 1}},
       {kWhatsApp},
       205,
       1},
      {"yesClicked stored as 0",
       std::map<std::string, int>{{"coins", 5}, {"yesClicked", 0}},
       {kWhatsApp},
       5,
       0},
      // The stored count comes from a file: it stops at the largest count.
      {"coins near the largest count",
       std::map<std::string, int>{{"coins", INT_MAX - 100}},
       {kWhatsApp},
       INT_MAX,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShareRun s(c.prefs, c.installed);
    s.tapShare();
    EXPECT_EQ(s.pref("coins"), c.coinsAfterFirstTap);
    EXPECT_EQ(s.pref("yesClicked"), 0);
    EXPECT_EQ(s.share().bonusFlag(), c.give);
    EXPECT_FALSE(s.panelShown());
    s.focus(true);
    s.frame();

    // A later tap in the same visit, and one in a later visit, add nothing.
    s.tapShare();
    EXPECT_EQ(s.pref("coins"), c.coinsAfterFirstTap);
    EXPECT_EQ(s.share().bonusFlag(), 0);
    EXPECT_FALSE(s.panelShown());
    s.run().relaunch();
    EXPECT_EQ(s.share().bonusFlag(), 1);  // a new controller, until the key is read
    s.tapShare();
    EXPECT_EQ(s.pref("coins"), c.coinsAfterFirstTap);
    EXPECT_EQ(s.pref("yesClicked"), 0);
  }
}

TEST(Share, TheGameScreenStartsWithTheBonusAndDoesNotOverwriteIt) {
  ShareRun s(std::map<std::string, int>{{"coins", 120}});
  s.tapShare();
  ASSERT_TRUE(s.run().tap("play"));
  s.frame();
  EXPECT_EQ(s.run().game().coins(), 320);
  EXPECT_EQ(s.pref("coins"), 320);
}

TEST(Share, CloseOnlyHidesThePanel) {
  ShareRun s;
  ASSERT_TRUE(s.run().tap("openShare"));
  ASSERT_TRUE(s.run().tap("Close"));
  EXPECT_FALSE(s.panelShown());
  EXPECT_EQ(s.pref("yesClicked"), std::nullopt);
  EXPECT_EQ(s.pref("coins"), std::nullopt);
  EXPECT_TRUE(s.device().calls.empty());
  EXPECT_TRUE(s.run().headless().scene().scheduler().idle());
}

// ---- The intent --------------------------------------------------------------------------------

TEST(Share, SendsTheTextToTheMessagingAppThroughTheChooser) {
  ShareRun s(std::nullopt, {"com.android.chrome", kWhatsApp, "org.telegram.messenger"});
  s.tapShare();
  EXPECT_TRUE(s.share().processing());
  // The sequence is a delayed step: it first runs at the next frame.
  EXPECT_TRUE(s.device().started.empty());
  s.frame();
  ASSERT_EQ(s.device().started.size(), 1u);
  EXPECT_EQ(s.device().started[0], expectedIntent());
  // The platform's share target gets the chooser's title, the subject, the body and the
  // package.
  const platform::SharedText handed{"Share your high score", kSubject,
                                    kBodyBeforeUrl + settings::kStoreUrl, kWhatsApp};
  EXPECT_EQ(s.target().handed, std::vector<platform::SharedText>{handed});
  EXPECT_EQ(utf16Length(kSubject), 26u);
  EXPECT_EQ(utf16Length(kBodyBeforeUrl), 80u);

  // The bridge operations in their order: the installed check stops at the match; the
  // sequence builds the intent, reads the activity again and starts the chooser.
  const std::string player = kAndroidPlayerClass;
  const std::vector<std::string> expected = {
      "findClass " + player,
      player + ".currentActivity",
      "android.app.Activity.getPackageManager",
      "android.content.pm.PackageManager.getInstalledPackages",
      "java.util.List.size",
      "java.util.List.get",
      "android.content.pm.PackageInfo.packageName",
      "java.util.List.get",
      "android.content.pm.PackageInfo.packageName",
      "findClass android.content.Intent",
      "android.content.Intent.<init>",
      "android.content.Intent.ACTION_SEND",
      "android.content.Intent.setAction",
      "android.content.Intent.setType",
      "android.content.Intent.EXTRA_SUBJECT",
      "android.content.Intent.putExtra",
      "android.content.Intent.EXTRA_TEXT",
      "android.content.Intent.putExtra",
      "android.content.Intent.setPackage",
      "findClass " + player,
      player + ".currentActivity",
      "android.content.Intent.createChooser",
      "android.app.Activity.startActivity",
  };
  EXPECT_EQ(s.device().calls, expected);

  // Waiting for focus: the sequence ends on the first frame after focus comes back.
  s.frame();
  EXPECT_TRUE(s.share().processing());
  s.focus(false);
  s.frame();
  EXPECT_TRUE(s.share().processing());
  s.focus(true);
  EXPECT_TRUE(s.share().processing());
  s.frame();
  EXPECT_FALSE(s.share().processing());
  EXPECT_TRUE(s.run().headless().scene().scheduler().idle());
}

TEST(Share, NothingIsSentWithoutTheExactPackageInstalled) {
  const std::vector<std::vector<std::string>> devices = {
      {}, {"org.telegram.messenger"}, {"com.whatsapp.w4b"}, {"COM.WHATSAPP"}, {"com.whatsap"}};
  for (const auto& installed : devices) {
    SCOPED_TRACE(installed.empty() ? std::string("nothing installed") : installed[0]);
    ShareRun s(std::nullopt, installed);
    s.tapShare();
    EXPECT_EQ(s.pref("coins"), 250);
    EXPECT_FALSE(s.share().processing());
    s.run().advance(0.5);
    EXPECT_TRUE(s.device().started.empty());
    for (const std::string& call : s.device().calls) {
      EXPECT_EQ(call.find("android.content.Intent"), std::string::npos) << call;
    }
  }
}

TEST(Share, ATapWhileWaitingForFocusStartsNoSecondSequence) {
  ShareRun s(std::map<std::string, int>{{"coins", 10}});
  s.tapShare();
  // A second tap before the first sequence has run, and one while it waits.
  s.tapShare();
  s.frame();
  s.tapShare();
  s.run().advance(0.5);
  EXPECT_EQ(s.device().started.size(), 1u);
  EXPECT_TRUE(s.share().processing());
  EXPECT_EQ(s.pref("coins"), 210);
  EXPECT_FALSE(s.panelShown());

  s.focus(true);
  s.frame();
  EXPECT_FALSE(s.share().processing());
  // Idle again: the next tap sends the text once more, with no bonus.
  s.tapShare();
  s.frame();
  EXPECT_EQ(s.device().started.size(), 2u);
  EXPECT_EQ(s.device().started[1], expectedIntent());
  EXPECT_EQ(s.pref("coins"), 210);
}

// A title scene built after the app last reported focus knows it: coming back from the game
// screen with focus, a share ends as soon as the text is handed over, and the next tap shares
// again.
TEST(Share, ATitleSceneBuiltLaterFollowsTheFocusAlreadyReported) {
  ShareRun s;
  s.focus(true);
  ASSERT_TRUE(s.run().tap("play"));
  s.frame();
  ASSERT_TRUE(s.run().tap("arrowBack"));
  s.frame();
  EXPECT_TRUE(s.share().focused());
  s.tapShare();
  s.frame();  // hands the text over
  s.frame();  // the focus is there
  EXPECT_FALSE(s.share().processing());
  s.tapShare();
  s.frame();
  EXPECT_EQ(s.device().started.size(), 2u);
}

TEST(Share, InTheDevelopmentEditorNoIntentIsBuilt) {
  ShareRun s;
  s.run().headless().system().editor = true;
  s.tapShare();
  s.run().advance(0.5);
  EXPECT_TRUE(s.share().processing());
  EXPECT_TRUE(s.device().started.empty());
  for (const std::string& call : s.device().calls) {
    EXPECT_EQ(call.find("android.content.Intent"), std::string::npos) << call;
  }
  s.focus(true);
  s.frame();
  EXPECT_FALSE(s.share().processing());
}

// ---- Failing Android calls ---------------------------------------------------------------------

// A call that fails on the Java side ends the tap or the sequence: nothing is left running,
// and the next tap, once the device behaves, shares as usual.
TEST(Share, AFailingBridgeCallEndsTheSequenceWithoutLeavingItRunning) {
  struct Case {
    const char* failing;
    bool afterTheCheck;  // the failure starts only once the installed check has passed
  };
  const Case cases[] = {
      {kAndroidPlayerClass, false},
      {"currentActivity", false},
      {"getPackageManager", false},
      {"getInstalledPackages", false},
      {"size", false},
      {"get", false},
      {"packageName", false},
      {"android.content.Intent", false},
      {"<init>", false},
      {"ACTION_SEND", false},
      {"setAction", false},
      {"setType", false},
      {"EXTRA_SUBJECT", false},
      {"putExtra", false},
      {"EXTRA_TEXT", false},
      {"setPackage", false},
      {"currentActivity", true},
      {"createChooser", false},
      {"startActivity", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.failing) + (c.afterTheCheck ? " after the check" : ""));
    ShareRun s;
    if (!c.afterTheCheck) s.device().failing.insert(c.failing);
    s.tapShare();
    if (c.afterTheCheck) s.device().failing.insert(c.failing);
    s.run().advance(0.5);
    EXPECT_FALSE(s.share().processing());
    EXPECT_TRUE(s.run().headless().scene().scheduler().idle());
    EXPECT_TRUE(s.device().started.empty());
    EXPECT_EQ(s.pref("coins"), 250);  // the bonus does not depend on the Android side

    s.device().failing.clear();
    s.tapShare();
    s.frame();
    EXPECT_EQ(s.device().started.size(), 1u);
  }
}

// A platform that takes no share (nothing it can hand the text to, or a hand-over it refuses)
// ends the tap or the sequence at once, and the next tap shares once the platform can.
TEST(Share, APlatformThatCannotShareEndsTheSequence) {
  struct Case {
    const char* name;
    std::vector<std::string> packages;
    std::size_t handedOver;
  };
  const Case cases[] = {
      {"no share on this platform", {}, 0},
      {"the platform refuses the text", {kWhatsApp}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShareRun s(std::nullopt, c.packages);
    s.target().result = ShareResult::Refused;
    s.tapShare();
    s.run().advance(0.5);
    EXPECT_FALSE(s.share().processing());
    EXPECT_TRUE(s.run().headless().scene().scheduler().idle());
    EXPECT_EQ(s.target().handed.size(), c.handedOver);
    EXPECT_TRUE(s.device().started.empty());
    EXPECT_EQ(s.pref("coins"), 250);

    s.target().installedPackages = {kWhatsApp};
    s.target().result = ShareResult::Offered;
    s.tapShare();
    s.frame();
    EXPECT_EQ(s.device().started.size(), 1u);
    EXPECT_TRUE(s.share().processing());
  }
}

// ---- What the title screen shows ---------------------------------------------------------------

TEST(Share, TheTitleScreenShowsTheCoinsAndPromisesTheBonusUntilItIsPaid) {
  const std::string promise = "Бөлүшүп, 200 тыйын алыңыз";
  const std::string paid = "Оюнду досторуңузга сунуштаңыз";
  struct Case {
    const char* name;
    std::optional<std::map<std::string, int>> prefs;
    std::string before, after, firstLine;
  };
  const Case cases[] = {
      {"first run", std::nullopt, "50", "250", promise},
      {"coins stored as 120", std::map<std::string, int>{{"coins", 120}}, "120", "320", promise},
      {"bonus already paid", std::map<std::string, int>{{"coins", 7}, {"yesClicked", 0}}, "7", "7",
       paid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShareRun s(c.prefs);
    EXPECT_EQ(s.text("coinsText"), c.before);
    ASSERT_TRUE(s.run().tap("openShare"));
    EXPECT_EQ(s.text("body"), c.firstLine);
    ASSERT_TRUE(s.run().tap("ShareText"));
    EXPECT_EQ(s.text("coinsText"), c.after);  // at once, before the sequence runs

    ASSERT_TRUE(s.run().tap("openShare"));
    EXPECT_EQ(s.text("body"), paid);
    ASSERT_TRUE(s.run().tap("Close"));
    s.run().relaunch();
    EXPECT_EQ(s.text("coinsText"), c.after);
  }
}

TEST(Share, TheTitleScreenTellsThePlayerWhenTheTextWasCopied) {
  struct Case {
    ShareResult result;
    bool told;
  };
  for (const Case c : {Case{ShareResult::Copied, true}, Case{ShareResult::Offered, false},
                       Case{ShareResult::Refused, false}}) {
    SCOPED_TRACE(static_cast<int>(c.result));
    ShareRun s;
    s.target().result = c.result;
    auto told = [&s] { return s.run().widget("copiedNotice").activeInHierarchy(); };
    EXPECT_FALSE(told());
    s.tapShare();
    EXPECT_FALSE(told());
    s.frame();  // the sequence hands the text over
    EXPECT_EQ(told(), c.told);
    s.run().advance(2.9);
    EXPECT_EQ(told(), c.told);
    s.run().advance(0.2);
    EXPECT_FALSE(told());
  }
}
