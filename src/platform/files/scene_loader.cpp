/*
 * Turns a parsed scene document into materials, templates, objects and components, in two passes.
 * The first creates everything and queues each component with its JSON; the second writes the
 * fields, when whatever they refer to already exists, wherever it stands in the file. Most
 * mistakes are recorded with their path and loading goes on, so one run can report many. A whole
 * scene, an included file and a validation run share this machinery; validation loads into a
 * temporary scene and then also looks for event loops. Included files come back here through
 * LoadSceneAssets.
 */
#include "platform/files/scene_loader.h"

// What is where:
//   names and small checks        ObjectNameProblem, Found, KeysOf
//   settings block                ReadSceneSettings
//   ContentLoader                 materials; objects and templates (first pass: objects,
//                                 transforms, components); fields (second pass)
//   entry points                  ReadSceneFile, LoadSceneContent, ValidateSceneFile

#include <cmath>
#include <set>

#include "platform/files/event_loops.h"
#include "platform/files/registry.h"
#include "platform/files/scene_includes.h"
#include "platform/files/scene_path.h"
#include "platform/files/value_context.h"
#include "platform/internal/problem_names.h"
#include "platform/view/material.h"

namespace sc {

namespace {}  // namespace

// Returns the reason a name is refused, or an empty string when it is fine. The empty check must
// stay first, because the later ones read the first and last characters.
std::string ObjectNameProblem(const std::string& name) {
  if (name.empty()) return "an object's name cannot be empty";
  if (name.find('/') != std::string::npos)
    return "an object's name cannot hold \"/\" (paths use it between levels): \"" + name + "\"";
  if (name == "." || name == "..") return "\"" + name + "\" cannot be a name (paths use it)";
  if (name[0] == '#')
    return "an object's name cannot start with \"#\" (paths read #k as a child index): \"" + name +
           "\"";
  // Both halves must hold: "Door[2]" is refused, while "Door]" and "Door[2]b" pass.
  if (name.back() == ']' && name.find('[') != std::string::npos)
    return "an object's name cannot end in [...] (paths read Name[k] as the k-th of that name): "
           "\"" +
           name + "\"";
  // rfind with position 0 matches only at the start, so "template:Door" is refused and "my
  // template:Door" is not.
  if (name.rfind("template:", 0) == 0)
    return "an object's name cannot start with \"template:\" (paths use it for templates)";
  return "";
}

// ---- Settings

SceneSettings ReadSceneSettings(const Json& doc, const std::string& file,
                                std::vector<FileProblem>& problems) {
  // Starts from the defaults, and a setting that is missing or refused keeps its default. The
  // caller therefore gets usable settings even when problems were added.
  SceneSettings s;
  if (!doc.is_object() || !doc.contains("settings")) return s;
  const Json& block = doc["settings"];
  if (!block.is_object()) {
    problems.push_back(
        {file, "settings", "expected an object of settings, found " + FoundText(block)});
    return s;
  }
  auto bad = [&](const std::string& key, const std::string& what, const Json& j) {
    problems.push_back({file, "settings." + key, "expected " + what + ", found " + FoundText(j)});
  };
  // Both ends of the range are allowed, and `out` is written only when the value passes. Testing
  // for "not inside" rather than "outside" also refuses a NaN, for which both comparisons are
  // false.
  auto number = [&](const std::string& key, const Json& j, double lo, double hi, double& out) {
    if (!j.is_number() || !(j.get<double>() >= lo && j.get<double>() <= hi)) {
      char range[64];
      std::snprintf(range, sizeof range, "a number from %g to %g", lo, hi);
      return bad(key, range, j);
    }
    out = j.get<double>();
  };
  for (auto it = block.begin(); it != block.end(); ++it) {
    const std::string& key = it.key();
    const Json& j = it.value();
    if (key == "fixedTimestep") {
      number(key, j, 0.0001, 1, s.fixedTimestep);
    } else if (key == "gravity") {
      bool ok = j.is_array() && j.size() == 3;
      // `ok` is tested before each element is read, so a value that is not an array of three is
      // never indexed.
      for (size_t i = 0; ok && i < 3; ++i) ok = j[i].is_number();
      if (!ok)
        bad(key, "a vector [x, y, z]", j);
      else
        s.gravity = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    } else if (key == "seed") {
      // Only a number written as a whole one without a sign passes: 7 does, -1 and 7.0 do not.
      if (j.is_number_unsigned())
        s.seed = j.get<uint64_t>();
      else
        bad(key, "a whole number, 0 or more", j);
    } else if (key == "socialSdkInitDelay") {
      number(key, j, 0, 1e9, s.socialSdkInitDelay);
    } else if (key == "isEditor") {
      if (j.is_boolean())
        s.isEditor = j.get<bool>();
      else
        bad(key, "a flag (true or false)", j);
    } else if (key == "timeScale") {
      number(key, j, 0, 100, s.timeScale);
    } else {
      problems.push_back({file, "settings." + key,
                          "unknown setting \"" + key + "\" (settings are: " +
                              KeyList({"fixedTimestep", "gravity", "seed", "socialSdkInitDelay",
                                       "isEditor", "timeScale"}) +
                              ")"});
    }
  }
  return s;
}

namespace {

// ---- Materials, objects and fields

class ContentLoader {
 public:
  // The document, the file name, the scene and the problem list are all held by reference and must
  // outlive the loader; queued components also point into the document.
  ContentLoader(Scene& scene, const Json& doc, const std::string& file,
                std::vector<FileProblem>& problems)
      : scene_(scene), doc_(doc), file_(file), problems_(problems) {}

