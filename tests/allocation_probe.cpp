// Replaces the global allocation functions of the test binary that links it. Kept in its own
// file so the compiler never sees these definitions inlined next to the standard containers.
#include "tests/allocation_probe.h"

#include <cstdlib>
#include <new>

namespace {
bool gArmed = false;
std::size_t gLargest = 0;
}  // namespace

namespace allocation_probe {

void arm() {
  gLargest = 0;
  gArmed = true;
}

std::size_t disarm() {
  gArmed = false;
  return gLargest;
}

}  // namespace allocation_probe

void* operator new(std::size_t size) {
  if (gArmed && size > gLargest) gLargest = size;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
