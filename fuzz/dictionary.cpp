// Prints a libFuzzer dictionary: every name a scene or script may hold, as the registry and
// the script reader know them (types, fields, operations, enumeration values, step keys) and
// the scene file's own keys.
#include <cstdio>
#include <set>
#include <string>

#include "game_types.h"
#include "platform/files/registry.h"
#include "run/script.h"

namespace {

// A dictionary entry: the text in quotes, with quotes and backslashes escaped.
void Print(const std::string& word) {
  std::string out;
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  std::printf("\"\\\"%s\\\"\"\n", out.c_str());
}

}  // namespace

int main() {
  const sc::Registry& registry = sc::GameRegistry();
  std::set<std::string> words = {
      "settings", "materials", "templates",     "objects",   "name",       "active",
      "tag",      "position",  "rotation",      "scale",     "components", "children",
      "type",     "enabled",   "ref",           "component", "template",   "material",
      "target",   "call",      "arg",           "floats",    "colors",     "vectors",
      "textures", "offset",    "fixedTimestep", "gravity",   "seed",       "socialSdkInitDelay",
      "isEditor", "timeScale", "include"};
  for (const sc::TypeInfo* type : registry.types()) {
    words.insert(type->name);
    for (const sc::FieldInfo& f : type->fields) words.insert(f.name);
    for (const sc::OpInfo& op : type->ops) words.insert(op.name);
  }
  for (const std::string& name : registry.EnumValueNames()) words.insert(name);
  for (const std::string& key : sc::ScriptWords()) words.insert(key);
  for (const std::string& w : words) Print(w);
  return 0;
}
