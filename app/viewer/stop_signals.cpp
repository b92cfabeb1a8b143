#include "viewer/stop_signals.h"

#include <signal.h>

#include <array>

namespace sc::view {

namespace {

constexpr std::array<int, 3> kSignals = {SIGHUP, SIGTERM, SIGINT};

// A signal handler can reach nothing but a flag of this type; it is the one process-wide
// thing the viewer keeps, and only while a StopSignals lives.
volatile sig_atomic_t g_raised = 0;

void Raise(int signal) {
  g_raised = signal;
}

}  // namespace

StopSignals::StopSignals() {
  g_raised = 0;
  struct sigaction action = {};
  action.sa_handler = Raise;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second one kills, should the viewer hang
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

StopSignals::~StopSignals() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

int StopSignals::raised() const {
  return g_raised;
}

}  // namespace sc::view
