/*
 * Prints the broken invariant to stderr, then aborts the process.
 */
#include "platform/core/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace sc {

void BrokenInvariant(std::string_view sentence, CodePlace where) {
  // A string_view may lack a terminator, hence the explicit length.
  std::fprintf(stderr, "sugarcorn: broken invariant (%s:%u): %.*s\n", where.file, where.line,
               static_cast<int>(sentence.size()), sentence.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace sc
