#pragma once
// `sugarcorn edit SCENE --set 'Path:Type.field=VALUE' ... [-o OUT]`: the window's save, from the
// command line.
#include <iosfwd>
#include <string>
#include <vector>

namespace sc {

class Registry;

struct EditOptions {
  std::string scene;
  std::vector<std::string> sets;  // PATH=VALUE, each
  std::string out;                // empty: the scene file itself
};

// Applies the edits and writes the file whole (beside it first, then renamed). 0 when written;
// 2, with every problem said, when an edit is wrong or the file cannot be read or written.
int EditScene(const Registry& registry, const EditOptions& options, std::ostream& out,
              std::ostream& err);

}  // namespace sc
