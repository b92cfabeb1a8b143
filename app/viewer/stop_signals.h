#pragma once
// SIGHUP, SIGTERM and SIGINT, while one of these lives, ask the viewer to stop instead of
// killing it, so the run ends as closing the window would and the record is closed whole.
// A second signal of the same kind, while the first is not yet seen to, kills as usual.
namespace sc::view {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked, or 0.
  int raised() const;
};

}  // namespace sc::view