  // Call Materials and Objects first and Fields last: Fields writes only the components queued by
  // then.
  void Materials(const Json& j);
  void Objects(const Json& list, const std::string& key, bool templates);
  void Fields();
  size_t problemCount() const { return count_; }
  // Where each component stands in the file, kept as Fields goes by (null: not kept).
  void KeepPlaces(std::vector<PlacedComponent>* placed) { placed_ = placed; }

 private:
  // A component made in the first pass, waiting for its fields. `json` points into the document,
  // and `templateRoot` is the template the component sits in, or null for an object of the scene.
  struct PendingComponent {
    Component* component;
    const Json* json;
    std::string path;
    GameObject* templateRoot;
  };

  // `problems_` is shared and may already hold entries from elsewhere, so `count_` keeps apart
  // what this loader itself reported.
  void Problem(const std::string& where, const std::string& message, bool knockOn = false) {
    FileProblem p{file_, where, message};
    p.knockOn = knockOn;
    p.name = ProblemNamePath(doc_, scene_.registry(), where);
    problems_.push_back(std::move(p));
    ++count_;
  }
  // Moves what a value context gathered into the file's problem list. Clearing the context keeps a
  // second call from reporting the same problems twice.
  void Take(SceneValueContext& ctx) {
    for (const ValueProblem& p : ctx.problems()) Problem(p.path, p.message, p.knockOn);
    ctx.ClearProblems();
  }
  GameObject* MakeObject(const Json& j, const std::string& path, GameObject* parent,
                         bool asTemplate, GameObject* templateRoot);
  void Transform(GameObject& o, const Json& j, const std::string& path);
  void Components(GameObject& o, const Json& list, const std::string& path,
                  GameObject* templateRoot);
  void MaterialProperties(Material& m, const Json& j, const std::string& path);
  // Whether `bytes` more fit the scene's budget; the first that do not is the file's problem,
  // and nothing more is made.
  bool Fits(size_t bytes, const std::string& path);

