// Watches the size of every allocation made between arm() and disarm(), to show that a reader
// sizes nothing from a length field before checking it against its input.
#pragma once

#include <cstddef>

namespace allocation_probe {

void arm();
// The largest single allocation since arm(); stops watching.
std::size_t disarm();

}  // namespace allocation_probe
