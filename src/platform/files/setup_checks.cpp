/*
 * Produces set-up warnings from a loaded scene and the JSON it came from. The walk finishes before
 * a rule is checked, because a missing tag is certain only once all tags are collected and because
 * later steps keep pointers into the list the walk fills. Reference fields are read through their
 * own `read` function, with a context that notes which object was reached. For a file on disk,
 * reading, loading, checking and placing run in that order, and a problem before the checks means
 * no warnings at all.
 */
#include "platform/files/setup_checks.h"

// One walk over the file's objects, in file order, pairing each component with its JSON path;
// then each component is held against the rules of its type, and the scene-wide rules (a tag
// some object must carry) are decided once at the end.

#include <map>
#include <set>

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"
#include "platform/internal/problem_names.h"

namespace sc {

namespace {

// Reads a reference field for the object it points at (null when unset or not an object's).
class TargetReader final : public ReadContext {
 public:
  explicit TargetReader(const Scene& scene) : scene_(scene) {}
  const Registry& registry() const override { return scene_.registry(); }
  // Called back by a field's `read`. The answer only has to tell set from unset, so true stands
  // for a path; the useful result is the side effect on target_, which is mutable because this
  // override is const. Other kinds of target count as set but leave no object.
  Json PathOf(Handle h, SlotTable::Kind kind) const override {
    void* p = scene_.slots().Get(h, kind);
    if (kind == SlotTable::Kind::Object && p) target_ = static_cast<GameObject*>(p);
    if (kind == SlotTable::Kind::Component && p)
      target_ = &static_cast<Component*>(p)->gameObject();
    return p ? Json(true) : Json(nullptr);
  }
  // Whether the field refers to something now, and the object it is on.
  bool Read(const Component& c, const FieldInfo& f, const GameObject** object) {
    // Cleared first so that an unset field does not report the object of the field read before it.
    target_ = nullptr;
    Json j = f.read(&c, *this);
    if (object) *object = target_;
    // An array counts as set as soon as it has an element, even a null one.
    return !j.is_null() && !(j.is_array() && j.empty());
  }

 private:
  const Scene& scene_;
  mutable const GameObject* target_ = nullptr;
};

struct Placed {
  const Component* component;
  std::string path;  // objects[2].children[0].components[1]
};

// Good for one run, since Run moves the warnings out. The scene, document and file name are held
// by reference and must outlive it.
class SetupWalker {
 public:
  SetupWalker(const Scene& scene, const Json& doc, const std::string& file)
      : scene_(scene), doc_(doc), file_(file), reader_(scene) {
    // These point at the registry's own rules, which must stay where they are until the run ends.
    for (const SetupRule& r : scene.registry().setupRules()) byType_[r.type].push_back(&r);
  }

  std::vector<FileProblem> Run() {
    // The test for the key comes first because operator[] on a const Json must not be given a
    // missing key.
    const Json* objects = doc_.is_object() && doc_.contains("objects") ? &doc_["objects"] : nullptr;
    const auto& roots = scene_.roots();
    for (size_t i = 0; i < roots.size(); ++i) {
      const Json* j = objects && i < objects->size() ? &(*objects)[i] : nullptr;
      Walk(*roots[i], j, JsonPathIndex("objects", i));
    }
    // Templates contribute their tags only; their components are not placed, so no rule is checked
    // on them.
    for (const GameObject* t : scene_.templates()) Tags(*t);
    // placed_ must not grow from here on: firstOfTag_ keeps pointers to its elements, which a
    // reallocation would leave dangling.
    for (const Placed& p : placed_) Check(p);
    TaggedObjects();
    return std::move(warnings_);
  }

 private:
  void Tags(const GameObject& o) {
    if (!o.tag().empty()) tags_.insert(o.tag());
    for (const Transform* c : o.transform().children()) Tags(c->gameObject());
  }

  // Objects made by the load stand in the file's order, so the tree and the document go
  // together; where they part (a copy made while loading) the object's own path stands in.
  void Walk(const GameObject& o, const Json* j, const std::string& path) {
    if (!o.tag().empty()) tags_.insert(o.tag());
    const Json* comps =
        j && j->is_object() && j->contains("components") ? &(*j)["components"] : nullptr;
    const auto& components = o.components();
    // All or nothing: with two components in the file and three on the object, the indexes cannot
    // be matched, so each component gets the object's path.
    bool paired = comps && comps->is_array() && comps->size() == components.size();
    for (size_t k = 0; k < components.size(); ++k) {
      std::string at = paired ? JsonPathIndex(JsonPathKey(path, "components"), k) : path;
      placed_.push_back({components[k].get(), std::move(at)});
    }
    const Json* kids = j && j->is_object() && j->contains("children") ? &(*j)["children"] : nullptr;
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
      // Children pair one by one. One past the end of the file's list takes its parent's path, and
      // with no JSON to follow so does everything below it.
      bool pairs = kids && kids->is_array() && i < kids->size();
      Walk(children[i]->gameObject(), pairs ? &(*kids)[i] : nullptr,
           pairs ? JsonPathIndex(JsonPathKey(path, "children"), i) : path);
    }
  }

