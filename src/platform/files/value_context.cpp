/*
 * Turns JSON references into handles of live objects, components and materials. ResolveRef checks
 * the shape of the JSON, finds the target and then tests that it suits the wanted kind; a failure
 * records a problem at the current JSON path and returns an empty handle. The path is a stack that
 * callers push and pop as they descend, so the two must balance. Problems pile up for a caller to
 * collect, or ThrowIfFailed turns the first into an exception.
 */
#include "platform/files/value_context.h"

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/scene_file_text.h"
#include "platform/files/scene_path.h"
#include "platform/view/material.h"

namespace sc {

namespace {

// " (the templates: A, B)" when there are few enough to read at a glance.
std::string Few(const char* what, const std::vector<std::string>& names) {
  if (names.empty()) return std::string(" (there are no ") + what + ")";
  if (names.size() > 8) return "";
  return std::string(" (the ") + what + ": " + NameList(names) + ")";
}

}  // namespace

SceneValueContext::SceneValueContext(Scene& scene, std::string basePath) : scene_(&scene) {
  if (!basePath.empty()) path_.push_back(std::move(basePath));
}

const Registry& SceneValueContext::registry() const {
  return scene_->registry();
}
const SlotTable* SceneValueContext::slots() const {
  return &scene_->slots();
}

std::string SceneValueContext::CurrentPath() const {
  std::string out;
  for (const std::string& p : path_) {
    // An index attaches without a dot: "objects", "[2]", "_camera" become objects[2]._camera.
    if (!out.empty() && p[0] != '[') out += '.';
    out += p;
  }
  return out;
}

void SceneValueContext::PushKey(const std::string& key) {
  path_.push_back(key);
}
void SceneValueContext::PushIndex(size_t index) {
  path_.push_back("[" + std::to_string(index) + "]");
}

void SceneValueContext::Error(const std::string& message) {
  problems_.push_back({CurrentPath(), message});
}

void SceneValueContext::NotFound(const std::string& message) {
  problems_.push_back({CurrentPath(), message, true});
}

Json SceneValueContext::Resolved(Handle h) {
  return SceneValueContextResolved(h);
}

Handle SceneValueContext::ResolveRef(const Json& j, SlotTable::Kind kind, std::type_index type,
                                     bool (*isA)(const void*)) {
  auto typeName = [&]() -> std::string {
    const TypeInfo* t = registry().FindType(type);
    return t ? t->name : "component";
  };
  // Without acceptsResolved_, or when the pair is malformed, a "$handle" object goes on to the key
  // check below and is refused there as an unknown key.
  if (acceptsResolved_ && j.is_object() && j.contains("$handle")) {
    const Json& h = j["$handle"];
    if (h.is_array() && h.size() == 2 && h[0].is_number_unsigned() && h[1].is_number_unsigned()) {
      Handle handle{h[0].get<uint32_t>(), h[1].get<uint32_t>()};
      void* p = scene_->slots().Get(handle, kind);
      // isA is tested as well as the slot, so a live target of the wrong type also reads as null,
      // with no problem recorded.
      if (p && isA(p)) return handle;
      return {};  // the target is gone: the reference reads as null
    }
  }
  if (!j.is_object()) {
    Error("expected a reference object, found " + j.dump());
    return {};
  }
  static constexpr std::initializer_list<const char*> kRefKeys = {"ref", "component", "template"};
  static constexpr std::initializer_list<const char*> kMaterialKeys = {"material"};
  // Keys of both lists pass whatever the kind, which affects only the suggestions. A {"material":
  // NAME} given for a component gets through here and is refused further down, where a "ref" or
  // "template" is expected.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!IsOneOf(it.key(), kRefKeys) && !IsOneOf(it.key(), kMaterialKeys)) {
      auto keys = kind == SlotTable::Kind::Material ? kMaterialKeys : kRefKeys;
      Error("unknown key \"" + it.key() + "\" in a reference" + DidYouMean(it.key(), keys) +
            " (its keys: " + KeyList(keys) + ")");
      return {};
    }
  }
  if (kind == SlotTable::Kind::Material) {
    if (!j.contains("material") || !j["material"].is_string()) {
      Error("expected a material {\"material\": NAME}, found " + j.dump());
      return {};
    }
    const std::string& name = j["material"].get_ref<const std::string&>();
    Material* m = index_ ? index_->FindMaterial(*scene_, name) : scene_->FindMaterial(name);
    if (!m) {
      std::vector<std::string> known;
      for (const auto& mat : scene_->materials()) known.push_back(mat->name());
      NotFound("unknown material \"" + j["material"].get<std::string>() + "\"" +
               DidYouMean(j["material"].get<std::string>(), known) + Few("materials", known));
      return {};
    }
    return m->handle();
  }
  GameObject* object = nullptr;
  std::string error;
  if (j.contains("template")) {
    if (!j["template"].is_string()) {
      Error("expected a template name, found " + j["template"].dump());
      return {};
    }
    const std::string& name = j["template"].get_ref<const std::string&>();
    int seen = 0;
    // Asks the index for number 0 among the templates, so the first of several with the same name
    // is taken.
    object =
        index_ ? index_->Find(*scene_, nullptr, true, name, 0, &seen) : scene_->FindTemplate(name);
    if (!object) {
      std::vector<std::string> known;
      for (const GameObject* t : scene_->templates()) known.push_back(t->name());
      error =
          "unknown template \"" + name + "\"" + DidYouMean(name, known) + Few("templates", known);
    }
  } else if (j.contains("ref")) {
    if (!j["ref"].is_string()) {
      Error("expected a path text in \"ref\", found " + j["ref"].dump());
      return {};
    }
    object = FindObject(*scene_, j["ref"].get<std::string>(), templateRoot_, &error, index_);
  } else {
    Error("expected {\"ref\": PATH} or {\"template\": NAME}, found " + j.dump());
    return {};
  }
  if (!object) {
    NotFound("path does not resolve: " + error);
    return {};
  }
  if (kind == SlotTable::Kind::Object) {
    // Refused rather than ignored, since the reference would otherwise yield the object and not
    // the component it names.
    if (j.contains("component")) {
      Error("a component was given where an object or transform is expected");
      return {};
    }
    return object->handle();
  }
  Component* c = nullptr;
  if (j.contains("component")) {
    if (!j["component"].is_string()) {
      Error("expected a component type name, found " + j["component"].dump());
      return {};
    }
    c = FindComponent(*scene_, *object, j["component"].get<std::string>(), &error);
    if (!c) {
      NotFound(error);
      return {};
    }
    // FindComponent goes by the type written in the file; this tests that type against what the
    // field can hold.
    if (!isA(c)) {
      Error("\"" + j["component"].get<std::string>() + "\" is not a " + typeName());
      return {};
    }
  } else {
    // With no type written, the first component on the object that passes isA is taken, so their
    // order decides when several fit.
    for (auto& comp : object->components()) {
      if (isA(comp.get())) {
        c = comp.get();
        break;
      }
    }
    if (!c) {
      NotFound("\"" + object->Path() + "\" has no " + typeName());
      return {};
    }
  }
  return c->handle();
}

void RuntimeValueContext::ThrowIfFailed() {
  if (!failed()) return;
  // Copied, not referenced, because ClearProblems empties the list before the message is built.
  // Clearing it leaves the context without old problems after the throw.
  ValueProblem p = problems().front();
  ClearProblems();
  throw SceneFault(p.path.empty() ? p.message : p.path + ": " + p.message);
}

}  // namespace sc
