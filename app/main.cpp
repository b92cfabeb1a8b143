/*
 * Runs the command line, with the viewer hook only when built.
 */
#include "commands.h"

#ifdef SC_HAS_VIEWER
#include "viewer/viewer.h"
#endif

int main(int argc, char** argv) {
  sc::CommandHooks hooks;
#ifdef SC_HAS_VIEWER
  hooks.view = &sc::RunView;
#endif
  return sc::RunCommandLine(argc, argv, hooks);
}
