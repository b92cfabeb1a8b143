#include "commands.h"

int main(int argc, char** argv) {
  return sc::RunCommandLine(argc, argv);
}
