/*
 * Turns the text of a script path into a QueryPath and judges, without a scene, whether its
 * members can be read or set. Parse settles the fixed prefixes first, then cuts an object path
 * into start, object part, component and member steps, calling itself for a {QUERY} start. The
 * result points into the registry it was parsed against and the later checks look names up there,
 * so the registry must outlive the path. CheckReadable and CheckWritable return an empty string
 * for yes and a message for no.
 */
#include "platform/files/query_path.h"

#include <algorithm>
#include <charconv>
#include <typeindex>

#include "platform/core/invariant.h"
#include "platform/files/registry.h"
#include "platform/files/scene_file_text.h"

namespace sc {

namespace {

// A {QUERY} inside a {QUERY} is plausible; a hundred of them is a broken file, and each level
// is a recursion here.
constexpr int kMaxNesting = 8;

// The names accepted after "time."; the list also fills the message for an unknown clock.
// CheckWritable lets a script set timeScale alone.
constexpr std::string_view kClocks[] = {"gameTime", "realTime", "timeScale", "frame"};

template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view name) {
  for (std::string_view n : list) {
    if (n == name) return true;
  }
  return false;
}

template <size_t N>
std::string Join(const std::string_view (&list)[N]) {
  std::string out;
  for (std::string_view n : list) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// With nine digits at most, the largest index, 999999999, fits even a 32-bit size_t. The parse
// must also reach the end of the text, which turns down "3x"; "-1" fails because from_chars takes
// no minus for an unsigned type.
bool ParseIndex(std::string_view s, size_t* out) {
  if (s.empty() || s.size() > 9) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// name ("[" digits "]")* ("." name ("[" digits "]")*)*
bool ParseMemberSteps(std::string_view s, std::vector<MemberStep>& out, std::string* error) {
  // Each name becomes a step with index 0 and each [k] a step with an empty name: "items[2].x"
  // gives {"items", 0}, {"", 2}, {"x", 0}. Steps are appended as they are read, so after a failure
  // `out` may hold the first few.
  size_t i = 0;
  while (true) {
    size_t end = s.find_first_of(".[", i);
    std::string_view name = s.substr(i, end == std::string_view::npos ? end : end - i);
    // A trailing dot ends here too: for "a." the second round starts at i == 2, where substr is
    // still valid and gives an empty name.
    if (name.empty()) {
      *error = "a member name is missing in \"" + std::string(s) + "\"";
      return false;
    }
    out.push_back({std::string(name), 0});
    i = end;
    while (i != std::string_view::npos && s[i] == '[') {
      size_t close = s.find(']', i);
      size_t index = 0;
      if (close == std::string_view::npos || !ParseIndex(s.substr(i + 1, close - i - 1), &index)) {
        *error = "expected [INDEX] with a whole number in \"" + std::string(s) + "\"";
        return false;
      }
      out.push_back({"", index});
      // npos marks the end of the text, so "a[0]" leaves through the return below instead of
      // reading s[i] past the end.
      i = close + 1 < s.size() ? close + 1 : std::string_view::npos;
    }
    if (i == std::string_view::npos) return true;
    if (s[i] != '.') {
      *error = "expected \".\" or \"[\" after \"]\" in \"" + std::string(s) + "\"";
      return false;
    }
    ++i;
  }
}

namespace {

std::optional<QueryPath> Parse(std::string_view text, const Registry& registry, int nesting,
                               std::string* error) {
  QueryPath path;
  path.text = std::string(text);
  path.registry = &registry;
  if (text.empty()) {
    *error = "the path is empty";
    return std::nullopt;
  }
  // Prefixes are tried before object names, so "time.x" never means an object called time. Here
  // only the exact text counts: "tweens.count" goes on as an object path.
  if (text == "tweens.active") {
    path.kind = QueryPath::Kind::TweensActive;
    return path;
  }
  if (text.rfind("time.", 0) == 0) {
    path.kind = QueryPath::Kind::Time;
    path.key = std::string(text.substr(5));
    if (!Contains(kClocks, path.key)) {
      *error = "unknown clock \"" + path.key + "\" (clocks: time." + Join(kClocks) + ")";
      return std::nullopt;
    }
    return path;
  }
  if (text.rfind("settings:", 0) == 0) {
    path.kind = QueryPath::Kind::Settings;
    path.key = std::string(text.substr(9));
    if (path.key.empty()) {
      *error = "settings: needs a key (settings:KEY)";
      return std::nullopt;
    }
    return path;
  }
  if (text.rfind("material:", 0) == 0) {
    path.kind = QueryPath::Kind::Material;
    path.key = std::string(text.substr(9));
    // Name and property stay together in `key`; whether such a material or property exists is not
    // checked here.
    if (path.key.find('.') == std::string::npos) {
      *error = "a material path names a property: material:NAME.PROPERTY";
      return std::nullopt;
    }
    return path;
  }

  std::string_view rest = text;
  if (rest[0] == '{') {
    int depth = 0;
    size_t close = std::string_view::npos;
    // Counting depth finds the partner of the first brace: in "{{A:T.f}/B:U.g}/C" the first "}"
    // takes depth from 2 to 1 and the second ends the start.
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '{') ++depth;
      if (rest[i] == '}' && --depth == 0) {
        close = i;
        break;
      }
    }
    if (close == std::string_view::npos) {
      *error = "\"{\" has no matching \"}\"";
      return std::nullopt;
    }
    // The outermost call has nesting 0, so eight starts inside one another pass and the ninth is
    // refused.
    if (nesting >= kMaxNesting) {
      *error = "{QUERY} starts are nested too deep";
      return std::nullopt;
    }
    auto inner = Parse(rest.substr(1, close - 1), registry, nesting + 1, error);
    if (!inner) return std::nullopt;
    // Only the shape is checked: an object path with at least one member. Whether that member
    // holds a reference is not decided here.
    if (inner->kind != QueryPath::Kind::Object || inner->members.empty()) {
      *error = "{" + inner->text + "} must read a reference field (Path:Type.field)";
      return std::nullopt;
    }
    path.start = std::make_shared<QueryPath>(std::move(*inner));
    rest = rest.substr(close + 1);
    if (!rest.empty() && rest[0] != '/' && rest[0] != '.' && rest[0] != ':') {
      *error = "after {QUERY} comes /CHILD, .member or :Type";
      return std::nullopt;
    }
  }

  // The object part ends at the first ":" or "." of its last step.
  size_t lastSlash = rest.rfind('/');
  // Searching only past the last slash lets earlier steps contain dots: in "Level.1/Door.active"
  // the slash is at 7, the search runs from 8 to the dot at 12, and the object part is
  // "Level.1/Door".
  size_t from = lastSlash == std::string_view::npos ? 0 : lastSlash + 1;
  // Starting at 9 passes over the prefix's own colon, so "template:Enemy:Mover.speed" has the
  // object part "template:Enemy".
  if (lastSlash == std::string_view::npos && rest.rfind("template:", 0) == 0) from = 9;
  size_t end = rest.find_first_of(":.", from);
  // "./x" and "." are template paths: keep their dot in the object part.
  if (end == 0 && !path.start && (rest == "." || rest.rfind("./", 0) == 0)) {
    // For a lone "." this finds nothing, so the dot itself is the object part; ".active" does not
    // match and fails below as empty.
    end = rest.find_first_of(":.", 1);
  }
  path.objectPath = std::string(rest.substr(0, end));
  if (!path.start && path.objectPath.empty()) {
    *error =
        "a path starts with an object (Name/Child...), {QUERY}, material:, settings:, "
        "time. or tweens.active";
    return std::nullopt;
  }
  if (end == std::string_view::npos) return path;
  rest = rest.substr(end);
  if (rest[0] == ':') {
    size_t dot = rest.find('.');
    path.component = std::string(rest.substr(1, dot == std::string_view::npos ? dot : dot - 1));
    std::string_view typeName = path.component;
    // For "Mover[1]" open is 5 and the size 8, so one character, "1", goes to ParseIndex and
    // typeName shrinks to "Mover". typeName views path.component, which must stay unchanged until
    // the look-up is done.
    if (!typeName.empty() && typeName.back() == ']') {
      size_t open = typeName.rfind('[');
      if (open == std::string_view::npos ||
          !ParseIndex(typeName.substr(open + 1, typeName.size() - open - 2),
                      &path.componentIndex)) {
        *error = "expected :Type or :Type[k], found \":" + path.component + "\"";
        return std::nullopt;
      }
      typeName = typeName.substr(0, open);
    }
    if (typeName.empty()) {
      *error = "a component type is missing after \":\"";
      return std::nullopt;
    }
    path.type = registry.FindType(typeName);
    if (!path.type) {
      std::vector<std::string> known;
      for (const TypeInfo* t : registry.types()) known.push_back(t->name);
      *error =
          "unknown component type \"" + std::string(typeName) + "\"" + DidYouMean(typeName, known);
      return std::nullopt;
    }
    // Path:Type alone is complete and names the component itself; members stays empty.
    if (dot == std::string_view::npos) return path;
    rest = rest.substr(dot);
  }
  if (!ParseMemberSteps(rest.substr(1), path.members, error)) return std::nullopt;
  return path;
}

// The names of `list`, those with a writer only when `writable`; `skip` is left out.
std::vector<std::string> NamesOf(const std::vector<PropertyInfo>& list, bool writable,
                                 const std::vector<std::string>& skip = {}) {
  std::vector<std::string> out;
  for (const PropertyInfo& p : list) {
    if (writable && !p.write) continue;
    if (std::find(skip.begin(), skip.end(), p.name) == skip.end()) out.push_back(p.name);
  }
  return out;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The registry a path of members was parsed against.
const Registry& RegistryOf(const QueryPath& path) {
  if (!path.registry) BrokenInvariant("a path with members not made by ParseQueryPath");
  return *path.registry;
}

// The property of that name the path's first member may be, before its form is looked at.
const PropertyInfo* NamedProperty(const QueryPath& path) {
  if (path.kind != QueryPath::Kind::Object || path.members.empty()) return nullptr;
  const std::string& name = path.members.front().name;
  return path.type ? RegistryOf(path).FindProperty(*path.type, name)
                   : RegistryOf(path).FindObjectProperty(name);
}

}  // namespace

std::optional<QueryPath> ParseQueryPath(std::string_view text, const Registry& registry,
                                        std::string* error) {
  // Parse writes through its error pointer unchecked, so a null from the caller is replaced by a
  // local string.
  std::string ignored;
  return Parse(text, registry, 0, error ? error : &ignored);
}

const PropertyInfo* PropertyOf(const QueryPath& path) {
  const PropertyInfo* p = NamedProperty(path);
  if (!p) return nullptr;
  const std::vector<MemberStep>& m = path.members;
  // A keyed property needs a key name as its second step, and a material list needs a slot and a
  // further step; shorter forms give null although the name is known. The other forms accept
  // whatever follows, so position.x still yields position.
  switch (p->form) {
    case PropertyInfo::Form::Keyed:
      return m.size() >= 2 && !m[1].isIndex() ? p : nullptr;
    case PropertyInfo::Form::Materials:
      return m.size() >= 3 && m[1].isIndex() ? p : nullptr;
    case PropertyInfo::Form::Value:
    case PropertyInfo::Form::Material:
      break;
  }
  return p;
}

std::string CheckReadable(const QueryPath& path) {
  if (path.kind != QueryPath::Kind::Object || path.members.empty()) return "";
  const MemberStep& first = path.members.front();
  // The name alone decides, so a keyed property without its key passes here although PropertyOf
  // gives null for it.
  if (NamedProperty(path)) return "";
  if (!path.type) {
    std::vector<std::string> known = NamesOf(RegistryOf(path).objectProperties(), false);
    return "unknown member \"" + first.name + "\" of an object" + DidYouMean(first.name, known) +
           " (its members: " + Join(known) + "); a component's member is read as Path:Type." +
           first.name;
  }
  const TypeInfo& t = *path.type;
  if (t.FindField(first.name)) return "";
  std::vector<std::string> fields;
  for (const FieldInfo& f : t.fields) fields.push_back(f.name);
  // Names already listed as fields are skipped, so a property sharing a field's name is shown
  // once.
  std::vector<std::string> others = NamesOf(t.properties, false, fields);
  for (const std::string& n : NamesOf(RegistryOf(path).builtinProperties(), false, fields))
    others.push_back(n);
  std::vector<std::string> known = others;
  known.insert(known.end(), fields.begin(), fields.end());
  return "unknown member \"" + first.name + "\" of " + t.name + DidYouMean(first.name, known) +
         " (its fields: " + (fields.empty() ? "none" : Join(fields)) + "; and " + Join(others) +
         ")";
}

std::string CheckWritable(const QueryPath& path) {
  if (path.kind == QueryPath::Kind::Time && path.key == "timeScale") return "";
  if (path.kind != QueryPath::Kind::Object)
    return "set writes time.timeScale or a member of an object";
  const PropertyInfo* p = PropertyOf(path);
  // NAME.KEY is whole for a keyed property, one step for the rest: position.x has two steps where
  // one is due and is refused. A path with no members fails the size test too, which keeps
  // members[0] below valid.
  size_t steps = p && p->form == PropertyInfo::Form::Keyed ? 2 : 1;
  bool whole = path.members.size() == steps;
  for (size_t i = 0; whole && i < steps; ++i) whole = !path.members[i].isIndex();
  if (!whole) {
    return "set writes one whole member (Path.MEMBER, Path:Type.field), not a part of one";
  }
  const std::string& name = path.members[0].name;
  if (!path.type) {
    if (p && p->write) return "";
    return "set writes these members of an object: " +
           Join(NamesOf(RegistryOf(path).objectProperties(), true)) +
           "; a component's field is written as Path:Type." + name;
  }
  // A property is considered before a field of the same name, so that field's own flags are not
  // consulted.
  if (p) {
    if (p->write) return "";
    return "\"" + name + "\" of " + path.type->name + " can be read, not set";
  }
  const FieldInfo* f = path.type->FindField(name);
  if (!f) {
    // A slot list named without its slot (sharedMaterials) is no field either.
    std::string why = CheckReadable(path);
    if (!why.empty()) return why;
    return "\"" + name + "\" of " + path.type->name + " can be read, not set";
  }
  // Tested before isPublic, so a private field without a writer is reported as computed.
  if (!f->write)
    return "\"" + name + "\" of " + path.type->name + " is computed; it can be read, not set";
  if (!f->isPublic) {
    return "\"" + name + "\" of " + path.type->name + " is private state; it can be read, not set";
  }
  return "";
}

}  // namespace sc
