/*
 * Turns a kind into a phrase with its article, ready to sit inside a sentence; size matters only
 * to a vector, where 3 gives "a vector of 3 numbers".
 */
#include "platform/value_kind.h"

namespace sc {

std::string ValueKind::what() const {
  switch (kind) {
    case Number:
      return "a number";
    case Flag:
      return "a flag";
    case Text:
      return "a text";
    case Vector:
      return "a vector of " + std::to_string(size) + " numbers";
    case Rotation:
      return "a rotation";
    case List:
      return "a list";
    case Record:
      return "a record (an object of fields)";
    case Reference:
      return "a reference (its path as a text, or null)";
    case Material:
      return "material properties by name (a number, a colour or a vector)";
    case Unknown:
      // Leaves the switch for the general phrase below.
      break;
  }
  return "a value";
}

}  // namespace sc
