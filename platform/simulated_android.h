// A simulated Android device behind the Java bridge, for every backend that runs off a phone:
// the share intent the game builds reaches the backend's share target (share_target.h).
//
// What it fakes: the player class (named by the app) with its current activity, the
// activity's package manager answering the installed-packages query from the share target's
// packages, android.content.Intent (its send action and extra names,
// setAction/setType/setPackage/putExtra, createChooser), and startActivity, which hands a
// text send to the share target and records it. What it cannot do: no other class or method
// exists, no other activity starts, and focus never changes by itself (the backend reports
// focus to the engine).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/android.h"
#include "platform/share_target.h"

namespace platform {

class SimulatedAndroid : public AndroidBridge {
 public:
  // An activity started with an intent, as the device saw it.
  struct StartedActivity {
    std::string action;
    std::string type;
    std::string package;
    std::vector<std::pair<std::string, std::string>> extras;  // in the order first put
    std::optional<std::string> chooserTitle;  // set when the intent came through a chooser
    bool operator==(const StartedActivity&) const = default;
  };

  // `playerClass` is the app's player class, whose static `currentActivity` is the activity.
  SimulatedAndroid(std::string playerClass, ShareTarget& target)
      : playerClass_(std::move(playerClass)), target_(target) {}

  // ---- Scripting ---------------------------------------------------------------------------
  // Any operation on a member of this name (a method, a field, "<init>" for construction) or
  // a lookup of a class of this name fails, as a call that throws on the Java side would.
  std::set<std::string, std::less<>> failing;

  // ---- Records -----------------------------------------------------------------------------
  // The text sends handed to the share target and taken by it.
  std::vector<StartedActivity> started;
  // Every operation tried, as "Class.member" ("android.content.Intent.<init>"), failed or not.
  std::vector<std::string> calls;

  // ---- The bridge ----------------------------------------------------------------------------
  std::optional<JavaClass> findClass(std::string_view qualifiedName) override;
  std::optional<JavaValue> getStatic(JavaClass cls, std::string_view field,
                                     JavaFieldType type) override;
  std::optional<JavaObject> construct(JavaClass cls) override;
  std::optional<JavaObject> callObject(JavaObject target, std::string_view method,
                                       const JavaArgs& args) override;
  std::optional<std::int32_t> callInt(JavaObject target, std::string_view method,
                                      const JavaArgs& args) override;
  bool callVoid(JavaObject target, std::string_view method, const JavaArgs& args) override;
  std::optional<JavaObject> callStaticObject(JavaClass cls, std::string_view method,
                                             const JavaArgs& args) override;
  std::optional<JavaValue> getField(JavaObject target, std::string_view field,
                                    JavaFieldType type) override;

 private:
  enum class Kind { Activity, PackageManager, PackageList, PackageInfo, Intent };
  struct Intent {
    std::string action, type, package;
    std::vector<std::pair<std::string, std::string>> extras;
    std::optional<JavaObject> chooserTarget;  // a chooser wraps the intent it offers
    std::string chooserTitle;
  };
  struct Object {
    Kind kind;
    std::string packageName;        // PackageInfo
    std::vector<JavaObject> items;  // PackageList
    Intent intent;                  // Intent
  };

  JavaObject make(Object object);
  Object* lookup(JavaObject handle);
  std::string_view className(JavaClass cls) const;
  static const char* classOf(const Object* object);
  // Records the operation; true when the script makes it fail.
  bool fails(std::string_view owner, std::string_view member);
  // A call on an object: the result (monostate for a void method), or nothing on failure.
  std::optional<JavaValue> invoke(JavaObject target, std::string_view method, const JavaArgs& args);
  std::optional<JavaValue> invokeIntent(JavaObject self, std::string_view method,
                                        const JavaArgs& args);
  std::optional<JavaValue> startActivity(const JavaArgs& args);

  std::string playerClass_;
  ShareTarget& target_;
  std::vector<Object> objects_;  // handle k is objects_[k - 1]
  std::optional<JavaObject> activity_;
  std::optional<JavaObject> packageManager_;
};

}  // namespace platform
