// The bridge to the Android Java API: classes by name, fields, construction and calls on
// opaque object handles. Off a phone a simulated device answers (simulated_android.h); on a
// phone a JNI adapter fills in the same interface.
//
// Every operation reports failure by its result (an empty optional, or false), never by an
// exception: a missing class, field or method, a wrong argument list, or a call that threw on
// the Java side. Handles stay valid as long as the bridge that gave them out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A Java class found by its fully qualified name.
struct JavaClass {
  std::uint64_t handle = 0;
  bool operator==(const JavaClass&) const = default;
};

// A reference to a Java object; handle 0 is the null reference.
struct JavaObject {
  std::uint64_t handle = 0;
  bool isNull() const { return handle == 0; }
  bool operator==(const JavaObject&) const = default;
};

// An argument of a call or the value of a field: nothing (a null reference), a 32-bit int,
// a string (UTF-8 here, java.lang.String on the Java side), or an object.
using JavaValue = std::variant<std::monostate, std::int32_t, std::string, JavaObject>;
using JavaArgs = std::vector<JavaValue>;

// What a field read expects to find, as JNI needs to know before it reads.
enum class JavaFieldType { String, Object };

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // The class of that fully qualified name ("android.content.Intent").
  virtual std::optional<JavaClass> findClass(std::string_view qualifiedName) = 0;
  // A static field of `type`: a std::string for String, a JavaObject (maybe null) for Object.
  virtual std::optional<JavaValue> getStatic(JavaClass cls, std::string_view field,
                                             JavaFieldType type) = 0;
  // A new object made by the class's constructor without arguments.
  virtual std::optional<JavaObject> construct(JavaClass cls) = 0;

  // Instance calls, by the kind of result: an object (maybe null), an int, or nothing (true
  // when the call was made).
  virtual std::optional<JavaObject> callObject(JavaObject target, std::string_view method,
                                               const JavaArgs& args) = 0;
  virtual std::optional<std::int32_t> callInt(JavaObject target, std::string_view method,
                                              const JavaArgs& args) = 0;
  virtual bool callVoid(JavaObject target, std::string_view method, const JavaArgs& args) = 0;
  // A static call with an object result (maybe null).
  virtual std::optional<JavaObject> callStaticObject(JavaClass cls, std::string_view method,
                                                     const JavaArgs& args) = 0;

  // An instance field of `type`, as for getStatic.
  virtual std::optional<JavaValue> getField(JavaObject target, std::string_view field,
                                            JavaFieldType type) = 0;

  // Typed reads on top of the above: nothing when the read fails or finds another kind.
  std::optional<std::string> getStaticString(JavaClass cls, std::string_view field) {
    return as<std::string>(getStatic(cls, field, JavaFieldType::String));
  }
  std::optional<JavaObject> getStaticObject(JavaClass cls, std::string_view field) {
    return as<JavaObject>(getStatic(cls, field, JavaFieldType::Object));
  }
  std::optional<std::string> getStringField(JavaObject target, std::string_view field) {
    return as<std::string>(getField(target, field, JavaFieldType::String));
  }

 private:
  template <class T>
  static std::optional<T> as(const std::optional<JavaValue>& value) {
    if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
    return std::get<T>(*value);
  }
};

}  // namespace platform