  Scene& scene_;
  const Json& doc_;
  const std::string& file_;
  std::vector<FileProblem>& problems_;
  size_t count_ = 0;
  std::vector<PendingComponent> pending_;
  std::vector<PlacedComponent>* placed_ = nullptr;
  // Holds the names from this one file; clashes with included files are found by
  // IncludeWalk::Clashes.
  std::set<std::string> templateNames_;
  // Once set it stays set, which also limits the budget problem to one report for each loader.
  bool overBudget_ = false;
  NameIndex names_;  // the tree stands still while fields are written
};

void ContentLoader::Materials(const Json& j) {
  if (!j.is_object()) {
    Problem("materials", "expected an object of materials by name, found " + FoundText(j));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string path = "materials." + it.key();
    if (it.key().empty()) {
      Problem(path, "a material needs a name");
      continue;
    }
    // Created before its value is checked, so the material exists under its name even when its
    // properties are refused.
    Material& m = scene_.CreateMaterial(it.key());
    if (!it.value().is_object()) {
      Problem(path, "expected an object of properties {\"floats\": ..., \"colors\": ...}, found " +
                        FoundText(it.value()));
      continue;
    }
    MaterialProperties(m, it.value(), path);
  }
}

void ContentLoader::MaterialProperties(Material& m, const Json& j, const std::string& path) {
  SceneValueContext ctx(scene_, path);
  for (auto group = j.begin(); group != j.end(); ++group) {
    const std::string& kind = group.key();
    // A scope adds its key to the context's path for as long as it lives. The scopes nest like the
    // loops, so an error names the material, the group and the property it came from.
    PathScope groupScope(ctx, kind);
    if (!IsOneOf(kind, {"floats", "colors", "vectors", "textures"})) {
      ctx.Error("unknown key \"" + kind + "\" of a material (its keys: " +
                KeyList({"floats", "colors", "vectors", "textures"}) + ")");
      continue;
    }
    if (!group.value().is_object()) {
      ctx.Error("expected an object of properties by name, found " + FoundText(group.value()));
      continue;
    }
    for (auto p = group.value().begin(); p != group.value().end(); ++p) {
      PathScope propScope(ctx, p.key());
      const Json& v = p.value();
      if (kind == "floats") {
        // The property is set even if Load reports a problem, so the variable needs a starting
        // value; the colors and vectors below work the same way.
        float f = 0;
        FieldTraits<float>::Load(f, v, ctx);
        m.SetFloat(p.key(), f);
      } else if (kind == "colors") {
        Color c;
        FieldTraits<Color>::Load(c, v, ctx);
        m.SetColor(p.key(), c);
      } else if (kind == "vectors") {
        Vec4 x;
        FieldTraits<Vec4>::Load(x, v, ctx);
        m.SetVector(p.key(), x);
      } else {
        if (!v.is_object()) {
          ctx.Error("expected a texture {\"offset\": [x, y]}, found " + FoundText(v));
          continue;
        }
        // A texture written as {} is accepted and sets the offset this starts with.
        Vec2 offset;
        for (auto t = v.begin(); t != v.end(); ++t) {
          PathScope keyScope(ctx, t.key());
          if (t.key() == "offset")
            FieldTraits<Vec2>::Load(offset, t.value(), ctx);
          else
            ctx.Error("unknown key \"" + t.key() + "\" of a texture (its key: offset)");
        }
        m.SetTextureOffset(p.key(), offset);
      }
    }
  }
  Take(ctx);
}

void ContentLoader::Objects(const Json& list, const std::string& key, bool templates) {
  if (!list.is_array()) {
    Problem(key, "expected a list of objects [{\"name\": ...}, ...], found " + FoundText(list));
    return;
  }
  // A refused entry still takes up its index, so the paths in problems match positions in the
  // file.
  for (size_t i = 0; i < list.size(); ++i) {
    MakeObject(list[i], JsonPathIndex(key, i), nullptr, templates, nullptr);
  }
}

bool ContentLoader::Fits(size_t bytes, const std::string& path) {
  // After the first refusal even a small request that would fit is turned down, so the scene does
  // not go on growing with scattered pieces past the point the problem names.
  if (overBudget_) return false;
  if (scene_.HasBudgetFor(bytes)) return true;
  overBudget_ = true;
  // Shifting by 20 bits divides by 1048576: a limit of 268435456 bytes reads as 256 MiB, and a
  // fraction is dropped.
  Problem(path, "the scene would take more than its budget of " +
                    std::to_string(scene_.budgetLimit() >> 20) +
                    " MiB of objects and components; nothing after this is made");
  return false;
}

// Makes one object, queues its components, then calls itself for the children, so a parent exists
// before its children attach to it. Returns null when nothing was made, either because the JSON is
// not an object or because the budget is spent.
GameObject* ContentLoader::MakeObject(const Json& j, const std::string& path, GameObject* parent,
                                      bool asTemplate, GameObject* templateRoot) {
  static constexpr std::initializer_list<const char*> kKeys = {
      "name", "active", "tag", "position", "rotation", "scale", "components", "children", "note"};
  if (!j.is_object()) {
    Problem(path, "expected an object {\"name\": ...}, found " + FoundText(j));
    return nullptr;
  }
  // Unknown keys are reported, but the object is still made from the keys that are known.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!IsOneOf(it.key(), kKeys)) {
      Problem(JsonPathKey(path, it.key()), "unknown key \"" + it.key() + "\" of an object" +
                                               DidYouMean(it.key(), kKeys) +
                                               " (its keys: " + KeyList(kKeys) + ")");
    }
  }
  if (j.contains("note") && !j["note"].is_string())
    Problem(JsonPathKey(path, "note"),
            "expected a text (a note is a comment), found " + FoundText(j["note"]));
  // A broken name still makes the object (under a name no path reaches), so the rest of it is
  // checked too.
  std::string name = path + "/";
  // The fallback name holds a "/", which ObjectNameProblem refuses, so it cannot equal a name from
  // the file. It is built from the path, so two unnamed templates do not count as duplicates of
  // each other either.
  if (!j.contains("name")) {
    Problem(path, "an object needs a \"name\"");
  } else if (!j["name"].is_string()) {
    Problem(JsonPathKey(path, "name"), "expected a text, found " + FoundText(j["name"]));
  } else {
    std::string why = ObjectNameProblem(j["name"].get<std::string>());
    if (why.empty())
      name = j["name"].get<std::string>();
    else
      Problem(JsonPathKey(path, "name"), why);
  }
  // Asked before anything is created; a refusal also leaves out this object's components and
  // children.
  if (!Fits(Scene::BudgetOfObject(name), path)) return nullptr;
  GameObject& o = asTemplate ? scene_.CreateTemplate(name) : scene_.CreateObject(name, parent);
  if (asTemplate) {
    // Changes only this call's copy of the parameter, which is then handed to the components and
    // children below, so the whole subtree knows its template.
    templateRoot = &o;
    // insert reports false in `second` for a name already there. The duplicate is still made, so
    // that its contents are checked too.
    if (!templateNames_.insert(name).second) {
      Problem(JsonPathKey(path, "name"),
              "two templates are named \"" + name + "\"; {\"template\": NAME} needs one of each");
    }
  }
  if (j.contains("tag")) {
    if (j["tag"].is_string())
      o.SetTag(j["tag"].get<std::string>());
    else
      Problem(JsonPathKey(path, "tag"), "expected a text, found " + FoundText(j["tag"]));
  }
  if (j.contains("active")) {
    // Only false leads to a call; with true or no key the object stays as it was created.
    if (!j["active"].is_boolean()) {
      Problem(JsonPathKey(path, "active"),
              "expected a flag (true or false), found " + FoundText(j["active"]));
    } else if (!j["active"].get<bool>()) {
      o.SetActive(false);
    }
  }
  Transform(o, j, path);
  if (j.contains("components"))
    Components(o, j["components"], JsonPathKey(path, "components"), templateRoot);
  if (j.contains("children")) {
    const Json& children = j["children"];
    std::string childrenPath = JsonPathKey(path, "children");
    if (!children.is_array()) {
      Problem(childrenPath, "expected a list of objects, found " + FoundText(children));
    } else {
      for (size_t i = 0; i < children.size(); ++i) {
        // A child is made as an ordinary object under its parent even inside a template: only the
        // root is registered as a template, and the children carry `templateRoot` instead.
        MakeObject(children[i], JsonPathIndex(childrenPath, i), &o, false, templateRoot);
      }
    }
  }
  return &o;
}

