// soz-cli: plays the game on the headless backend from commands on standard input, one a
// line, answering each command that prints on one line of standard output.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/driver.h"

namespace {

// The caller picks the stream: `--help` prints to standard output and exits 0, bad arguments print
// to standard error and exit 2.
void usage(std::ostream& out) {
  out << "usage: soz-cli --data-dir DIR [--seed N]\n"
         "commands: tap letter K | tap slot J | tap control NAME | wait SECONDS | state |\n"
         "          restart | ad interstitial|rewarded loaded|closed|earned | focus true|false |\n"
         "          android installed PACKAGE...\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag given last, with no value after it, fails the bound check and falls through to the
    // usage error.
    if (arg == "--data-dir" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      seed = std::strtoull(argv[++i], &end, 10);
      // `argv[i]` is already the value here. The first test catches text with no number, such as
      // `x`; the second catches leftovers, such as `12x`.
      if (end == argv[i] || *end != '\0') {
        usage(std::cerr);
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

  // One driver serves the whole session, so each command acts on what earlier ones left.
  Driver driver(dataDir, seed);
  for (std::string line; std::getline(std::cin, line);) {
    const Driver::Result result = driver.execute(line);
    // A failed command doesn't end the loop or change the exit status. `std::endl` flushes, so a
    // program on a pipe sees each answer at once.
    if (!result.error.empty()) std::cerr << result.error << std::endl;
    if (!result.output.empty()) std::cout << result.output << std::endl;
  }
  return 0;
}
