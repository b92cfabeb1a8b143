/*
 * Records trace lines as JSON, in memory and, when there is a stream, as one line of text each.
 * Line starts an object with the time and frame, Write normalizes and stores it, and Count
 * searches the stored lines. Patterns go through the same Normalize as the lines, so both sides of
 * a comparison are rounded alike.
 */
#include "trace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace sc {

namespace {

// Values compared as a designer reads them: numbers by value (1 and 1.0 alike), objects by
// their keys whatever their order.
template <class A, class B>
bool SameValue(const A& a, const B& b) {
  // Goes before the type check below, which would tell an integer 1 from a float 1.0.
  if (a.is_number() && b.is_number()) return a.template get<double>() == b.template get<double>();
  if (a.is_object() && b.is_object()) {
    // With equal sizes, finding every key of b in a proves that the key sets are the same.
    if (a.size() != b.size()) return false;
    for (auto it = b.begin(); it != b.end(); ++it) {
      auto found = a.find(it.key());
      if (found == a.end() || !SameValue(*found, it.value())) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!SameValue(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.type() != b.type()) return false;
  if (a.is_string()) return a.template get<std::string>() == b.template get<std::string>();
  if (a.is_boolean()) return a.template get<bool>() == b.template get<bool>();
  return a.is_null() && b.is_null();
}

}  // namespace

void Trace::Normalize(TraceJson& j) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    // JSON has no infinity or NaN, so these become null.
    if (!std::isfinite(d)) {
      j = nullptr;
      return;
    }
    char buf[40];
    // Ten significant digits drop rounding noise: 0.30000000000000004 becomes 0.3.
    std::snprintf(buf, sizeof buf, "%.10g", d);
    d = std::strtod(buf, nullptr);
    // Whole values turn into integers, 2.0 into 2; the limit keeps the cast within int64_t.
    if (d == std::trunc(d) && std::fabs(d) < 1e15)
      j = static_cast<int64_t>(d);
    else
      j = d;
  } else if (j.is_structured()) {
    for (auto& child : j) Normalize(child);
  }
}

std::string Trace::Text(const TraceJson& line) {
  // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
  return line.dump(-1, ' ', false, TraceJson::error_handler_t::replace);
}

TraceJson Trace::Line(int64_t frame) const {
  TraceJson line = TraceJson::object();
  // Multiplying by the frame avoids the error that adding up dt_ would gather.
  line["t"] = static_cast<double>(frame) * dt_;
  line["frame"] = frame;
  return line;
}

void Trace::Write(TraceJson line) {
  Normalize(line);
  if (out_) {
    *out_ << Text(line) << '\n';
    // Flushed line by line, so lines already written survive if the program ends abruptly.
    out_->flush();
  }
  lines_.push_back(std::move(line));
}

size_t Trace::Count(const Json& pattern) const {
  TraceJson wanted = pattern;
  Normalize(wanted);
  size_t count = 0;
  for (const TraceJson& line : lines_) {
    bool all = true;
    // Just the pattern's own keys are tested, so an empty object matches each line. Objects nested
    // inside must match whole, as SameValue compares their sizes.
    for (auto it = wanted.begin(); all && it != wanted.end(); ++it) {
      auto found = line.find(it.key());
      all = found != line.end() && SameValue(*found, it.value());
    }
    if (all) ++count;
  }
  return count;
}

}  // namespace sc
