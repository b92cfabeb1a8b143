#include "platform/files/scene_file_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <unordered_map>

namespace sc {

std::string FileProblem::Text() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": ";
  if (!name.empty()) out += name + " at ";
  if (!where.empty()) out += where + ": ";
  return out + message;
}

std::string JsonPathKey(const std::string& base, const std::string& key) {
  return base.empty() ? key : base + "." + key;
}

std::string JsonPathIndex(const std::string& base, size_t index) {
  return base + "[" + std::to_string(index) + "]";
}

namespace {

std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset) {
  if (offset > text.size()) offset = text.size();
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// A problem of the text itself, at a byte of it.
FileProblem TextProblem(const std::string& file, std::string_view text, size_t offset,
                        std::string message) {
  FileProblem p{file, "", std::move(message)};
  std::tie(p.line, p.column) = LineColumn(text, offset);
  return p;
}

// The parser recurses once per bracket, so the depth is measured on the raw text first.
// Returns the offset of the first bracket that goes too deep, or npos.
size_t TooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return i;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// Builds the document as the parser reads it, naming each key given twice in one object (the
// parser alone keeps the last one silently). One pass: the JSON path of a duplicate is put
// together from the open values only when one is found.
class CheckedDocument {
 public:
  CheckedDocument(Json& root, const std::string& file, std::vector<FileProblem>& problems)
      : root_(&root), file_(&file), problems_(&problems) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(Json::number_integer_t v) { return Put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
  bool string(Json::string_t& v) { return Put(std::move(v)); }
  bool binary(Json::binary_t& v) { return Put(std::move(v)); }
  bool start_object(std::size_t) { return Open(Json::value_t::object); }
  bool start_array(std::size_t) { return Open(Json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& key) {
    OpenValue& top = open_.back();
    auto [it, fresh] = top.value->get_ref<Json::object_t&>().try_emplace(std::move(key));
    top.key = &it->first;
    slot_ = &it->second;
    if (!fresh) {
      // The later value takes its place, as the parser alone would have it.
      problems_->push_back(
          {*file_, Path(), "the key \"" + it->first + "\" is given twice in one object"});
    }
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    throw e;
  }

 private:
  struct OpenValue {
    Json* value;
    const std::string* key;  // the last key read, in an object
  };
  // The path of the value after the key just read: each open list is read up to its last item.
  std::string Path() const {
    std::string path;
    for (const OpenValue& o : open_) {
      if (o.value->is_object())
        path = JsonPathKey(path, *o.key);
      else
        path = JsonPathIndex(path, o.value->size() - 1);
    }
    return path;
  }
  template <class V>
  Json* Place(V&& v) {
    if (open_.empty()) {
      *root_ = Json(std::forward<V>(v));
      return root_;
    }
    Json* top = open_.back().value;
    if (top->is_array()) {
      auto& items = top->get_ref<Json::array_t&>();
      items.emplace_back(std::forward<V>(v));
      return &items.back();
    }
    *slot_ = Json(std::forward<V>(v));
    return slot_;
  }
  template <class V>
  bool Put(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }
  bool Open(Json::value_t kind) {
    open_.push_back({Place(kind), nullptr});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json* root_;
  const std::string* file_;
  std::vector<FileProblem>* problems_;
  std::vector<OpenValue> open_;
  Json* slot_ = nullptr;  // the value of the key just read
};

}  // namespace

namespace {

// Where the comma stands when the parser stopped at a closing bracket right after one (blanks
// between), as in {"a": 1,}: the parser's own words ("unexpected '}'") do not say it.
size_t TrailingCommaBefore(std::string_view text, size_t offset) {
  if (offset >= text.size() || (text[offset] != '}' && text[offset] != ']'))
    return std::string_view::npos;
  size_t before = text.find_last_not_of(" \t\r\n", offset == 0 ? 0 : offset - 1);
  if (offset == 0 || before == std::string_view::npos || text[before] != ',')
    return std::string_view::npos;
  return before;
}

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, const std::string& file,
                                  const JsonLimits& limits, std::vector<FileProblem>& problems) {
  if (text.size() > limits.maxBytes) {
    problems.push_back({file, "",
                        "the file is " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(limits.maxBytes) + " a file may have"});
    return std::nullopt;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    problems.push_back({file, "", "the file is empty; expected a JSON object"});
    return std::nullopt;
  }
  size_t deep = TooDeepAt(text, limits.maxDepth);
  if (deep != std::string_view::npos) {
    problems.push_back(TextProblem(file, text, deep,
                                   "nested more than " + std::to_string(limits.maxDepth) +
                                       " levels deep; a scene or script never needs that many"));
    return std::nullopt;
  }
  try {
    Json doc;
    CheckedDocument builder(doc, file, problems);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return doc;
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // Keep the parser's own description, drop its prefix and its own position.
    size_t colon = what.find(": ", what.find("column"));
    std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    size_t comma = TrailingCommaBefore(text, offset);
    if (comma != std::string_view::npos) {
      problems.push_back(TextProblem(file, text, comma,
                                     std::string("not valid JSON: a trailing comma before '") +
                                         text[offset] + "'; JSON takes none after the last entry"));
    } else {
      problems.push_back(TextProblem(file, text, offset, "not valid JSON: " + detail));
    }
  } catch (const Json::out_of_range& e) {
    // A number too large for any field ("1e400"): the parser names the number but not where it
    // stands, so look for it.
    std::string what = e.what();
    size_t open = what.find("parsing '");
    std::string number = open == std::string::npos ? "" : what.substr(open + 9);
    if (!number.empty() && number.back() == '\'') number.pop_back();
    size_t at = number.empty() ? std::string_view::npos : text.find(number);
    std::string message = "not valid JSON: the number " + number + " is too large";
    if (at == std::string_view::npos)
      problems.push_back({file, "", message});
    else
      problems.push_back(TextProblem(file, text, at, message));
  } catch (const Json::exception& e) {
    problems.push_back({file, "", std::string("not valid JSON: ") + e.what()});
  }
  return std::nullopt;
}

std::optional<Json> ReadJsonFile(const std::string& path, const JsonLimits& limits,
                                 std::vector<FileProblem>& problems, std::string* textOut) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    problems.push_back({path, "", "is a folder, not a file"});
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back({path, "", "cannot be opened (is the name right?)"});
    return std::nullopt;
  }
  // Read at most one byte past the limit, so an endless source stops here.
  std::string text;
  char buffer[1 << 16];
  while (in && text.size() <= limits.maxBytes) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    problems.push_back({path, "", "could not be read"});
    return std::nullopt;
  }
  if (text.size() > limits.maxBytes) {
    problems.push_back({path, "",
                        "the file is larger than the " + std::to_string(limits.maxBytes) +
                            " bytes a file may have"});
    return std::nullopt;
  }
  std::optional<Json> doc = ParseJsonText(text, path, limits, problems);
  if (textOut) *textOut = std::move(text);
  return doc;
}