  void Check(const Placed& p) {
    auto it = byType_.find(p.component->type().name);
    if (it == byType_.end()) return;
    for (const SetupRule* rule : it->second) {
      if (rule->kind == SetupRule::Kind::TaggedObject) {
        // emplace keeps the first entry, so the warning goes to the earliest placed component of
        // the type.
        firstOfTag_.emplace(rule, &p);
        continue;
      }
      std::string why = Broken(*rule, *p.component);
      if (!why.empty()) Warn(p.path, rule->field, why);
    }
  }

  std::string Broken(const SetupRule& rule, const Component& c) {
    const FieldInfo* f = c.type().FindField(rule.field);
    // This comes before the switch, so a Custom rule too says nothing when its field cannot be
    // read.
    if (!f || !f->read) return "";
    const GameObject* target = nullptr;
    bool set = reader_.Read(c, *f, &target);
    switch (rule.kind) {
      case SetupRule::Kind::RefSet:
        return set ? "" : "\"" + rule.field + "\" is left out: " + rule.consequence;
      case SetupRule::Kind::ParentOutside:
        // An unset reference is passed over here; reporting that is the work of a RefSet rule.
        return target ? ParentProblem(rule, c, *target) : "";
      case SetupRule::Kind::TemplateChildren:
        return target ? ChildrenProblem(rule, *target) : "";
      case SetupRule::Kind::Custom:
        return rule.check(c);
      case SetupRule::Kind::TaggedObject:
        return "";
    }
    return "";
  }

  std::string ParentProblem(const SetupRule& rule, const Component& c, const GameObject& target) {
    const Transform* parent = target.transform().parent();
    std::string head = "\"" + rule.field + "\" refers to " + target.Path();
    if (!parent) return head + ", which has no parent: " + rule.consequence;
    const GameObject& holder = parent->gameObject();
    const Transform& own = c.gameObject().transform();
    // For a component on Player, a reference to Player/Hand/Tool is fine, since its parent Hand is
    // not above Player. A reference to Player/Tool warns, since its parent is Player itself.
    if (&holder != &c.gameObject() && !own.IsChildOf(holder.transform())) return "";
    return head + ", whose parent " + holder.Path() + " carries this " + c.type().name +
           " itself: " + rule.consequence;
  }

  std::string ChildrenProblem(const SetupRule& rule, const GameObject& target) {
    int has = target.transform().childCount();
    if (has >= rule.count) return "";
    return "\"" + rule.field + "\" refers to " + Named(target) + ", which has " +
           std::to_string(has) + (has == 1 ? " child" : " children") + ", fewer than the " +
           std::to_string(rule.count) + " it needs: " + rule.consequence;
  }

  static std::string Named(const GameObject& o) {
    // Only a template's root is named this way; objects below it are given by their path.
    return o.isTemplate() && !o.transform().parent() ? "template " + o.name() : o.Path();
  }

  // Once for each such rule, at the first component of its type.
  void TaggedObjects() {
    for (const auto& [rule, p] : firstOfTag_) {
      // A rule with no component of its type in the walked tree has no entry here, so its missing
      // tag goes unmentioned.
      if (tags_.count(rule->text)) continue;
      Warn(p->path, "",
           rule->type + " answers only objects tagged \"" + rule->text +
               "\", and no object of the scene is: " + rule->consequence);
    }
  }

  void Warn(const std::string& path, const std::string& field, const std::string& message) {
    // Tag rules pass an empty field, which puts the warning at the component itself.
    FileProblem w{file_, field.empty() ? path : JsonPathKey(path, field), message};
    w.name = ProblemNamePath(doc_, scene_.registry(), w.where);
    warnings_.push_back(std::move(w));
  }

  const Scene& scene_;
  const Json& doc_;
  const std::string& file_;
  TargetReader reader_;
  std::map<std::string, std::vector<const SetupRule*>, std::less<>> byType_;
  std::vector<Placed> placed_;
  std::set<std::string> tags_;
  std::map<const SetupRule*, const Placed*> firstOfTag_;
  std::vector<FileProblem> warnings_;
};

}  // namespace

std::vector<FileProblem> CheckSetup(const Scene& scene, const Json& doc, const std::string& file) {
  return SetupWalker(scene, doc, file).Run();
}

std::vector<FileProblem> SetupWarningsOfFile(const Registry& registry, const std::string& path) {
  std::vector<FileProblem> problems;
  std::string text;
  std::optional<Json> doc = ReadSceneFile(path, problems, &text);
  if (!doc) return {};
  Scene scene(registry, ReadSceneSettings(*doc, path, problems));
  // `problems` is shared by all the steps above, so a complaint about the settings also ends the
  // work here, even if the content loads.
  if (!LoadSceneContent(scene, *doc, path, problems) || !problems.empty()) return {};
  std::vector<FileProblem> warnings = CheckSetup(scene, *doc, path);
  PlaceProblems(text, warnings);
  return warnings;
}

std::string WarningText(const FileProblem& w) {
  std::string out = w.file;
  // A line of 0 means no position is known, and the text then reads "FILE: warning: ...".
  if (w.line > 0) out += ":" + std::to_string(w.line) + ":" + std::to_string(w.column);
  out += ": warning: ";
  if (!w.name.empty()) out += w.name + ": ";
  return out + w.message;
}

}  // namespace sc
