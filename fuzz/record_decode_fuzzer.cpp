// Fuzzes the save reader: any bytes must give a record or nothing, within the sanitizers'
// rules, and a record that is read must come back unchanged through the writer.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/persistence/record_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Data> record = record_codec::decode(std::span(data, size));
  if (record && record_codec::decode(record_codec::encode(*record)) != record) std::abort();
  return 0;
}
