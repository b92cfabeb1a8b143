#pragma once
// `sugarcorn view` and the windowed `sugarcorn play`. This header is plain C++: the window's
// libraries stay inside the viewer's own sources.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sc {

class Registry;

struct ViewOptions {
  std::string scene;
  std::string script;  // empty: none
  std::string trace;   // empty: none; "-": standard output
  std::string record;  // empty: nothing recorded
  std::optional<double> seconds;
  std::vector<std::string> screenshots;  // paired with `at`, in order
  std::vector<double> at;
};

// What RunView gives when no window can open (no display, no OpenGL 3.3), so `play` can go
// on headless; nothing has been run then.
inline constexpr int kNoWindow = 3;

// Shows the scene in a window and runs it; with screenshots, runs unseen and as fast as it
// can, writing each picture at its time. The exit status is the run's (0, 1, 2), or kNoWindow.
int RunView(const Registry& registry, const ViewOptions& options, std::ostream& out,
            std::ostream& err);

}  // namespace sc
