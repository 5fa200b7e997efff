// soz-cli: plays the game on the headless backend from commands on standard input, one a
// line, answering each command that prints on one line of standard output.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/driver.h"

namespace {

void usage(std::ostream& out) {
  out << "usage: soz-cli --data-dir DIR [--seed N]\n"
         "commands: tap letter K | tap slot J | tap control NAME | wait SECONDS | state |\n"
         "          restart | ad interstitial|rewarded loaded|closed|earned | focus true|false |\n"
         "          android installed PACKAGE...\n";
}

}  // namespace

// Exits with 0 at end of input or after --help, 1 when the driver cannot start, 2 for bad
// arguments.
int main(int argc, char** argv) {
  std::string dataDir;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag given last, with no value after it, fails this test and falls through to the usage
    // error.
    if (arg == "--data-dir" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc) {
      const std::string_view text = argv[++i];
      // The end check rejects trailing text: "12x" parses as 12 but stops at the x. A minus sign
      // or a number too large for 64 bits sets error.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (error != std::errc{} || end != text.data() + text.size()) {
        usage(std::cerr);
        std::cerr << "soz-cli: --seed takes a whole number from 0 to "
                  << std::numeric_limits<std::uint64_t>::max() << '\n';
        return 2;
      }
    } else if (arg == "--help") {
      usage(std::cout);
      return 0;
    } else {
      usage(std::cerr);
      return 2;
    }
  }
  if (dataDir.empty()) {
    usage(std::cerr);
    return 2;
  }

  // Optional so that construction can sit inside the try while the driver outlives it.
  std::optional<Driver> driver;
  try {
    driver.emplace(dataDir, seed);
  } catch (const std::runtime_error& error) {
    std::cerr << "soz-cli: " << error.what() << '\n';
    return 1;
  }
  for (std::string line; std::getline(std::cin, line);) {
    const Driver::Result result = driver->execute(line);
    // A failed command does not end the loop or change the exit status.
    if (!result.error.empty()) std::cerr << result.error << std::endl;
    // endl flushes, so a program on a pipe gets each answer before sending its next command.
    if (!result.output.empty()) std::cout << result.output << std::endl;
  }
  return 0;
}
