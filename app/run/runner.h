#pragma once
// The headless runner: loads a scene, plays a script against it frame by frame, and writes
// the trace. `sugarcorn run` is Runner::Run; a frame loop of its own (headless play, the
// autopilot) uses Start, Advance until finished, and Finish, and may feed input of its own
// before each frame.
//
// The run's clock: frame k runs from (k-1)·dt to k·dt. Before frame k the steps whose time is
// at most (k-1)·dt run, in file order; everything written then carries frame k-1 and
// t = (k-1)·dt, everything that happens during frame k carries frame k and t = k·dt (computed,
// never summed, so traces do not drift).
#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/explain.h"
#include "run/run_options.h"
#include "run/script.h"
#include "run/trace.h"

namespace sc {

class Registry;
class Scene;
class SettingsStore;
class AnalyticsRecorder;
struct AnalyticsRecord;
struct FaultRecord;
class Component;
struct FileProblem;

class Runner {
 public:
  // Messages for people (bad input, failed expectations, the closing summary) go to `messages`.
  Runner(const Registry& registry, RunOptions options, std::ostream& messages);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // The whole run; the exit status: 0 done, 1 an expectation failed (or a fault, with
  // --strict), 2 bad input or a trace that could not be written.
  int Run();

  // ---- A frame loop of one's own
  // Reads the script and the scene, opens the store and the trace, runs the load life cycle.
  // False on bad input (Finish then gives 2).
  bool Start();
  // Runs the steps that are due, then one frame.
  void Advance();
  bool finished() const { return finished_; }
  // The application-quit callbacks, the steps after quit, the summary; the exit status.
  int Finish();
  // Called before each frame, after the script's input is in (an autopilot's hands).
  void SetBeforeFrame(std::function<void(Scene&, int64_t frame)> hook) {
    beforeFrame_ = std::move(hook);
  }

  // ---- Live hands (the viewer): what a person does goes in as steps would. Each is applied
  // at the next frame boundary, after the script's own steps due there, so a script that holds
  // the same steps after the script's own replays the run exactly.
  // A click, set or call step; its time is the next boundary.
  void Inject(Step step);
  // A key or the joystick held from the next frame on, until released; the id to release it.
  int HoldInput(StepKind kind, Key key, Vec2 stick);
  // Its last frame is the current one (or its first, if it has not had one yet).
  void ReleaseInput(int id);
  // Ends the run after the current frame, as reaching its duration would; what was injected
  // and not yet applied is dropped.
  void Stop();
  // Told of each live step as it is applied, with the frame it comes before (a recorder).
  void SetOnLiveApplied(std::function<void(const Step&, int64_t firstFrame, int id)> hook) {
    onLiveApplied_ = std::move(hook);
  }

  Scene* scene() { return scene_.get(); }
  int64_t frame() const { return frame_; }
  double dt() const { return dt_; }
  int expectationsFailed() const { return expectationsFailed_; }
  size_t faults() const { return faults_; }

 private:
  struct ActiveInput {
    StepKind kind;
    Key key;
    Vec2 stick;
    int64_t firstFrame;
    double end;          // on the run's clock
    int id = 0;          // for live hands; 0 for a script's steps
    bool fed = false;    // in the frame running now
    bool read = false;   // something asked for it in one of its frames
    int64_t frames = 0;  // frames it was fed in
  };
  struct LiveStep {
    Step step;
    int id = 0;
  };
  // A watched path and the value it read last.
  struct ActiveWatch {
    const Step* step;
    TraceJson last;
  };
  struct StepState {
    int64_t next = 0;   // index of the next occurrence
    int64_t count = 0;  // occurrences in all
  };

  // runner.cpp: the run itself
  bool LoadScript();
  bool OpenStore();
  bool LoadScene();
  bool TraceWouldOverwriteInput();
  bool OpenTrace();
  std::string CloseTrace();
  void ApplyDue(double clock);
  void ApplyLive(double clock);
  void FeedInput(int64_t k);
  void EndInputs(int64_t k);
  void InputEnded(const ActiveInput& a, const char* why);
  TraceJson ActionLine(const Step& step);
  void Collect();
  void InstallSinks();
  void RemoveSinks();
  void WriteAnalytics(const AnalyticsRecord& r);
  void WriteFault(const FaultRecord& f);
  void WriteExplain(const Component& who, std::string_view rule, ExplainValues values);
  void BadInput(const std::vector<FileProblem>& problems);
  void StepError(const Step& step, const std::string& message);
  // "SCRIPT:LINE:COL: ", where the step stands in its script ("SCRIPT: " when unknown).
  std::string StepPlace(const Step& step) const;
  void ReportUnreached();
  double OccurrenceTime(const Step& step, int64_t i) const;

  // runner_steps.cpp: what each step does
  void RunStep(const Step& step, double time);
  void Call(const Step& step);
  void Click(const Step& step);
  void Destroy(const Step& step);
  void ChangeScene(const Step& step);
  void Query(const Step& step);
  void Watch(const Step& step);
  void CheckWatches();
  void Expect(const Step& step);
  void ExpectTrace(const Step& step);
  void CountExpectation(const Step& step, TraceJson line, bool ok);

  const Registry& registry_;
  RunOptions options_;
  std::ostream& messages_;

  Script script_;
  std::vector<StepState> states_;
  double dt_ = 1.0 / 60;
  double duration_ = 10;
  int64_t totalFrames_ = 0;

  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<AnalyticsRecorder> recorder_;
  std::unique_ptr<Scene> scene_;
  std::ofstream traceFile_;
  std::unique_ptr<Trace> trace_;
  std::function<void(Scene&, int64_t)> beforeFrame_;
  std::function<void(const Step&, int64_t, int)> onLiveApplied_;

  std::vector<ActiveInput> inputs_;
  std::vector<ActiveWatch> watches_;
  std::vector<LiveStep> live_;
  int nextLiveId_ = 0;
  int64_t frame_ = 0;
  bool started_ = false;
  bool finished_ = false;
  bool quitAsked_ = false;
  bool badInput_ = false;
  int expectations_ = 0;
  int expectationsFailed_ = 0;
  size_t faults_ = 0;
};

}  // namespace sc
