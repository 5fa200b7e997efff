// The simulated Android device: a handful of Java classes answered from tables.
#include "platform/simulated_android.h"

namespace platform {
namespace {

// Answers bridge calls from in-memory objects addressed by number. A caller finds a class, reads
// the activity or constructs an intent, then passes the handles back in; calls on objects go
// through invoke, which picks the answer by the object's kind and the method's name. Each
// operation is logged and checked against the scripted failures before it takes effect, and an
// unknown name, wrong argument or bad handle gives an empty optional. Objects are added and never
// removed, so handles stay valid, but pointers into the store do not survive make. A share ends in
// startActivity, which passes the text to the share target.
constexpr const char* kIntentClass = "android.content.Intent";
// Class handles are a separate numbering from object handles: object 1 is simply the first object
// made, whatever its kind.
constexpr std::uint64_t kPlayerHandle = 1;
constexpr std::uint64_t kIntentHandle = 2;
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";

bool isString(const JavaValue& v) { return std::holds_alternative<std::string>(v); }
bool isInt(const JavaValue& v) { return std::holds_alternative<std::int32_t>(v); }
// A null reference does not count as an object, so argument checks built on this reject it before
// any lookup.
bool isObject(const JavaValue& v) {
  return std::holds_alternative<JavaObject>(v) && !std::get<JavaObject>(v).isNull();
}

}  // namespace

// The handle is the store's size after the push, so the first object gets 1 and the second 2. The
// push may reallocate the store, which invalidates pointers and references obtained from lookup;
// keep the handle across a call to this and look it up again.
JavaObject SimulatedAndroid::make(Object object) {
  objects_.push_back(std::move(object));
  return JavaObject{objects_.size()};
}

// Returns null for a null handle or one beyond the last object made. With three objects, handle 3
// gives index 2 and handle 4 gives null.
SimulatedAndroid::Object* SimulatedAndroid::lookup(JavaObject handle) {
  if (handle.isNull() || handle.handle > objects_.size()) return nullptr;
  return &objects_[static_cast<std::size_t>(handle.handle - 1)];
}

std::string_view SimulatedAndroid::className(JavaClass cls) const {
  if (cls.handle == kPlayerHandle) return playerClass_;
  return cls.handle == kIntentHandle ? kIntentClass : "?";
}

// A null object still gets a name, so a call on a bad handle is logged, for instance as
// "null.size", before it fails.
const char* SimulatedAndroid::classOf(const Object* object) {
  if (object == nullptr) return "null";
  switch (object->kind) {
    case Kind::Activity: return "android.app.Activity";
    case Kind::PackageManager: return "android.content.pm.PackageManager";
    case Kind::PackageList: return "java.util.List";
    case Kind::PackageInfo: return "android.content.pm.PackageInfo";
    case Kind::Intent: return kIntentClass;
  }
  return "?";
}

// The log entry comes first, so scripted failures are recorded too. Either name can match: listing
// "putExtra" fails that one method, while listing the intent class name fails its lookup and all
// operations on intents.
bool SimulatedAndroid::fails(std::string_view owner, std::string_view member) {
  calls.push_back(std::string(owner) + "." + std::string(member));
  return failing.count(member) > 0 || failing.count(owner) > 0;
}

std::optional<JavaClass> SimulatedAndroid::findClass(std::string_view qualifiedName) {
  calls.push_back("findClass " + std::string(qualifiedName));
  if (failing.count(qualifiedName)) return std::nullopt;
  // Without the emptiness test, a device given no player class would match a lookup of an empty
  // name.
  if (!playerClass_.empty() && qualifiedName == playerClass_) return JavaClass{kPlayerHandle};
  if (qualifiedName == kIntentClass) return JavaClass{kIntentHandle};
  return std::nullopt;
}

std::optional<JavaValue> SimulatedAndroid::getStatic(JavaClass cls, std::string_view field,
                                                     JavaFieldType type) {
  if (fails(className(cls), field)) return std::nullopt;
  if (cls.handle == kPlayerHandle && field == "currentActivity" && type == JavaFieldType::Object) {
    // The activity is made on the first read and its handle kept, so later reads return the same
    // object.
    if (!activity_) activity_ = make({Kind::Activity, {}, {}, {}});
    return *activity_;
  }
  if (cls.handle == kIntentHandle && type == JavaFieldType::String) {
    if (field == "ACTION_SEND") return std::string(kActionSend);
    if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
    if (field == "EXTRA_TEXT") return std::string(kExtraText);
  }
  return std::nullopt;
}

std::optional<JavaObject> SimulatedAndroid::construct(JavaClass cls) {
  if (fails(className(cls), "<init>")) return std::nullopt;
  if (cls.handle != kIntentHandle) return std::nullopt;
  return make({Kind::Intent, {}, {}, {}});
}

// The call is carried out before its result is checked, so a result of another type gives nothing
// here although the effect remains. callInt does the same: "setType" called through it changes the
// intent and still reports failure.
std::optional<JavaObject> SimulatedAndroid::callObject(JavaObject target, std::string_view method,
                                                       const JavaArgs& args) {
  auto result = invoke(target, method, args);
  if (!result || !std::holds_alternative<JavaObject>(*result)) return std::nullopt;
  return std::get<JavaObject>(*result);
}

std::optional<std::int32_t> SimulatedAndroid::callInt(JavaObject target, std::string_view method,
                                                      const JavaArgs& args) {
  auto result = invoke(target, method, args);
  if (!result || !isInt(*result)) return std::nullopt;
  return std::get<std::int32_t>(*result);
}

bool SimulatedAndroid::callVoid(JavaObject target, std::string_view method, const JavaArgs& args) {
  // Like JNI, a method with a result may be called for its effect alone.
  return invoke(target, method, args).has_value();
}

std::optional<JavaObject> SimulatedAndroid::callStaticObject(JavaClass cls, std::string_view method,
                                                             const JavaArgs& args) {
  if (fails(className(cls), method)) return std::nullopt;
  if (cls.handle != kIntentHandle || method != "createChooser" || args.size() != 2 ||
      !isObject(args[0]) || !isString(args[1])) {
    return std::nullopt;
  }
  const JavaObject target = std::get<JavaObject>(args[0]);
  const Object* offered = lookup(target);
  if (offered == nullptr || offered->kind != Kind::Intent) return std::nullopt;
  Object chooser{Kind::Intent, {}, {}, {}};
  chooser.intent.action = "android.intent.action.CHOOSER";
  // The chooser keeps the handle, not a copy, so changes made to the wrapped intent before
  // startActivity are still seen.
  chooser.intent.chooserTarget = target;
  chooser.intent.chooserTitle = std::get<std::string>(args[1]);
  return make(std::move(chooser));
}

std::optional<JavaValue> SimulatedAndroid::getField(JavaObject target, std::string_view field,
                                                    JavaFieldType type) {
  Object* object = lookup(target);
  // fails is tested first so that the operation is logged even when the object is null.
  if (fails(classOf(object), field) || object == nullptr) return std::nullopt;
  if (object->kind == Kind::PackageInfo && field == "packageName" &&
      type == JavaFieldType::String) {
    return object->packageName;
  }
  return std::nullopt;
}

std::optional<JavaValue> SimulatedAndroid::invoke(JavaObject target, std::string_view method,
                                                  const JavaArgs& args) {
  Object* object = lookup(target);
  if (fails(classOf(object), method) || object == nullptr) return std::nullopt;
  switch (object->kind) {
    case Kind::Activity:
      if (method == "getPackageManager" && args.empty()) {
        if (!packageManager_) packageManager_ = make({Kind::PackageManager, {}, {}, {}});
        return *packageManager_;
      }
      if (method == "startActivity") return startActivity(args);
      return std::nullopt;
    case Kind::PackageManager:
      if (method == "getInstalledPackages" && args.size() == 1 && isInt(args[0])) {
        // The list is a snapshot: installing a package later does not change it.
        std::vector<JavaObject> infos;
        // Each query makes new objects: two packages add two infos and then the list that holds
        // their handles. As make may move the store, the object pointer above must not be used
        // after this loop starts.
        for (const std::string& name : target_.packages()) {
          infos.push_back(make({Kind::PackageInfo, name, {}, {}}));
        }
        return make({Kind::PackageList, {}, std::move(infos), {}});
      }
      return std::nullopt;
    case Kind::PackageList:
      if (method == "size" && args.empty()) {
        return static_cast<std::int32_t>(lookup(target)->items.size());
      }
      if (method == "get" && args.size() == 1 && isInt(args[0])) {
        const std::int32_t i = std::get<std::int32_t>(args[0]);
        const auto& items = lookup(target)->items;
        // For a list of three, indexes 0 to 2 answer; -1 and 3 fail, as an out-of-range get throws
        // in Java.
        if (i < 0 || static_cast<std::size_t>(i) >= items.size()) return std::nullopt;
        return items[static_cast<std::size_t>(i)];
      }
      return std::nullopt;
    case Kind::PackageInfo: return std::nullopt;
    case Kind::Intent: return invokeIntent(target, method, args);
  }
  return std::nullopt;
}

std::optional<JavaValue> SimulatedAndroid::invokeIntent(JavaObject self, std::string_view method,
                                                        const JavaArgs& args) {
  // The caller has already resolved this handle to an intent, so the lookup needs no null test.
  // The reference holds because nothing below makes an object.
  Intent& intent = lookup(self)->intent;
  if (args.size() == 1 && isString(args[0])) {
    const std::string& value = std::get<std::string>(args[0]);
    if (method == "setAction") {
      intent.action = value;
      // Setters return the intent itself, as in Java, so calls can be chained.
      return self;
    }
    if (method == "setType") {
      intent.type = value;
      return self;
    }
    if (method == "setPackage") {
      intent.package = value;
      return self;
    }
  }
  if (method == "putExtra" && args.size() == 2 && isString(args[0]) && isString(args[1])) {
    const std::string& name = std::get<std::string>(args[0]);
    const std::string& value = std::get<std::string>(args[1]);
    // A repeated name replaces the value in place: putting A, B and then A again leaves A with its
    // new value, still ahead of B.
    for (auto& extra : intent.extras) {
      if (extra.first == name) {
        extra.second = value;
        return self;
      }
    }
    intent.extras.emplace_back(name, value);
    return self;
  }
  return std::nullopt;
}

std::optional<JavaValue> SimulatedAndroid::startActivity(const JavaArgs& args) {
  if (args.size() != 1 || !isObject(args[0])) return std::nullopt;
  const Object* given = lookup(std::get<JavaObject>(args[0]));
  if (given == nullptr || given->kind != Kind::Intent) return std::nullopt;
  StartedActivity record;
  const Intent* intent = &given->intent;
  if (intent->chooserTarget) {
    record.chooserTitle = intent->chooserTitle;
    // createChooser accepted only an existing intent, so this lookup succeeds. One level is
    // unwrapped: a chooser around another chooser ends with the chooser action and is turned down
    // below.
    intent = &lookup(*intent->chooserTarget)->intent;
  }
  record.action = intent->action;
  record.type = intent->type;
  record.package = intent->package;
  record.extras = intent->extras;

  // Only a text send has an activity to go to; any other intent, or a send the share target
  // refuses, finds none, as startActivity throws when no activity takes an intent.
  if (record.action != kActionSend || record.type != "text/plain") return std::nullopt;
  SharedText text{record.chooserTitle.value_or(std::string()), {}, {}, record.package};
  // Other extras stay in the record but do not reach the share target; a missing subject or body
  // is passed as an empty string.
  for (const auto& [name, value] : record.extras) {
    if (name == kExtraSubject) text.subject = value;
    if (name == kExtraText) text.body = value;
  }
  if (target_.share(text) == ShareResult::Refused) return std::nullopt;
  started.push_back(std::move(record));
  // An empty value inside a filled optional means success without a result: callVoid returns true,
  // while callObject and callInt give nothing.
  return JavaValue{};
}

}  // namespace platform
