#pragma once
// The trace of a run: one JSON object per line, in the order things happened, each with `t`
// (the run's clock) and `frame`. Lines are kept in memory too, for expectTrace.
//
// Numbers are written one way, so the same run gives the same bytes: whole numbers as
// integers, others as the text of their value rounded to 10 significant digits
// (0.30000000000000004 reads 0.3), and anything not finite as null. Keys keep the order they
// were added in.
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sc {

using Json = nlohmann::json;
using TraceJson = nlohmann::ordered_json;

class Trace {
 public:
  // `out` may be null: the lines are then only kept.
  Trace(std::ostream* out, double dt) : out_(out), dt_(dt) {}

  // {"t": frame * dt, "frame": frame}, to add the rest to.
  TraceJson Line(int64_t frame) const;
  void Write(TraceJson line);
  // How many lines written so far hold every key and value of `pattern`.
  size_t Count(const Json& pattern) const;
  const std::vector<TraceJson>& lines() const { return lines_; }
  // A line did not reach `out` whole (a full disk, a closed output): nothing more is written
  // there, and error() is the system's reason (0 when none was given).
  bool failed() const { return failed_; }
  int error() const { return error_; }

  // The one way numbers are written (see above), applied in place.
  static void Normalize(TraceJson& j);
  static std::string Text(const TraceJson& line);

 private:
  std::ostream* out_;
  double dt_;
  std::vector<TraceJson> lines_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace sc