void ContentLoader::Transform(GameObject& o, const Json& j, const std::string& path) {
  SceneValueContext ctx(scene_, path);
  // The sc:: is needed, because inside this class the plain name Transform means this method and
  // hides the type.
  sc::Transform& t = o.transform();
  if (j.contains("position")) {
    PathScope s(ctx, "position");
    // Each value starts from what the transform already holds, and a key that is absent leaves its
    // part untouched.
    Vec3 p = t.localPosition();
    FieldTraits<Vec3>::Load(p, j["position"], ctx);
    t.SetLocalPosition(p);
  }
  if (j.contains("rotation")) {
    PathScope s(ctx, "rotation");
    Quat q = t.localRotation();
    FieldTraits<Quat>::Load(q, j["rotation"], ctx);
    t.SetLocalRotation(q);
  }
  if (j.contains("scale")) {
    PathScope s(ctx, "scale");
    Vec3 v = t.localScale();
    FieldTraits<Vec3>::Load(v, j["scale"], ctx);
    t.SetLocalScale(v);
  }
  Take(ctx);
}

// First pass only: adds the components in file order and queues them for Fields. Values other than
// "type" and "enabled" are not looked at yet, since they may refer to objects that do not exist so
// far.
void ContentLoader::Components(GameObject& o, const Json& list, const std::string& path,
                               GameObject* templateRoot) {
  if (!list.is_array()) {
    Problem(path, "expected a list of components [{\"type\": ...}, ...], found " + FoundText(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string cpath = JsonPathIndex(path, i);
    if (!c.is_object()) {
      Problem(cpath, "expected a component {\"type\": NAME, ...}, found " + FoundText(c));
      continue;
    }
    if (!c.contains("type") || !c["type"].is_string()) {
      // Points at the "type" value when there is one, and at the component itself when the key is
      // missing.
      Problem(c.contains("type") ? JsonPathKey(cpath, "type") : cpath,
              "a component needs a \"type\" naming a registered component" +
                  (c.contains("type") ? ", found " + FoundText(c["type"]) : std::string()));
      continue;
    }
    const std::string& typeName = c["type"].get_ref<const std::string&>();
    const TypeInfo* type = scene_.registry().FindType(typeName);
    if (!type) {
      std::vector<std::string> known;
      for (const TypeInfo* t : scene_.registry().types()) known.push_back(t->name);
      Problem(JsonPathKey(cpath, "type"), "unknown component type \"" + typeName + "\"" +
                                              DidYouMean(typeName, known) +
                                              " (sugarcorn types lists them all)");
      continue;
    }
    // Leaves the whole list rather than skipping one entry, as Fits would refuse the rest as well.
    if (!Fits(type->bytes, cpath)) return;
    Component& component = scene_.AddComponent(o, *type);
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) {
        Problem(JsonPathKey(cpath, "enabled"),
                "expected a flag (true or false), found " + FoundText(c["enabled"]));
      } else if (!c["enabled"].get<bool>()) {
        component.SetEnabled(false);
      }
    }
    // `cpath` is moved from, so this has to stay its last use. A component whose "enabled" was
    // wrong is queued too, and its fields are still checked.
    pending_.push_back({&component, &c, std::move(cpath), templateRoot});
  }
}

