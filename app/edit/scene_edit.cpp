/*
 * Changes values in a scene file by splicing its text, so that everything outside the edited
 * values keeps its layout. For each edit the text is parsed, Locator turns the set path into a
 * JSON path within that parse, and Replace finds that path's span in the text and writes the new
 * value there. Once the edits are in, the result is loaded as a scene, and only if that raises no
 * problem does the caller's text change. Numbers are written by SceneValueText, in the shortest
 * digits that read back the same.
 */
#include "edit/scene_edit.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/scene.h"
#include "platform/files/query_path.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"

namespace sc {

namespace {

using nlohmann::json;

// Where an edit's value goes: the value at `path`, or, when the file leaves it out, a new
// `key` at the end of the object at `container`.
struct Place {
  // Either path is set and the value is overwritten, or path is empty and container and key say
  // where a new member goes. Replace tells the two apart by whether path is empty.
  std::string path;
  std::string container;
  std::string key;
};

// The object members a scene file keeps, by the name a script sets them with. The file's
// position, rotation and scale are the local ones.
std::optional<std::string> ObjectFileKey(const std::string& member, bool root) {
  if (member == "active") return "active";
  // An object without a parent has the same local and world position, so both names reach the one
  // key in the file. Below a parent they differ, and only the local name is accepted.
  if (member == "localPosition" || (root && member == "position")) return "position";
  if (member == "localRotation" || (root && member == "rotation")) return "rotation";
  if (member == "localScale") return "scale";
  return std::nullopt;
}

// Resolves a query path against one parse of the file. It holds references, so the document and
// file name must outlive it. Object has to succeed before Component or In is used for an object,
// because it leaves in objectAt_ the JSON path they build on.
class Locator {
 public:
  Locator(const json& doc, const std::string& file) : doc_(doc), file_(file) {}

  // Where `path` stands in the file; null with `why` set when it is not there.
  std::optional<Place> Find(const QueryPath& path, std::string& why) {
    if (path.kind == QueryPath::Kind::Material) return Material(path, why);
    if (path.kind != QueryPath::Kind::Object || path.start) {
      why =
          "a scene file keeps objects' members, components' fields and materials' "
          "properties; " +
          path.text + " is none of those";
      return std::nullopt;
    }
    size_t depth = 0;
    const json* node = Object(path.objectPath, depth, why);
    if (!node) return std::nullopt;
    const std::string& member = path.members[0].name;
    if (!path.type) {
      // One step in the path means the object stands in the top list, which makes it a root.
      std::optional<std::string> key = ObjectFileKey(member, depth == 1);
      if (!key) {
        // For Farm/Barn.position the message suggests Farm/Barn.localPosition, since turning a
        // world position into a local one would need the parents' transforms.
        why = member == "position" || member == "rotation"
                  ? path.objectPath + "." + member +
                        " is where the object is in the world; "
                        "its file keeps the local one: set " +
                        path.objectPath + ".local" + char(std::toupper(member[0])) +
                        member.substr(1)
                  : "a scene file does not keep an object's " + member;
        return std::nullopt;
      }
      return In(*node, objectAt_, *key);
    }
    std::string at;
    const json* component = Component(*node, path, at, why);
    if (!component) return std::nullopt;
    // "enabled" is let through by name, without a lookup among the type's fields.
    if (member != "enabled" && !path.type->FindField(member)) {
      why = "\"" + member + "\" of " + path.type->name +
            " is set as the game runs; a scene file does not keep it";
      return std::nullopt;
    }
    return In(*component, at, member);
  }

 private:
  static Place In(const json& object, const std::string& at, const std::string& key) {
    // A member the file leaves out is not an error: the place then names its container, and
    // Replace adds the key.
    if (object.contains(key)) return {JsonPathKey(at, key), "", ""};
    return {"", at, key};
  }

  // The object at `objectPath` ("Farm/Crop[2]/#0"); `depth` counts its steps.
  const json* Object(const std::string& objectPath, size_t& depth, std::string& why) {
    const json* list = doc_.contains("objects") ? &doc_["objects"] : nullptr;
    std::string listAt = "objects", soFar;
    const json* node = nullptr;
    size_t from = 0;
    // For "Farm/Crop[2]" the first step is "Farm" (0 to 4), then from is 5 and the second step
    // runs to the end at 12; from becomes 13 and the loop stops. The test is <= so that an empty
    // path or a trailing slash still yields an empty step, which is looked up like the others.
    while (from <= objectPath.size()) {
      size_t slash = objectPath.find('/', from);
      if (slash == std::string::npos) slash = objectPath.size();
      std::string step = objectPath.substr(from, slash - from);
      from = slash + 1;
      soFar += (soFar.empty() ? "" : "/") + step;
      ++depth;
      if (!list || !list->is_array()) {
        why = file_ + " has no object " + soFar;
        return nullptr;
      }
      std::optional<size_t> index = Child(*list, step);
      if (!index) {
        std::vector<std::string> names;
        for (const json& o : *list) {
          if (o.is_object() && o.contains("name") && o["name"].is_string())
            names.push_back(o["name"].get<std::string>());
        }
        why = file_ + " has no object " + soFar + DidYouMean(step, names);
        return nullptr;
      }
      node = &(*list)[*index];
      // The JSON path advances together with the node pointer. Both must describe the same object,
      // as the pointer answers what the object holds and the path finds it in the text.
      objectAt_ = JsonPathIndex(listAt, *index);
      listAt = objectAt_ + ".children";
      list = node->contains("children") ? &(*node)["children"] : nullptr;
    }
    return node;
  }

