#include "platform/internal/problem_names.h"

#include <charconv>
#include <string_view>

#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"

namespace sc {

namespace {

// Reads the path from the front, one step at a time: ".key" (or "key" first) and "[k]".
class PathSteps {
 public:
  explicit PathSteps(std::string_view path) : path_(path) {}

  size_t at() const { return at_; }
  bool Key(std::string_view key) {
    std::string_view rest = path_.substr(at_);
    size_t dot = at_ == 0 ? 0 : 1;
    if (at_ != 0 && (rest.empty() || rest[0] != '.')) return false;
    if (rest.substr(dot, key.size()) != key) return false;
    size_t end = dot + key.size();
    if (end < rest.size() && rest[end] != '.' && rest[end] != '[') return false;
    at_ += end;
    return true;
  }
  bool Index(size_t* index) {
    std::string_view rest = path_.substr(at_);
    size_t close = rest.find(']');
    if (rest.empty() || rest[0] != '[' || close == std::string_view::npos) return false;
    auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + close, *index);
    if (ec != std::errc() || end != rest.data() + close) return false;
    at_ += close + 1;
    return true;
  }

 private:
  std::string_view path_;
  size_t at_ = 0;
};

// The item at `index` of the list under `key`, if `parent` has such a list and item.
const Json* Item(const Json& parent, const char* key, size_t index) {
  auto list = parent.find(key);
  if (list == parent.end() || !list->is_array() || index >= list->size()) return nullptr;
  return &(*list)[index];
}

// An object's own name, if it is one a path can reach; the loader keeps no other name.
const std::string* ObjectName(const Json& object) {
  if (!object.is_object()) return nullptr;
  auto name = object.find("name");
  if (name == object.end() || !name->is_string()) return nullptr;
  const std::string& text = name->get_ref<const std::string&>();
  return ObjectNameProblem(text).empty() ? &text : nullptr;
}

// The registered type an entry of a components list made, if it made one.
const std::string* ComponentType(const Json& entry, const Registry& registry) {
  if (!entry.is_object()) return nullptr;
  auto type = entry.find("type");
  if (type == entry.end() || !type->is_string()) return nullptr;
  const std::string& name = type->get_ref<const std::string&>();
  return registry.FindType(name) ? &name : nullptr;
}

}  // namespace

std::string ProblemNamePath(const Json& doc, const Registry& registry, const std::string& where) {
  PathSteps steps(where);
  bool templates = steps.Key("templates");
  size_t index = 0;
  if ((!templates && !steps.Key("objects")) || !steps.Index(&index) || !doc.is_object()) return "";
  const Json* object = Item(doc, templates ? "templates" : "objects", index);
  const std::string* name = object ? ObjectName(*object) : nullptr;
  if (!name) return "";
  std::string names = (templates ? "template:" : "") + *name;
  size_t named = steps.at();  // how much of `where` the names stand for
  while (steps.Key("children") && steps.Index(&index)) {
    object = Item(*object, "children", index);
    name = object ? ObjectName(*object) : nullptr;
    if (!name) break;
    names += "/" + *name;
    named = steps.at();
  }
  if (named == steps.at() && steps.Key("components") && steps.Index(&index)) {
    const Json* entry = Item(*object, "components", index);
    const std::string* type = entry ? ComponentType(*entry, registry) : nullptr;
    if (type) {
      size_t before = 0;
      const Json& list = (*object)["components"];
      for (size_t i = 0; i < index; ++i) {
        const std::string* other = ComponentType(list[i], registry);
        if (other && *other == *type) ++before;
      }
      names += ":" + *type + (before > 0 ? "[" + std::to_string(before) + "]" : std::string());
      named = steps.at();
    }
  }
  return names + where.substr(named);
}

}  // namespace sc
