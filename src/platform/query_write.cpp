/*
 * Carries out a `set` step on the live scene and returns an error text that is empty on success.
 * WriteQuery first asks CheckWritable, then sets the time scale directly or finds the target with
 * FindTarget and writes a built-in member or a registered field. Value errors gather in a
 * SceneValueContext, which Problems joins into one message.
 */
#include "platform/query_write.h"

#include <cmath>

#include "platform/query_read.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/value_context.h"

namespace sc {

namespace {

std::string Problems(const SceneValueContext& ctx) {
  std::string out;
  for (const ValueProblem& p : ctx.problems()) {
    out += (out.empty() ? "" : "; ") + (p.path.empty() ? p.message : p.path + ": " + p.message);
  }
  return out;
}

// Each value is loaded into a local and applied only if loading succeeded, so a bad value leaves
// the object as it was. The name must have passed CheckWritable, because any name not matched
// below is written as localScale.
std::string WriteObjectMember(Scene& scene, GameObject& o, const std::string& name,
                              const Json& value, const std::string& where) {
  SceneValueContext ctx(scene, where);
  Transform& t = o.transform();
  if (name == "active") {
    bool on = false;
    FieldTraits<bool>::Load(on, value, ctx);
    if (ctx.failed()) return Problems(ctx);
    o.SetActive(on);
  } else if (name == "rotation" || name == "localRotation") {
    Quat q;
    FieldTraits<Quat>::Load(q, value, ctx);
    if (ctx.failed()) return Problems(ctx);
    if (name == "rotation")
      t.SetRotation(q);
    else
      t.SetLocalRotation(q);
  } else {
    Vec3 v;
    FieldTraits<Vec3>::Load(v, value, ctx);
    if (ctx.failed()) return Problems(ctx);
    if (name == "position")
      t.SetPosition(v);
    else if (name == "localPosition")
      t.SetLocalPosition(v);
    else
      t.SetLocalScale(v);
  }
  return "";
}

}  // namespace

std::string WriteQuery(Scene& scene, const QueryPath& path, const Json& value,
                       const std::string& where) {
  if (std::string why = CheckWritable(path); !why.empty()) return why;
  if (path.kind == QueryPath::Kind::Time) {
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused too.
    if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 100)) {
      return where + ": expected a time scale from 0 to 100, found " + value.dump();
    }
    scene.time().timeScale = value.get<double>();
    return "";
  }
  QueryTarget target = FindTarget(scene, path);
  if (!target.object || (path.type && !target.component)) return target.error;
  const std::string& name = path.members[0].name;
  if (!target.component) return WriteObjectMember(scene, *target.object, name, value, where);
  Component& c = *target.component;
  SceneValueContext ctx(scene, where);
  if (name == "enabled") {
    bool on = false;
    FieldTraits<bool>::Load(on, value, ctx);
    if (ctx.failed()) return Problems(ctx);
    c.SetEnabled(on);
    return "";
  }
  const FieldInfo* f = c.type().FindField(name);
  if (!f || !f->isPublic || !f->write)
    return "\"" + name + "\" of " + c.type().name + " cannot be set";
  // The writer gets the component itself, so its problems can only be collected afterwards.
  f->write(&c, value, ctx);
  return Problems(ctx);
}

}  // namespace sc
