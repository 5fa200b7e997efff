// A small JSON writer for what the backend hands the page (the accessible tree, the widgets
// for the tests): objects, arrays, strings, numbers, booleans and null, written in order.
// It replaces a general JSON library, whose code was a tenth of the page's wasm.
//
// Numbers are written with at most six decimals (the page's coordinates and ids need no
// more); a number that is not finite is written as 0.
#pragma once

#include <string>
#include <string_view>

namespace platform::web {

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The member name of the value that follows, inside an object.
  JsonWriter& key(std::string_view name);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(double number);
  JsonWriter& value(int number) { return value(static_cast<double>(number)); }
  JsonWriter& value(bool flag);
  JsonWriter& null();
  // A member of an object: its name and value.
  template <class T>
  JsonWriter& member(std::string_view name, const T& value) {
    return key(name).value(value);
  }

  const std::string& text() const { return out_; }

 private:
  // A comma before every value but the first of its object or array.
  void separate();

  std::string out_;
};

}  // namespace platform::web
