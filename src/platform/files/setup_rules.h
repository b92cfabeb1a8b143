#pragma once
// Set-up rules: what a component needs around it that a scene can get wrong and still load
// (a reference left out, a tool hung on the character itself, no object with the tag it
// answers). Each folder declares its own when it registers its types; the set-up checks
// (setup_checks.h) walk a loaded scene against them and warn.
//
// A rule names a component type and one of its fields; the registry checks both names when the
// rule is added, so a rule cannot drift from the type it is about.
#include <functional>
#include <string>

namespace sc {

class Component;

struct SetupRule {
  enum class Kind {
    RefSet,            // `field` must refer to something
    ParentOutside,     // the object `field` refers to has a parent, which is not the component's
                       // own object nor above it (the component shows and hides that parent)
    TaggedObject,      // some object of the scene carries the tag `text`
    TemplateChildren,  // the template `field` refers to has at least `count` children
    Custom,            // `check` says what is wrong, or nothing
  };
  Kind kind = Kind::RefSet;
  std::string type;
  std::string field;
  std::string text;  // TaggedObject: the tag
  int count = 0;     // TemplateChildren: the children needed
  // What goes wrong at run time when the rule is broken, for the warning ("the character
  // stands still").
  std::string consequence;
  // Custom: the warning for this component, or empty when it is set up right or the file
  // cannot tell.
  std::function<std::string(const Component&)> check;
};

}  // namespace sc
