/*
 * Detects a file change by comparing its modification time and size with the pair last seen; a
 * failed read gives size -1, which sets a missing file apart from an empty one.
 */
#include "viewer/file_watch.h"

#include <filesystem>

namespace sc::view {

FileWatch::FileWatch(std::string path) : path_(std::move(path)), seen_(Now()) {}

FileWatch::Stamp FileWatch::Now() const {
  std::error_code ec;
  auto time = std::filesystem::last_write_time(path_, ec);
  if (ec) return {};
  auto size = std::filesystem::file_size(path_, ec);
  if (ec) return {};
  return {static_cast<int64_t>(time.time_since_epoch().count()), static_cast<int64_t>(size)};
}

bool FileWatch::Changed() {
  Stamp now = Now();
  if (now == seen_) return false;
  seen_ = now;
  return true;
}

void FileWatch::Accept() {
  seen_ = Now();
}

}  // namespace sc::view
