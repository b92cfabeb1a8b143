#include "commands.h"

#include <cstdio>

namespace sc {

int RunCommandLine(int, char**) {
  std::fputs("sugarcorn: the command line is not built yet\n", stderr);
  return 2;
}

}  // namespace sc
