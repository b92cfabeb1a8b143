/*
 * Parses a PATH=VALUE,VALUE option into a path, the labels as typed and their JSON values.
 * ParseVary cuts at the first '=', SplitValues breaks up the rest, and each piece is tried as
 * JSON. Labels and values are pushed together, so one index serves both lists.
 */
#include "suites/vary.h"

#include "run/script.h"

namespace sc {

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Splits at the commas outside brackets, braces and quotes.
std::vector<std::string> SplitValues(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      // A backslash takes the next character with it, so an escaped quote does not end the text.
      if (c == '\\' && i + 1 < s.size()) {
        cur += c;
        c = s[++i];
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      // Both kinds of bracket share one depth, and a stray closing one is ignored: 1,[2,3],"a,b"
      // gives three values.
      ++depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(Trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  // The last piece is kept even when empty, so "1," ends in an empty value that ParseVary refuses.
  parts.push_back(Trim(cur));
  return parts;
}

}  // namespace

bool ParseVary(const std::string& text, Vary& vary, std::string& why) {
  vary = Vary();
  vary.text = text;
  // Later '=' signs belong to the values.
  size_t eq = text.find('=');
  if (eq == std::string::npos || Trim(text.substr(0, eq)).empty()) {
    why = "--vary '" + text + "': expected PATH=VALUE,VALUE,... (Player:Mover.speed=1,2,4)";
    return false;
  }
  vary.path = Trim(text.substr(0, eq));
  for (const std::string& label : SplitValues(text.substr(eq + 1))) {
    if (label.empty()) {
      why = "--vary '" + text + "': an empty value (values are separated by commas)";
      return false;
    }
    // The label becomes a CSV cell, and sweep files are read back line by line, so a break would
    // split the row.
    if (label.find_first_of("\r\n") != std::string::npos) {
      why = "--vary '" + text + "': a value may not hold a line break";
      return false;
    }
    // Through the scripts' own reader: its depth limit keeps "[[[[..." finite.
    std::vector<FileProblem> notJson;
    std::optional<Json> value = ParseJsonText(label, "--vary", kScriptLimits, notJson);
    // A piece that is not clean JSON is kept as a text, so the bare word fast equals "fast".
    vary.values.push_back(value && notJson.empty() ? *value : Json(label));
    vary.labels.push_back(label);
  }
  return true;
}

}  // namespace sc
