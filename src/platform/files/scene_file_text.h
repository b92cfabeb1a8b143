#pragma once
// Scene and script files as JSON text, read so that no file, however broken, can crash, hang
// or eat memory: a size limit, a nesting limit checked before the JSON parser runs (it recurses),
// duplicate keys reported (the parser would keep the last one silently), syntax errors with a
// line and column.
//
// Problems are collected, never thrown, so `validate` can show every one of them.
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sc {

using Json = nlohmann::json;

// One thing wrong with a file: where (a JSON path such as objects[2].components[0]._camera, or
// "line 3, column 5") and what was expected and found.
struct FileProblem {
  FileProblem() = default;
  FileProblem(std::string f, std::string w, std::string m)
      : file(std::move(f)), where(std::move(w)), message(std::move(m)) {}
  std::string file;
  std::string where;
  std::string message;
  // Where the offending value starts in the text (from 1; 0 when unknown), and the object
  // path of names it belongs to ("Fields/CornField/Crop2:CropTrigger.objects[1]").
  size_t line = 0, column = 0;
  std::string name;
  // Told after the file's other problems (see ValueProblem::knockOn).
  bool knockOn = false;
  // "FILE:LINE:COLUMN: NAME at WHERE: MESSAGE", leaving out what is not known.
  std::string Text() const;
};

struct JsonLimits {
  size_t maxBytes = 16u << 20;
  int maxDepth = 128;
};

// Parses `text`, read from `file`. Null when it is not JSON within the limits; duplicate keys
// are reported but the document is still returned.
std::optional<Json> ParseJsonText(std::string_view text, const std::string& file,
                                  const JsonLimits& limits, std::vector<FileProblem>& problems);

// Reads and parses the file at `path` (a missing file, a folder or a file over the size limit
// is a problem; the size is checked while reading, so a device or pipe cannot run on forever).
// `text`, when given, receives the file's text (for PlaceProblems).
std::optional<Json> ReadJsonFile(const std::string& path, const JsonLimits& limits,
                                 std::vector<FileProblem>& problems, std::string* text = nullptr);

// Gives each problem from `from` on the line and column of the value its JSON path names (or
// of the nearest enclosing value the text has), then puts them in the order of the file;
// problems about the whole file come first. One pass over the text, whatever their number.
void PlaceProblems(std::string_view text, std::vector<FileProblem>& problems, size_t from = 0);

// The line and column (from 1) of the value at each JSON path; {0, 0} for a path not there.
std::vector<std::pair<size_t, size_t>> ValuePositions(std::string_view text,
                                                      const std::vector<std::string>& paths);

// Where the value at each JSON path stands in `text` (valid JSON): its first byte and one past
// its last; {npos, npos} for a path not there. What a text-keeping edit replaces.
std::vector<std::pair<size_t, size_t>> ValueSpans(std::string_view text,
                                                  const std::vector<std::string>& paths);

// The JSON path of a key below `base` ("objects[2]" + "name" -> "objects[2].name").
std::string JsonPathKey(const std::string& base, const std::string& key);
std::string JsonPathIndex(const std::string& base, size_t index);

// What a value is, for "found ..." in messages; long values are cut short.
std::string FoundText(const Json& value);
// "a, b, c", for "expected one of ..." in messages.
std::string KeyList(std::initializer_list<const char*> keys);
bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys);

// The known names nearest to `name` by edit distance (a change of case counts as a small
// slip), best first, at most three; none when nothing is near enough to be a slip.
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& known);
// "; did you mean \"steps\"?" for the nearest names, or empty.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& known);
std::string DidYouMean(std::string_view name, std::initializer_list<const char*> known);
// "a, b, c" of a list of names.
std::string NameList(const std::vector<std::string>& names);

}  // namespace sc