// The second pass. It goes through the components in the order they were made and hands each key
// to the field's registered writer.
void ContentLoader::Fields() {
  for (PendingComponent& p : pending_) {
    // The path is copied here and moved away on the next line, so these two steps cannot change
    // places.
    if (placed_) placed_->push_back({p.component, p.path});
    SceneValueContext ctx(scene_, std::move(p.path));  // the list is dropped after
    ctx.SetTemplateRoot(p.templateRoot);
    // One index is shared by the components of this pass instead of one for each. That relies on
    // no object being added or renamed while the loop runs.
    ctx.SetNameIndex(&names_);
    const TypeInfo& type = p.component->type();
    for (auto it = p.json->begin(); it != p.json->end(); ++it) {
      const std::string& key = it.key();
      // Components dealt with these two keys in the first pass.
      if (key == "type" || key == "enabled") continue;
      PathScope scope(ctx, key);
      if (key == "note") {  // a comment, as in scripts
        if (!it.value().is_string())
          ctx.Error("expected a text (a note is a comment), found " + FoundText(it.value()));
        continue;
      }
      const FieldInfo* f = type.FindField(key);
      if (!f) {
        std::vector<std::string> known;
        for (const FieldInfo& field : type.fields) {
          // Suggests only fields a scene may set, so a misspelt key is not answered with a private
          // one.
          if (field.isPublic && field.write) known.push_back(field.name);
        }
        ctx.Error("unknown field \"" + key + "\" of " + type.name + DidYouMean(key, known) +
                  (known.empty() ? " (it has no fields a scene sets)"
                                 : " (its fields: " + NameList(known) + ")"));
        continue;
      }
      // The field exists but is not open to scenes, so it gets a message of its own instead of
      // being called unknown.
      if (!f->isPublic || !f->write) {
        ctx.Error("\"" + key + "\" of " + type.name + " is private state; a scene cannot set it");
        continue;
      }
      f->write(p.component, it.value(), ctx);
    }
    // Collected after each component, so problems follow the order of the components.
    Take(ctx);
  }
  // The queued paths were moved from above. Emptying the list also means that a second call would
  // not write the same fields again.
  pending_.clear();
}

}  // namespace

// ---- Entry points

std::optional<Json> ReadSceneFile(const std::string& path, std::vector<FileProblem>& problems,
                                  std::string* text) {
  // IncludeWalk reads included files through here too, so a single file meets the same limits
  // whether it is the scene or an include.
  return ReadJsonFile(path, kSceneLimits, problems, text);
}

