/*
 * Writes one JSON value to the place a path names, returning an empty text on success or the
 * reason it failed. WriteQuery asks CheckWritable first, sets the time scale itself, and otherwise
 * finds the target as a read does and hands the value to a property's or field's writer. Writers
 * record problems in the context, and Problems joins them into the result.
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

}  // namespace

std::string WriteQuery(Scene& scene, const QueryPath& path, const Json& value,
                       const std::string& where) {
  if (std::string why = CheckWritable(path); !why.empty()) return why;
  if (path.kind == QueryPath::Kind::Time) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 100)) {
      return where + ": expected a time scale from 0 to 100, found " + value.dump();
    }
    scene.time().timeScale = value.get<double>();
    return "";
  }
  QueryTarget target = FindTarget(scene, path);
  if (!target.object || (path.type && !target.component)) return target.error;
  const std::string& name = path.members[0].name;
  SceneValueContext ctx(scene, where);
  if (const PropertyInfo* p = PropertyOf(path)) {
    // CheckWritable saw that it has a writer, and its key if it takes one.
    void* owner =
        target.component ? static_cast<void*>(target.component) : static_cast<void*>(target.object);
    p->write(owner, path.members.size() > 1 ? path.members[1].name : "", value, ctx);
    return Problems(ctx);
  }
  // Getting here without a property relies on the path naming a component, as only components have
  // fields to look up.
  Component& c = *target.component;
  const FieldInfo* f = c.type().FindField(name);
  if (!f || !f->isPublic || !f->write)
    return "\"" + name + "\" of " + c.type().name + " cannot be set";
  f->write(&c, value, ctx);
  return Problems(ctx);
}

}  // namespace sc
