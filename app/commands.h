#pragma once
// The command line: run, validate, play, view.
#include <iosfwd>

namespace sc {

class Registry;
struct ViewOptions;

// What the binary was built with beyond the headless core: the viewer, when its libraries
// were there (see app/viewer/viewer.h); null when it was not.
struct CommandHooks {
  int (*view)(const Registry&, const ViewOptions&, std::ostream& out, std::ostream& err) = nullptr;
};

int RunCommandLine(int argc, char** argv, const CommandHooks& hooks = {});

}  // namespace sc
