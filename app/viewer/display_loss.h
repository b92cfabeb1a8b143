#pragma once
// When the X connection drops, Xlib calls its I/O error handler and ends the program once it
// returns. While a DisplayLoss lives, `onLost` runs first: it closes the run and the record,
// and must end the program itself. Without Xlib (another display system) it does nothing.
#include <functional>

namespace sc::view {

class DisplayLoss {
 public:
  explicit DisplayLoss(std::function<void()> onLost);
  ~DisplayLoss();
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;

 private:
  std::function<void()> onLost_;
};

}  // namespace sc::view
