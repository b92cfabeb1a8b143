#pragma once
// Invariants: what the program itself guarantees, never what a scene or a script may break.
// A broken one is a bug in the program: the run stops at once with the sentence that says
// what broke, instead of going on as a scene fault with its state already wrong.
#include <source_location>
#include <string_view>

namespace sc {

[[noreturn]] void BrokenInvariant(std::string_view sentence,
                                  std::source_location where = std::source_location::current());

}  // namespace sc