  // "#k", "Name[k]" (the k-th of that name) or "Name".
  static std::optional<size_t> Child(const json& list, const std::string& step) {
    if (!step.empty() && step[0] == '#') {
      size_t k = 0;
      auto [end, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), k);
      // The whole step must be digits after the "#", so "#" alone and "#1x" are refused, as is an
      // index past the end.
      if (ec != std::errc() || end != step.data() + step.size() || k >= list.size())
        return std::nullopt;
      return k;
    }
    std::string name = step;
    size_t wanted = 0;
    // "Crop[2]" becomes name "Crop" with wanted 2, the third Crop in the list, as counting starts
    // at 0. When the brackets hold no plain number the whole step stays the name, and wanted is
    // reset because "Crop[1x]" would have left 1 in it. An object really named "Crop[2]" is
    // reached as "Crop[2][0]".
    if (step.size() > 2 && step.back() == ']') {
      size_t open = step.rfind('[');
      auto [end, ec] =
          std::from_chars(step.data() + open + 1, step.data() + step.size() - 1, wanted);
      if (open != std::string::npos && ec == std::errc() && end == step.data() + step.size() - 1)
        name = step.substr(0, open);
      else
        wanted = 0;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const json& o = list[i];
      // wanted counts down only on a name match, because && stops before it otherwise. An object
      // without a name compares as null and matches no step.
      if (o.is_object() && o.value("name", json()) == json(name) && wanted-- == 0) return i;
    }
    return std::nullopt;
  }

  const json* Component(const json& object, const QueryPath& path, std::string& at,
                        std::string& why) {
    // Counts only components of the path's type: index 1 is the second of that type, wherever it
    // stands in the list. The position i in the full list is what goes into the JSON path.
    size_t wanted = path.componentIndex;
    const json* list = object.contains("components") ? &object["components"] : nullptr;
    std::vector<std::string> types;
    for (size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
      const json& c = (*list)[i];
      std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
      types.push_back(type);
      if (type == path.type->name && wanted-- == 0) {
        at = JsonPathIndex(objectAt_ + ".components", i);
        return &c;
      }
    }
    why = path.objectPath + " in " + file_ + " has no " + path.component +
          " (its components: " + (types.empty() ? "none" : NameList(types)) + ")";
    return nullptr;
  }

  // material:NAME.PROPERTY, in the material's floats, colors or vectors (a number left out
  // goes to floats); material:NAME._MainTex.offset, in its textures.
  std::optional<Place> Material(const QueryPath& path, std::string& why) {
    // The first dot ends the material's name: "Wood._MainTex.offset" splits into "Wood" and
    // "_MainTex.offset".
    size_t dot = path.key.find('.');
    const std::string name = path.key.substr(0, dot);
    std::vector<MemberStep> steps;
    if (!ParseMemberSteps(std::string_view(path.key).substr(dot + 1), steps, &why))
      return std::nullopt;
    const json* materials = doc_.contains("materials") ? &doc_["materials"] : nullptr;
    if (!materials || !materials->is_object() || !materials->contains(name)) {
      std::vector<std::string> names;
      if (materials && materials->is_object()) {
        for (auto it = materials->begin(); it != materials->end(); ++it) names.push_back(it.key());
      }
      why = file_ + " has no material " + name + DidYouMean(name, names);
      return std::nullopt;
    }
    const json& m = (*materials)[name];
    std::string at = JsonPathKey("materials", name);
    // The texture must already be listed under the material; only its offset may be missing, and
    // is then added.
    if (steps.size() == 2 && !steps[0].isIndex() && steps[1].name == "offset") {
      const json* t = m.contains("textures") ? &m["textures"] : nullptr;
      if (t && t->contains(steps[0].name))
        return In((*t)[steps[0].name], JsonPathKey(JsonPathKey(at, "textures"), steps[0].name),
                  "offset");
    } else if (steps.size() == 1 && !steps[0].isIndex()) {
      // The first section that has the property wins, in this order, and the value is replaced
      // where it stands.
      for (const char* section : {"floats", "colors", "vectors"}) {
        if (m.contains(section) && m[section].contains(steps[0].name))
          return Place{JsonPathKey(JsonPathKey(at, section), steps[0].name), "", ""};
      }
      // A property found in no section can only be added as a float, and only when the material
      // already has a floats object to hold it.
      if (m.contains("floats")) return Place{"", JsonPathKey(at, "floats"), steps[0].name};
    }
    why = "material " + name + " in " + file_ + " has no " + path.key.substr(dot + 1) +
          " to change (a new colour or vector is added by hand once)";
    return std::nullopt;
  }

