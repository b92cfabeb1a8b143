#include "run/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sc {

namespace {

// Every byte, through short writes and interruptions; false with errno set otherwise.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string part = path + ".part";
  int why = 0;
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = errno;
  } else {
    // The data must be on disk before the name moves to it, or a crash could show a cut file.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) why = errno;
    if (::close(fd) != 0 && why == 0) why = errno;
    if (why == 0 && std::rename(part.c_str(), path.c_str()) != 0) why = errno;
    if (why != 0) ::unlink(part.c_str());
  }
  if (why == 0) return true;
  if (error) *error = "cannot write " + path + ": " + std::strerror(why);
  return false;
}

}  // namespace sc
