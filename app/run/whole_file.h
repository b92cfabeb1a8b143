#pragma once
// Files a command writes for people (a recorded script, a picture) are written whole or not at
// all: beside their place first, synced, then renamed into it, so a full disk or a device gone
// mid-write leaves the old file, or none, never a cut one.
#include <string>
#include <string_view>

namespace sc {

// False, with "cannot write PATH: why" in *error, when any step failed; nothing is left
// beside `path` then.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace sc