  const json& doc_;
  const std::string& file_;
  std::string objectAt_;  // the JSON path of the last object found
};

// Replaces the place's value with `value`, or adds it: `, "key": VALUE` after the last member
// of its object, on that member's line.
bool Replace(std::string& text, const Place& place, const json& value) {
  const std::string& at = place.path.empty() ? place.container : place.path;
  // The span is a begin and end offset into the text as it is now, end exclusive, so it is good
  // for one change only.
  auto [begin, end] = ValueSpans(text, {at})[0];
  if (begin == std::string::npos || end == std::string::npos || end > text.size()) return false;
  std::string written = SceneValueText(value);
  if (!place.path.empty()) {
    text.replace(begin, end - begin, written);
    return true;
  }
  if (end - begin < 2 || text[end - 1] != '}') return false;
  // Steps back over the whitespace before the closing brace to the end of the last member. From
  // {"a": 1} this gives {"a": 1, "b": 2}; in an empty object it stops at the opening brace, and
  // the member goes in without a comma.
  size_t last = end - 2;
  while (last > begin && std::isspace(static_cast<unsigned char>(text[last]))) --last;
  std::string member = json(place.key).dump() + ": " + written;
  text.insert(last + 1, text[last] == '{' ? member : ", " + member);
  return true;
}

// The edited text loads as a scene; its problems otherwise, placed on their lines.
bool Loads(const Registry& registry, const std::string& text, const std::string& file,
           std::vector<FileProblem>& problems) {
  // The list may already hold problems, so success is judged by whether it grew, and only the new
  // ones are placed on lines. The scene built here is discarded; it exists to make the loader
  // check the content.
  size_t from = problems.size();
  std::optional<json> doc = ParseJsonText(text, file, kSceneLimits, problems);
  if (!doc) return false;
  SceneSettings settings = ReadSceneSettings(*doc, file, problems);
  Scene scene(registry, settings);
  LoadSceneContent(scene, *doc, file, problems);
  PlaceProblems(text, problems, from);
  return problems.size() == from;
}

}  // namespace

std::string SceneValueText(const json& value) {
  switch (value.type()) {
    case json::value_t::number_float: {
      double d = value.get<double>();
      // JSON has no infinity or NaN.
      if (!std::isfinite(d)) return "null";
      // A float field's value reads back from its float's shortest digits.
      std::array<char, 32> buf{};
      // A float 0.1 widened to double is 0.10000000149011612; it survives the round trip through
      // float, so it is written as 0.1. A double that no float equals keeps its own shortest
      // digits. A whole number such as 2.0 comes out as 2.
      float f = static_cast<float>(d);
      auto r = static_cast<double>(f) == d ? std::to_chars(buf.data(), buf.data() + buf.size(), f)
                                           : std::to_chars(buf.data(), buf.data() + buf.size(), d);
      return std::string(buf.data(), r.ptr);
    }
    case json::value_t::array: {
      std::string out = "[";
      // Goes through SceneValueText again rather than dump, so nested numbers get the same short
      // digits.
      for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + SceneValueText(value[i]);
      return out + "]";
    }
    case json::value_t::object: {
      std::string out = "{";
      for (auto it = value.begin(); it != value.end(); ++it) {
        // A length above 1 means a member already follows the opening brace, so a comma is due.
        out += (out.size() > 1 ? ", " : "") + json(it.key()).dump() + ": " + SceneValueText(*it);
      }
      return out + "}";
    }
    default:
      return value.dump();
  }
}

// Applies the edits in order, all or nothing: on false the caller's text is untouched. A refused
// edit does not stop the loop, so one call can report problems for several edits.
bool EditSceneText(const Registry& registry, std::string& text, const std::string& file,
                   const std::vector<SceneEdit>& edits, std::vector<FileProblem>& problems) {
  size_t from = problems.size();
  std::string edited = text;
  for (size_t i = 0; i < edits.size(); ++i) {
    const SceneEdit& e = edits[i];
    auto problem = [&](const std::string& message) {
      problems.push_back({file, "--set " + e.path, message});
    };
    // Parsed anew for each edit, because the one before may have added a key. If two edits set the
    // same missing field, the first adds it and the second finds it and replaces its value.
    std::optional<json> doc = ParseJsonText(edited, file, kSceneLimits, problems);
    if (!doc) return false;
    std::string error;
    std::optional<QueryPath> path = ParseQueryPath(e.path, registry, &error);
    if (!path) {
      problem(error);
      continue;
    }
    // A material's property is the file's to keep, though a run's `set` does not write it.
    if (path->kind != QueryPath::Kind::Material) {
      if (std::string why = CheckWritable(*path); !why.empty()) {
        problem(why);
        continue;
      }
    }
    std::optional<Place> place = Locator(*doc, file).Find(*path, error);
    if (!place) {
      problem(error);
    } else if (!Replace(edited, *place, e.value)) {
      problem("the value's place in the text was not found");
    }
  }
  // The load check runs only when each edit found its place, so its problems are about the fully
  // edited text. It also runs with no edits at all.
  if (problems.size() != from || !Loads(registry, edited, file, problems)) return false;
  text = std::move(edited);
  return true;
}

}  // namespace sc