std::string FoundText(const Json& value) {
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

std::string KeyList(std::initializer_list<const char*> keys) {
  std::string out;
  for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    if (key == k) return true;
  }
  return false;
}

}  // namespace sc

namespace sc {

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edit distance in halves: a letter of the wrong case costs 1, any other change 2, and so does
// swapping two letters side by side ("qeury").
size_t SlipDistance(std::string_view a, std::string_view b) {
  const size_t w = b.size() + 1;
  std::vector<size_t> d((a.size() + 1) * w);
  for (size_t j = 0; j < w; ++j) d[j] = 2 * j;
  for (size_t i = 1; i <= a.size(); ++i) {
    d[i * w] = 2 * i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t change = a[i - 1] == b[j - 1] ? 0 : Lower(a[i - 1]) == Lower(b[j - 1]) ? 1 : 2;
      size_t best =
          std::min({d[(i - 1) * w + j] + 2, d[i * w + j - 1] + 2, d[(i - 1) * w + j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, d[(i - 2) * w + j - 2] + 2);
      d[i * w + j] = best;
    }
  }
  return d.back();
}

}  // namespace

std::vector<std::string> NearestNames(std::string_view name,
                                      const std::vector<std::string>& known) {
  // A slip is a few letters: one in three of the name at most, and at least one.
  size_t limit = 2 * std::max<size_t>(1, std::min<size_t>(3, name.size() / 3));
  std::vector<std::pair<size_t, const std::string*>> near;
  for (const std::string& k : known) {
    if (k == name) continue;
    size_t d = SlipDistance(name, k);
    if (d <= limit) near.emplace_back(d, &k);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (const auto& [d, k] : near) {
    if (out.size() == 3) break;
    if (std::find(out.begin(), out.end(), *k) == out.end()) out.push_back(*k);
  }
  return out;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& known) {
  std::vector<std::string> near = NearestNames(name, known);
  if (near.empty()) return "";
  std::string out = "; did you mean ";
  for (size_t i = 0; i < near.size(); ++i) {
    if (i > 0) out += i + 1 == near.size() ? " or " : ", ";
    out += "\"" + near[i] + "\"";
  }
  return out + "?";
}

std::string DidYouMean(std::string_view name, std::initializer_list<const char*> known) {
  return DidYouMean(name, std::vector<std::string>(known.begin(), known.end()));
}

std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace sc

namespace sc {

namespace {

// Walks JSON text (already known to be valid) and notes where each wanted path's value starts.
class PositionWalk {
 public:
  PositionWalk(std::string_view text, const std::unordered_map<std::string, size_t>& wanted,
               std::vector<size_t>& offsets, std::vector<size_t>* ends = nullptr)
      : text_(text), wanted_(wanted), offsets_(offsets), ends_(ends) {}

  void Run() {
    std::string path;
    Value(path);
  }

 private:
  void Space() {
    while (i_ < text_.size() &&
           (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\n' || text_[i_] == '\r'))
      ++i_;
  }
  std::string String() {
    size_t start = i_++;
    while (i_ < text_.size() && text_[i_] != '"') i_ += text_[i_] == '\\' ? 2 : 1;
    ++i_;
    std::string_view token = text_.substr(start, i_ - start);
    if (token.find('\\') == std::string_view::npos)
      return std::string(token.substr(1, token.size() - 2));
    try {
      return Json::parse(token).get<std::string>();
    } catch (const Json::exception&) {
      return std::string(token);
    }
  }
  // A member or element at `path`, then what follows it up to the next one; `path` is cut
  // back to its first `keep` characters.
  void Member(std::string& path, size_t keep) {
    Value(path);
    path.resize(keep);
    Space();
    if (i_ < text_.size() && text_[i_] == ',') ++i_;
    Space();
  }
  void Value(std::string& path) {
    Space();
    if (i_ >= text_.size()) return;
    auto it = wanted_.find(path);
    if (it != wanted_.end()) offsets_[it->second] = i_;
    Token(path);
    if (it != wanted_.end() && ends_) (*ends_)[it->second] = std::min(i_, text_.size());
  }
  void Token(std::string& path) {
    char c = text_[i_];
    if (c == '{') {
      ++i_;
      Space();
      while (i_ < text_.size() && text_[i_] != '}') {
        std::string key = String();
        Space();
        ++i_;  // ':'
        size_t keep = path.size();
        if (!path.empty()) path += '.';
        path += key;
        Member(path, keep);
      }
      ++i_;
    } else if (c == '[') {
      ++i_;
      Space();
      for (size_t index = 0; i_ < text_.size() && text_[i_] != ']'; ++index) {
        size_t keep = path.size();
        path += "[" + std::to_string(index) + "]";
        Member(path, keep);
      }
      ++i_;
    } else if (c == '"') {
      String();
    } else {
      while (i_ < text_.size() && text_[i_] != ',' && text_[i_] != '}' && text_[i_] != ']' &&
             text_[i_] != ' ' && text_[i_] != '\n' && text_[i_] != '\t' && text_[i_] != '\r')
        ++i_;
    }
  }

  std::string_view text_;
  const std::unordered_map<std::string, size_t>& wanted_;
  std::vector<size_t>& offsets_;
  std::vector<size_t>* ends_;
  size_t i_ = 0;
};

// The path of the value that holds the one at `path` ("a.b[2]" -> "a.b"), or empty.
std::string ParentPath(const std::string& path) {
  size_t cut = path.find_last_of(".[");
  return cut == std::string::npos ? "" : path.substr(0, cut);
}

}  // namespace

std::vector<std::pair<size_t, size_t>> ValuePositions(std::string_view text,
                                                      const std::vector<std::string>& paths) {
  // Each path and its parents, so a path the text does not have (a key that is missing) is
  // placed at the value that should have held it.
  std::unordered_map<std::string, size_t> wanted;
  std::vector<std::string> names;
  for (const std::string& p : paths) {
    for (std::string q = p; !q.empty(); q = ParentPath(q)) {
      if (wanted.emplace(q, names.size()).second) names.push_back(q);
    }
  }
  std::vector<size_t> offsets(names.size(), std::string_view::npos);
  PositionWalk(text, wanted, offsets).Run();
  // Each path's offset, then all of them turned into lines and columns in one sweep of the
  // text in the order they stand: one LineColumn each would read the text again per problem.
  std::vector<std::pair<size_t, size_t>> byOffset;  // offset, which path
  for (size_t k = 0; k < paths.size(); ++k) {
    for (std::string q = paths[k]; !q.empty(); q = ParentPath(q)) {
      size_t offset = offsets[wanted.at(q)];
      if (offset != std::string_view::npos) {
        byOffset.emplace_back(offset, k);
        break;
      }
    }
  }
  std::sort(byOffset.begin(), byOffset.end());
  std::vector<std::pair<size_t, size_t>> out(paths.size(), {0, 0});
  size_t line = 1, lineStart = 0, scanned = 0;
  for (const auto& [offset, k] : byOffset) {
    for (; scanned < offset; ++scanned) {
      if (text[scanned] == '\n') {
        ++line;
        lineStart = scanned + 1;
      }
    }
    out[k] = {line, offset - lineStart + 1};
  }
  return out;
}

std::vector<std::pair<size_t, size_t>> ValueSpans(std::string_view text,
                                                  const std::vector<std::string>& paths) {
  std::unordered_map<std::string, size_t> wanted;
  for (size_t k = 0; k < paths.size(); ++k) wanted.emplace(paths[k], k);
  std::vector<size_t> begins(paths.size(), std::string_view::npos), ends = begins;
  PositionWalk(text, wanted, begins, &ends).Run();
  std::vector<std::pair<size_t, size_t>> out(paths.size());
  for (size_t k = 0; k < paths.size(); ++k) {
    size_t at = wanted.at(paths[k]);  // a path asked twice has one place
    out[k] = {begins[at], ends[at]};
  }
  return out;
}

void PlaceProblems(std::string_view text, std::vector<FileProblem>& problems, size_t from) {
  if (from >= problems.size()) return;
  std::vector<std::string> paths;
  std::vector<size_t> which;
  for (size_t i = from; i < problems.size(); ++i) {
    if (problems[i].line == 0 && !problems[i].where.empty()) {
      paths.push_back(problems[i].where);
      which.push_back(i);
    }
  }
  std::vector<std::pair<size_t, size_t>> at = ValuePositions(text, paths);
  for (size_t k = 0; k < which.size(); ++k) {
    std::tie(problems[which[k]].line, problems[which[k]].column) = at[k];
  }
  // A scene's problems may come from the files it includes too: each file's stay together, in
  // the order the files first appear, each in the order of its text, causes before knock-ons
  // (a reference to what a misspelt key or type left unmade comes after the slip).
  std::unordered_map<std::string, size_t> fileRank;
  for (size_t i = from; i < problems.size(); ++i)
    fileRank.emplace(problems[i].file, fileRank.size());
  std::stable_sort(problems.begin() + static_cast<std::ptrdiff_t>(from), problems.end(),
                   [&](const FileProblem& a, const FileProblem& b) {
                     return std::tuple(fileRank.at(a.file), a.knockOn, a.line, a.column) <
                            std::tuple(fileRank.at(b.file), b.knockOn, b.line, b.column);
                   });
}

}  // namespace sc
