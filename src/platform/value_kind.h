#pragma once
// What a member reads, in the words a script is checked with: registered with each engine
// property and each computed field, and worked out from the C++ type for ordinary fields.
#include <cstddef>
#include <string>

namespace sc {

struct ValueKind {
  // Material: a material's properties by name, each a number, a colour or a vector; which
  // one only the scene knows.
  enum Kind { Unknown, Number, Flag, Text, Vector, Rotation, List, Record, Reference, Material };
  Kind kind = Unknown;
  size_t size = 0;  // the numbers of a vector
  std::string what() const;
};

}  // namespace sc
