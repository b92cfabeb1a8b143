#include "platform/services/analytics_backends.h"

#include <cassert>
#include <cmath>

namespace sc {

namespace {

// Game time is a sum of frame times; forgive its rounding as the scene clocks do, so a delay
// of 0.3 s is met on the frame that reaches 0.3 s.
constexpr double kReadyEpsilon = 1e-9;

}  // namespace

AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Set(e.first, e.second);
}

void AnalyticsParams::Set(std::string key, AnalyticsValue value) {
  for (Entry& e : entries_) {
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
  for (const Entry& e : entries_) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

AnalyticsRecorder::AnalyticsRecorder(std::function<double()> clock, double init_delay)
    : clock_(std::move(clock)), init_delay_(init_delay >= 0 ? init_delay : 0) {
  assert(clock_ && "the analytics recorder needs a game clock");
  if (!clock_) clock_ = [] { return 0.0; };
}

void AnalyticsRecorder::Poll() {
  if (initialised_ || !ready_at_) return;
  if (clock_() + kReadyEpsilon < *ready_at_) return;
  initialised_ = true;
  Keep({AnalyticsRecord::SdkInitialised, {}, std::nullopt, *ready_at_});
}

void AnalyticsRecorder::Keep(AnalyticsRecord r) {
  if (sink_)
    sink_(std::move(r));
  else
    records_.push_back(std::move(r));
}

void AnalyticsRecorder::Record(AnalyticsRecord::Kind kind, const std::string& name,
                               const AnalyticsParams* params) {
  Poll();
  AnalyticsRecord r{kind, name, std::nullopt, clock_()};
  if (params != nullptr) r.params = *params;
  Keep(std::move(r));
}

void AnalyticsRecorder::CustomEvent(const std::string& name, const AnalyticsParams* params) {
  Record(AnalyticsRecord::Engine, name, params);
}

void AnalyticsRecorder::LogAppEvent(const std::string& name, const AnalyticsParams* params) {
  Record(AnalyticsRecord::Social, name, params);
}

void AnalyticsRecorder::Init() {
  Poll();
  ++init_requests_;
  // Later requests do not restart the wait: the SDK is already on its way.
  if (!ready_at_) ready_at_ = clock_() + init_delay_;
}

bool AnalyticsRecorder::IsInitialized() {
  Poll();
  return initialised_;
}

std::vector<AnalyticsRecord> AnalyticsRecorder::Take() {
  Poll();
  return std::exchange(records_, {});
}

}  // namespace sc
