/*
 * Keeps a growing JSON script on disk by overwriting its end in place. Open writes the head and an
 * empty tail; each Write starts at settledEnd_, puts newly settled steps there with a fresh tail
 * behind them, then moves settledEnd_ past the settled steps alone. The same Recorder must be
 * passed from Open to Close, because settledSteps_ is an index into its entries.
 */
#include "viewer/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sc::view {

namespace {

std::string TailText(bool anyStep, const std::string& open, int64_t frames, double dt) {
  std::string text = open;
  // With no steps at all the bracket closes on the same line, giving an empty list.
  text += anyStep || !open.empty() ? "\n  ]" : "]";
  // A run has at least one frame: a record made before any still replays.
  double seconds = static_cast<double>(std::max<int64_t>(frames, 1)) * dt;
  text += ",\n  \"duration\": " + Recorder::Seconds(seconds).dump();
  return text + "\n}";
}

}  // namespace

std::string RecordHeadText(const OrderedJson& head) {
  std::string text = "{";
  bool first = true;
  for (auto it = head.begin(); it != head.end(); ++it) {
    // The steps list has to come last so that it can stay open for appending, wherever the head
    // keeps it.
    if (it.key() == "steps") continue;
    text += (first ? "\n  " : ",\n  ") + OrderedJson(it.key()).dump() + ": " + it.value().dump();
    first = false;
  }
  return text + (first ? "\n  " : ",\n  ") + "\"steps\": [";
}

RecordFile::~RecordFile() {
  // Without Close the file stays as the last flush left it, padding included; spaces after the
  // closing brace are still valid JSON.
  if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::Fail(const std::string& what, std::string* error) {
  if (error) *error = "cannot write the record " + path_ + ": " + what;
  return false;
}

bool RecordFile::WriteAt(int64_t offset, const std::string& text, std::string* error) {
  size_t done = 0;
  while (done < text.size()) {
    // pwrite may take fewer bytes than asked, so the loop resumes after the part already written.
    // A result of zero counts as failure, or the loop could spin forever.
    ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done,
                         static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? std::strerror(errno) : "nothing written", error);
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string RecordFile::StepLine(const OrderedJson& step) {
  std::string line = (anyStep_ ? ",\n    " : "\n    ") + step.dump();
  // This changes state, so call it once per settled step, in file order; steps still held use a
  // local comma flag in Write instead.
  anyStep_ = true;
  return line;
}

bool RecordFile::Open(const std::string& path, const OrderedJson& head, std::string* error) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return Fail(std::strerror(errno), error);
  std::string text = RecordHeadText(head);
  if (head.contains("steps")) {
    for (const auto& step : head["steps"]) text += StepLine(step);
  }
  // The head's own steps are settled from the start, but settledSteps_ stays 0 because it counts
  // the recorder's steps only.
  settledEnd_ = static_cast<int64_t>(text.size());
  settledSteps_ = 0;
  double dt = head.contains("dt") && head["dt"].is_number() ? head["dt"].get<double>() : 1;
  text += TailText(anyStep_, "", 0, dt);
  text += "\n";
  if (!WriteAt(0, text, error)) return false;
  length_ = static_cast<int64_t>(text.size());
  return true;
}

bool RecordFile::Flush(const Recorder& recorder, int64_t frames, std::string* error) {
  return Write(recorder, frames, true, error);
}

bool RecordFile::Write(const Recorder& recorder, int64_t frames, bool pad, std::string* error) {
  if (fd_ < 0) return Fail("it is not open", error);
  // Whole steps join the settled part; the tail after them is written anew in the same write.
  std::string settled;
  size_t upTo = recorder.settled();
  for (; settledSteps_ < upTo; ++settledSteps_) {
    settled += StepLine(recorder.StepAt(settledSteps_, frames));
  }
  std::string open;
  bool comma = anyStep_;
  for (size_t i = upTo; i < recorder.size(); ++i) {
    open += (comma ? ",\n    " : "\n    ") + recorder.StepAt(i, frames).dump();
    comma = true;
  }
  std::string text = settled + TailText(anyStep_, open, frames, recorder.dt());
  int64_t end = settledEnd_ + static_cast<int64_t>(text.size()) + 1;
  // The 1 in end is the final newline. If the file has 500 bytes and the new text ends at 480, 20
  // spaces go in before that newline.
  if (pad && end < length_) text.append(static_cast<size_t>(length_ - end), ' ');
  text += "\n";
  if (!WriteAt(settledEnd_, text, error)) return false;
  settledEnd_ += static_cast<int64_t>(settled.size());
  length_ = pad ? std::max(length_, end) : end;
  return true;
}

bool RecordFile::Close(const Recorder& recorder, int64_t frames, std::string* error) {
  if (fd_ < 0) return true;
  bool ok = Write(recorder, frames, false, error);
  // Cutting comes after the write, since length_ then holds the unpadded size, and before the
  // sync, so that covers both.
  if (ok && ::ftruncate(fd_, static_cast<off_t>(length_)) != 0) {
    ok = Fail(std::strerror(errno), error);
  }
  if (ok && ::fsync(fd_) != 0) ok = Fail(std::strerror(errno), error);
  // The descriptor is closed even after a failure, and the first error's text is the one kept.
  if (::close(fd_) != 0 && ok) ok = Fail(std::strerror(errno), error);
  fd_ = -1;
  return ok;
}

}  // namespace sc::view
