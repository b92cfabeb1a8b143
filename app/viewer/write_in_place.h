#pragma once
// What the viewer writes (screenshots, recorded scripts) goes beside its target first and is
// renamed over it, so a half-written file never takes the place of the one there before.
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace sc::view {

// `write` fills the file at the path it is given. False with `error` set when it or the rename
// fails; nothing is then left beside the target.
inline bool WriteInPlace(const std::string& path,
                         const std::function<bool(const std::string& part)>& write,
                         std::string* error) {
  std::string part = path + ".part";
  std::error_code ignored;
  if (!write(part)) {
    std::filesystem::remove(part, ignored);
    if (error) *error = "cannot write " + path;
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ignored);
    if (error) *error = "cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace sc::view
