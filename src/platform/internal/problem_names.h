#pragma once
// The names a problem's JSON path stands in, as the loader shows them beside it:
// "objects[2].children[0].components[1].target" -> "Farm/Gate:Button[1].target".
//
// Read from the document when a problem is reported, so a load that goes well keeps nothing
// per object for it.
#include <string>

#include "platform/files/scene_file_text.h"

namespace sc {

class Registry;

// The object (and component) path of names that `where` lies in, followed by the rest of
// `where`; empty when `where` is not inside a named object. Objects go by their names from the
// root down ("template:" before a template's); a broken name ends the names there. A component
// goes by its type, with [k] for the k-th of that type on its object (from 0, shown from 1); an
// entry that made no component (no or an unknown type) has no name and is not counted.
std::string ProblemNamePath(const Json& doc, const Registry& registry, const std::string& where);

}  // namespace sc
