/*
 * Hands the command line to RunCommandLine, with a view hook only in builds that define
 * SC_HAS_VIEWER, inside ExitOnOutOfMemory.
 */
#include <iostream>

#include "commands.h"
#include "out_of_memory.h"

#ifdef SC_HAS_VIEWER
#include "viewer/viewer.h"
#endif

int main(int argc, char** argv) {
  sc::CommandHooks hooks;
#ifdef SC_HAS_VIEWER
  hooks.view = &sc::RunView;
#endif
  return sc::ExitOnOutOfMemory(std::cerr, [&] { return sc::RunCommandLine(argc, argv, hooks); });
}
