#pragma once
// Invariants: what the program itself guarantees, never what a scene or a script may break.
// A broken one is a bug in the program: the run stops at once with the sentence that says
// what broke, instead of going on as a scene fault with its state already wrong.
#include <string_view>

namespace sc {

// Where the broken invariant was noticed. The compilers' own builtins rather than
// std::source_location, which the clang of the fuzz build cannot make with this library.
struct CodePlace {
  const char* file;
  unsigned line;
};

[[noreturn]] void BrokenInvariant(std::string_view sentence,
                                  CodePlace where = {__builtin_FILE(), __builtin_LINE()});

}  // namespace sc
