/*
 * Prints a broken invariant's sentence and source place to stderr, then ends the process.
 */
#include "platform/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace sc {

void BrokenInvariant(std::string_view sentence, std::source_location where) {
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "sugarcorn: broken invariant (%s:%u): %.*s\n", where.file_name(),
               static_cast<unsigned>(where.line()), static_cast<int>(sentence.size()),
               sentence.data());
  // abort need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

}  // namespace sc
