#pragma once
// Analytics back-ends: engine analytics and the social SDK, as interfaces the game logic calls,
// and one implementation that records every call so the runner can write it to the trace.
//
// Why so:
// - The trace must show exactly what each back-end received, in the order sent: parameters keep
//   the order the caller gave, a missing text stays a null, and "no dictionary" is not the same
//   as an empty one.
// - The social SDK becomes ready a fixed delay of game time after the first request, like the
//   real one becomes ready some time after launch. The moment is noticed lazily, at the next
//   call on the recorder (or Poll), and recorded once, before anything that call records.
// - The back-ends record what they receive and judge nothing. Dropping a social event while the
//   SDK is not initialised (no queue, no retry) is the caller's rule: the analytics catalogue
//   asks IsInitialized() first and sends nothing when it is false.
// Callbacks: none; everything runs on the main thread, inside the caller's call.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sc {

// A parameter value: a text, an integer, or a missing text (std::monostate, null in the trace).
using AnalyticsValue = std::variant<std::monostate, std::string, int64_t>;

// Text keys to values, in the order first given. Setting a key again replaces its value in
// place, so a dictionary never carries one key twice.
class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<Entry> entries);

  void Set(std::string key, AnalyticsValue value);
  const AnalyticsValue* Find(std::string_view key) const;  // null when absent

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool operator==(const AnalyticsParams&) const = default;

 private:
  std::vector<Entry> entries_;
};

// ---- Back-ends, as the game logic sees them

class EngineAnalytics {
 public:
  virtual ~EngineAnalytics() = default;
  // `params` null: the event carries no dictionary at all.
  virtual void CustomEvent(const std::string& name, const AnalyticsParams* params) = 0;
};

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  // Asks the SDK to initialise; it becomes ready later, by its own clock.
  virtual void Init() = 0;
  virtual bool IsInitialized() = 0;
  // Sent as received, whatever IsInitialized() says; see the drop rule above.
  virtual void LogAppEvent(const std::string& name, const AnalyticsParams* params) = 0;
};

// ---- The recording implementation

struct AnalyticsRecord {
  enum Kind { Engine, Social, SdkInitialised };
  Kind kind = Engine;
  std::string event;                      // empty for SdkInitialised
  std::optional<AnalyticsParams> params;  // nullopt: sent without a dictionary
  double time = 0;  // game time of the call; for SdkInitialised the moment it became ready
  bool operator==(const AnalyticsRecord&) const = default;
};

class AnalyticsRecorder final : public EngineAnalytics, public SocialSdk {
 public:
  // `clock` gives game time in seconds. `init_delay` is the game time from the first Init()
  // to ready: 0 (also for a negative or NaN delay) means ready at that Init(), infinity never.
  AnalyticsRecorder(std::function<double()> clock, double init_delay);

  void CustomEvent(const std::string& name, const AnalyticsParams* params) override;
  void Init() override;
  bool IsInitialized() override;
  void LogAppEvent(const std::string& name, const AnalyticsParams* params) override;

  // Records SdkInitialised if the ready moment has come; every call above does this first.
  void Poll();
  // Hands over what was recorded, in call order, and forgets it. Polls first.
  std::vector<AnalyticsRecord> Take();
  // With a sink set, each record goes to it as it is made instead of being kept for Take.
  void SetSink(std::function<void(AnalyticsRecord)> sink) { sink_ = std::move(sink); }

  // How often Init() was asked, so a caller's second request can be checked.
  int init_requests() const { return init_requests_; }

 private:
  void Record(AnalyticsRecord::Kind kind, const std::string& name, const AnalyticsParams* params);
  void Keep(AnalyticsRecord r);

  std::function<double()> clock_;
  double init_delay_ = 0;
  int init_requests_ = 0;
  std::optional<double> ready_at_;  // set by the first Init()
  bool initialised_ = false;
  std::vector<AnalyticsRecord> records_;
  std::function<void(AnalyticsRecord)> sink_;
};

}  // namespace sc
