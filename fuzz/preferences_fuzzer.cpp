// Fuzzes the preference file parser: any text must parse, within the sanitizers' rules, and
// what it keeps must be written out and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/file_preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto values =
      platform::parsePreferences(std::string_view(reinterpret_cast<const char*>(data), size));
  if (platform::parsePreferences(platform::formatPreferences(values)) != values) std::abort();
  return 0;
}
