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
#include <vector>

namespace sc {

using Json = nlohmann::json;

// One thing wrong with a file: where (a JSON path such as objects[2].components[0]._camera, or
// "line 3, column 5") and what was expected and found.
struct FileProblem {
  std::string file;
  std::string where;
  std::string message;
  // "FILE: WHERE: MESSAGE" (without WHERE when the whole file is meant).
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
std::optional<Json> ReadJsonFile(const std::string& path, const JsonLimits& limits,
                                 std::vector<FileProblem>& problems);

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
