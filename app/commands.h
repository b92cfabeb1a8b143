#pragma once
// The command line: run, validate, play, view.
namespace sc {
int RunCommandLine(int argc, char** argv);
}  // namespace sc
