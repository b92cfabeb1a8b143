#include "viewer/display_loss.h"

#ifdef SC_HAS_X11
#include <X11/Xlib.h>
#endif

#include <utility>

namespace sc::view {

#ifdef SC_HAS_X11

namespace {

// Xlib's handler takes no context, so the hook is the one process-wide thing this keeps,
// and only while a DisplayLoss lives.
const std::function<void()>* g_onLost = nullptr;
XIOErrorHandler g_before = nullptr;

int Lost(Display* display) {
  if (g_onLost && *g_onLost) (*g_onLost)();
  return g_before ? g_before(display) : 0;
}

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> onLost) : onLost_(std::move(onLost)) {
  g_onLost = &onLost_;
  g_before = XSetIOErrorHandler(Lost);
}

DisplayLoss::~DisplayLoss() {
  XSetIOErrorHandler(g_before);
  g_onLost = nullptr;
}

#else

DisplayLoss::DisplayLoss(std::function<void()> onLost) : onLost_(std::move(onLost)) {}
DisplayLoss::~DisplayLoss() = default;

#endif

}  // namespace sc::view
