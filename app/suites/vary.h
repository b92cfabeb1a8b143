#pragma once
// `--vary 'Path:Type.field=1,2,4'`: a member a sweep sets at the start of each run, and the
// values it takes in turn. Each value is JSON (a number, true, [1, 0, 2], "a text"); a word
// that is not JSON is a text. Commas inside brackets or quotes belong to the value.
#include <string>
#include <vector>

#include "platform/files/scene_file_text.h"

namespace sc {

struct Vary {
  std::string text;                 // as given
  std::string path;                 // before the '='
  std::vector<std::string> labels;  // each value as written, for the CSV
  std::vector<Json> values;
};

// False (with the reason in `why`) when the text is not PATH=VALUE[,VALUE]...
bool ParseVary(const std::string& text, Vary& vary, std::string& why);

}  // namespace sc
