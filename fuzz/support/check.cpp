/*
 * Prints the broken rule to standard error, then aborts the process.
 */
#include "fuzz/support/check.hpp"

#include <cstdio>
#include <cstdlib>

namespace txfuzz {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace txfuzz
