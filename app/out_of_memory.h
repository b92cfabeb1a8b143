#pragma once
// Running out of memory ends a command with a message and status 2, as a broken file does,
// never with a signal: whatever a run was doing, the designer reads why it stopped.
#include <exception>
#include <new>
#include <ostream>
#include <utility>

namespace sc {

template <class F>
int ExitOnOutOfMemory(std::ostream& messages, F&& command) {
  try {
    return std::forward<F>(command)();
  } catch (const std::bad_alloc& e) {
    // Nothing is built for the message: the words go out as they are.
    messages << "sugarcorn: out of memory (" << e.what()
             << "); the command stopped: what it was given needs more memory than it has\n";
    messages.flush();
    return 2;
  }
}

}  // namespace sc
