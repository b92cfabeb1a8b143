#pragma once
// The record on disk while play goes on. Each flush writes the steps that became whole since
// the last one and rewrites only the tail after them (steps still held, the closing bracket,
// the duration), so the file is a whole script that replays after every flush: a viewer that
// is killed or loses its display leaves at most the last moments unwritten.
//
// A tail shorter than the last one is padded with spaces rather than cut, so no moment exists
// where the file holds a half-written end; Close trims the padding.
#include <cstdint>
#include <string>

#include "viewer/recorder.h"

namespace sc::view {

class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Creates (or empties) `path` and writes `head` (Recorder::Head) with no recorded steps.
  bool Open(const std::string& path, const OrderedJson& head, std::string* error);
  // The recorder's steps after `frames` frames.
  bool Flush(const Recorder& recorder, int64_t frames, std::string* error);
  // The last flush; the file is trimmed and synced, then closed.
  bool Close(const Recorder& recorder, int64_t frames, std::string* error);
  bool open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  bool Write(const Recorder& recorder, int64_t frames, bool pad, std::string* error);
  bool WriteAt(int64_t offset, const std::string& text, std::string* error);
  std::string StepLine(const OrderedJson& step);
  bool Fail(const std::string& what, std::string* error);

  int fd_ = -1;
  std::string path_;
  int64_t settledEnd_ = 0;   // bytes that no later flush rewrites
  size_t settledSteps_ = 0;  // recorder steps in them
  bool anyStep_ = false;     // a step line is in the settled part (the next needs a comma)
  int64_t length_ = 0;       // bytes in the file, padding included
};

// The head, one key a line, up to the open steps list: `{ "note": ..., "steps": [` with the
// head's own steps one a line.
std::string RecordHeadText(const OrderedJson& head);

}  // namespace sc::view