// Returns true only if this call added no problem, counting those of included files; problems
// already in the list do not matter. The "settings" block is accepted as a key but not read here,
// because a Scene is constructed with its settings.
bool LoadSceneContent(Scene& scene, const Json& doc, const std::string& file,
                      std::vector<FileProblem>& problems, std::vector<PlacedComponent>* placed) {
  static constexpr std::initializer_list<const char*> kKeys = {"settings", "include", "materials",
                                                               "templates", "objects"};
  if (!doc.is_object()) {
    problems.push_back(
        {file, "", "expected a scene object {\"objects\": [...]}, found " + FoundText(doc)});
    return false;
  }
  ContentLoader loader(scene, doc, file, problems);
  loader.KeepPlaces(placed);
  // Taken before the key check and the includes, so that their problems count in the result as
  // well.
  size_t before = problems.size();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // "$schema" is for the designer's editor, which checks the file against it.
    if (!IsOneOf(it.key(), kKeys) && it.key() != "$schema") {
      problems.push_back({file, it.key(),
                          "unknown key \"" + it.key() + "\" of a scene" +
                              DidYouMean(it.key(), kKeys) + " (its keys: " + KeyList(kKeys) + ")"});
    }
  }
  // Included files first, then materials, templates before objects: references to all of them
  // then resolve in pass two.
  if (doc.contains("include")) LoadIncludedFiles(scene, doc, file, problems);
  if (doc.contains("materials")) loader.Materials(doc["materials"]);
  if (doc.contains("templates")) loader.Objects(doc["templates"], "templates", true);
  if (doc.contains("objects")) loader.Objects(doc["objects"], "objects", false);
  // Must come after everything above, so that an object early in the file can refer to one further
  // down.
  loader.Fields();
  return problems.size() == before;
}

// The counterpart of LoadSceneContent for an included file. Its fields are written before it
// returns, when the including scene's own objects do not exist yet, so they can only find what
// this file or files loaded earlier have made. Its keys are checked by IncludeWalk.
bool LoadSceneAssets(Scene& scene, const Json& doc, const std::string& file,
                     std::vector<FileProblem>& problems) {
  ContentLoader loader(scene, doc, file, problems);
  if (doc.contains("materials")) loader.Materials(doc["materials"]);
  if (doc.contains("templates")) loader.Objects(doc["templates"], "templates", true);
  loader.Fields();
  // Counts this loader's own problems, as the shared list may hold those of other files.
  return loader.problemCount() == 0;
}

std::vector<FileProblem> ValidateSceneFile(const Registry& registry, const std::string& path) {
  std::vector<FileProblem> warnings;
  return ValidateSceneFile(registry, path, warnings);
}

std::vector<FileProblem> ValidateSceneFile(const Registry& registry, const std::string& path,
                                           std::vector<FileProblem>& warnings) {
  std::vector<FileProblem> problems;
  std::string text;
  std::optional<Json> doc = ReadSceneFile(path, problems, &text);
  if (!doc) return problems;
  // Problems with settings do not end the run; the scene is built with defaults in their place and
  // its contents are checked too.
  SceneSettings settings = ReadSceneSettings(*doc, path, problems);
  Scene scene(registry, settings);
  std::vector<PlacedComponent> placed;
  // Both tests are needed: LoadSceneContent answers only for its own problems, so it can return
  // true although a setting was refused. Loops are looked for only in a scene that loaded without
  // any problem.
  if (LoadSceneContent(scene, *doc, path, problems, &placed) && problems.empty()) {
    // The caller's list may already hold warnings, so only those added from here on are placed in
    // this file's text.
    size_t from = warnings.size();
    for (const EventLoop& loop : FindEventLoops(scene, placed)) {
      FileProblem w{path, loop.where,
                    "warning: event lists raise one another in a loop: " + loop.chain +
                        "; a run stops it after " + std::to_string(Scene::kMaxNesting) +
                        " nested raises and reports it as a fault"};
      w.name = ProblemNamePath(*doc, registry, loop.where);
      warnings.push_back(std::move(w));
    }
    PlaceProblems(text, warnings, from);
  }
  // Comes last, once all problems are gathered, since finding their places needs the file's text
  // as well as their paths.
  PlaceProblems(text, problems);
  return problems;
}

}  // namespace sc
