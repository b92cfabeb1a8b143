/*
 * Turns the events of a run into JSON lines, writes them to a stream and keeps them for matching.
 * Line starts an object with the clock, the caller adds its keys, and Write normalizes it, prints
 * it through Text and stores it. Count normalizes its pattern the same way, so both sides hold
 * numbers in one form. A failed stream ends the writing but not the keeping.
 */
#include "run/trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string_view>

namespace sc {

namespace {

// Values compared as a designer reads them: numbers by value (1 and 1.0 alike), objects by
// their keys whatever their order.
template <class A, class B>
bool SameValue(const A& a, const B& b) {
  if (a.is_number() && b.is_number()) return a.template get<double>() == b.template get<double>();
  if (a.is_object() && b.is_object()) {
    // Equal sizes and every key of b found in a leave no extra keys on either side: a nested
    // object must match whole, unlike the top level in Count.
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
    if (!std::isfinite(d)) {
      j = nullptr;
      return;
    }
    // Rounding comes before the whole-number test: 2.999999999999 prints as 3 and becomes the
    // integer 3. Below 1e15 the cast is exact and fits int64_t.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    d = std::strtod(buf, nullptr);
    if (d == std::trunc(d) && std::fabs(d) < 1e15)
      j = static_cast<int64_t>(d);
    else
      j = d;
  } else if (j.is_structured()) {
    for (auto& child : j) Normalize(child);
  }
}

namespace {

// A number rounded to 10 significant digits, as that text itself: printing the rounded value
// as a double again could give back 0.31999996000000003. The exponent loses its "+" and its
// leading zeros (1e-05 reads 1e-5).
void AppendNumber(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", d);
  std::string_view text = buf;
  size_t e = text.find('e');
  if (e == std::string_view::npos) {
    out += text;
    return;
  }
  out += text.substr(0, e + 1);
  // For 1e-05 the sign is kept and the zero skipped; the loop stops at the last character, so the
  // exponent keeps a digit.
  size_t i = e + 1;
  if (text[i] == '+' || text[i] == '-') {
    if (text[i] == '-') out += '-';
    ++i;
  }
  while (i + 1 < text.size() && text[i] == '0') ++i;
  out += text.substr(i);
}

// Walks the value itself because dump would print floats its own way. Invalid UTF-8 is replaced,
// where dump's default would throw.
void AppendJson(std::string& out, const TraceJson& j) {
  switch (j.type()) {
    case TraceJson::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += TraceJson(it.key()).dump(-1, ' ', false, TraceJson::error_handler_t::replace);
        out += ':';
        AppendJson(out, it.value());
      }
      out += '}';
      break;
    }
    case TraceJson::value_t::array: {
      out += '[';
      for (size_t i = 0; i < j.size(); ++i) {
        if (i > 0) out += ',';
        AppendJson(out, j[i]);
      }
      out += ']';
      break;
    }
    case TraceJson::value_t::number_float:
      AppendNumber(out, j.get<double>());
      break;
    default:
      out += j.dump(-1, ' ', false, TraceJson::error_handler_t::replace);
      break;
  }
}

}  // namespace

std::string Trace::Text(const TraceJson& line) {
  std::string out;
  AppendJson(out, line);
  return out;
}

TraceJson Trace::Line(int64_t frame) const {
  TraceJson line = TraceJson::object();
  line["t"] = static_cast<double>(frame) * dt_;
  line["frame"] = frame;
  return line;
}

void Trace::Write(TraceJson line) {
  Normalize(line);
  if (out_ && !failed_) {
    // Cleared so that a failure without a system error gives 0, not a stale code.
    errno = 0;
    *out_ << Text(line) << '\n';
    out_->flush();
    if (!*out_) {
      failed_ = true;
      error_ = errno;
    }
  }
  lines_.push_back(std::move(line));
}

size_t Trace::Count(const Json& pattern) const {
  TraceJson wanted = pattern;
  Normalize(wanted);
  size_t count = 0;
  for (const TraceJson& line : lines_) {
    // Keys outside the pattern are ignored: {"frame": 3} counts the lines of frame 3, and an empty
    // pattern counts them all.
    bool all = true;
    for (auto it = wanted.begin(); all && it != wanted.end(); ++it) {
      auto found = line.find(it.key());
      all = found != line.end() && SameValue(*found, it.value());
    }
    if (all) ++count;
  }
  return count;
}

}  // namespace sc
