/*
 * Turns the registry into reference text: a short list of types, the description of one type, and
 * the whole Markdown page, plus two lists of what still lacks documentation. The views share the
 * helpers for kinds, defaults, records and set-up needs, so a change there shows in each view that
 * uses them. Default values are not stored anywhere: a component is created, its fields are read
 * with references answered as null, and the values pass through the trace's formatting. Groups,
 * types and fields keep the registry's order, so the same registry gives the same text.
 */
#include "run/reference.h"

// What is where:
//   KindText, ParamList     a field's or parameter's kind in a designer's words
//   Defaults                a fresh component's field values, as a scene would read them
//   WriteTypeList, DescribeType, ComponentsPage   the three views of the same data

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "platform/core/component.h"
#include "platform/files/registry.h"
#include "platform/files/scene_file_text.h"
#include "run/trace.h"

namespace sc {

namespace {

// An enumeration Mood with values Calm and Angry reads as "Mood (Calm, Angry)".
std::string EnumText(const EnumInfo& e) {
  std::string names;
  for (const auto& [n, v] : e.values) names += (names.empty() ? "" : ", ") + n;
  return e.name + " (" + names + ")";
}

// A kind as a designer reads it: enumerations and records by their registered names.
std::string KindText(const Registry& r, const std::string& kind, std::type_index type,
                     std::type_index element) {
  // For a list only the entry type is looked up; when it is neither an enumeration nor a record,
  // the registry's own words stand.
  if (element != typeid(void)) {
    if (const EnumInfo* e = r.FindEnum(element)) return "a list of names of " + EnumText(*e);
    if (const RecordInfo* rec = r.FindRecord(element)) return "a list of " + rec->name + " records";
    return kind;
  }
  if (const EnumInfo* e = r.FindEnum(type)) return "a name of " + EnumText(*e);
  if (const RecordInfo* rec = r.FindRecord(type)) return "a " + rec->name + " record";
  return kind;
}

std::string FieldKind(const Registry& r, const FieldInfo& f) {
  std::string kind = KindText(r, f.kind, f.valueType, f.elementType);
  // No target is found when the field refers to no registered component type, and the general
  // words then stay.
  const TypeInfo* target = r.FindType(f.refType);
  // Searched for anywhere in the words, not just at the start, so that a list of component
  // references gets its target named too.
  size_t at = kind.find("a component reference");
  // The phrase replaced is 21 characters long and must match the one searched for above. With a
  // target named Enemy it becomes "a reference to an Enemy"; the article goes by the first letter,
  // and only capital vowels count.
  if (target && at != std::string::npos)
    kind.replace(
        at, 21,
        std::string("a reference to ") +
            (std::string_view("AEIOU").find(target->name[0]) != std::string_view::npos ? "an "
                                                                                       : "a ") +
            target->name);
  return kind;
}

std::string ParamList(const Registry& r, const OpInfo& op) {
  std::string out;
  for (size_t i = 0; i < op.arity(); ++i) {
    // Names and types may be fewer than the parameters, and a missing name becomes arg0, arg1 and
    // so on. The kinds have no such fallback: paramKinds must have an entry for each parameter.
    std::string name = i < op.paramNames.size() ? op.paramNames[i] : "arg" + std::to_string(i);
    std::type_index t = i < op.paramTypes.size() ? op.paramTypes[i] : std::type_index(typeid(void));
    out += (i ? ", " : "") + name + ": " + KindText(r, op.paramKinds[i], t, typeid(void));
  }
  return op.name + "(" + out + ")";
}

// References read as null, since a fresh component points nowhere.
class FreshRead final : public ReadContext {
 public:
  explicit FreshRead(const Registry& r) : registry_(r) {}
  const Registry& registry() const override { return registry_; }
  Json PathOf(Handle, SlotTable::Kind) const override { return nullptr; }

 private:
  // Held by reference, so the registry must outlive this context; FreshTraceValues uses it only
  // within one call.
  const Registry& registry_;
};

// The shared source of Defaults and FreshDefaults. The component belongs to no scene and is
// destroyed on return, so the map holds values and no pointers into it.
std::map<std::string, TraceJson> FreshTraceValues(const Registry& r, const TypeInfo& t) {
  std::map<std::string, TraceJson> out;
  std::unique_ptr<Component> fresh = t.create();
  FreshRead ctx(r);
  for (const FieldInfo& f : t.fields) {
    // Computed fields have no stored type or no reader. They are left out of the map, which is why
    // callers test for a name before they look it up.
    if (f.valueType == typeid(void) || !f.read) continue;
    // Written out and parsed again to get from the registry's JSON type to the trace's, which
    // Normalize works on.
    TraceJson value = TraceJson::parse(f.read(fresh.get(), ctx).dump());
    Trace::Normalize(value);
    out[f.name] = std::move(value);
  }
  return out;
}

// Each field's value on a fresh component, as the trace would print it; computed values
// need a scene and have none.
std::map<std::string, std::string> Defaults(const Registry& r, const TypeInfo& t) {
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : FreshTraceValues(r, t)) out[name] = Trace::Text(value);
  return out;
}

// The records a type's fields hold, and theirs in turn, in the order first met.
std::vector<const RecordInfo*> RecordsOf(const Registry& r, const std::vector<FieldInfo>& fields) {
  std::vector<const RecordInfo*> out;
  // Points at field lists owned by the registry's entries, so nothing is copied; those lists must
  // not change during the walk.
  std::vector<const std::vector<FieldInfo>*> todo = {&fields};
  while (!todo.empty()) {
    const std::vector<FieldInfo>* list = todo.back();
    // The list found last is read first. If the fields hold records A and B, A holds C and B holds
    // D, the result is A, B, D, C.
    todo.pop_back();
    for (const FieldInfo& f : *list) {
      // A plain field names its record by value type, a list by element type, so both are tried.
      for (std::type_index t : {f.valueType, f.elementType}) {
        const RecordInfo* rec = r.FindRecord(t);
        // Besides dropping duplicates, this ends the walk when records hold each other in a
        // circle: a record already listed is not queued again.
        if (rec && std::find(out.begin(), out.end(), rec) == out.end()) {
          out.push_back(rec);
          todo.push_back(&rec->fields);
        }
      }
    }
  }
  return out;
}

// A bare | would end the table cell, so a|b is written as a\|b.
std::string Cell(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '|')
      out += "\\|";
    else
      out += c;
  }
  return out;
}

std::string SetBy(const PropertyInfo& p) {
  return p.write ? "yes" : "no (read-only)";
}

// A table of properties, as the page shows them.
void PropertyTable(const std::vector<PropertyInfo>& list, const char* head, std::ostream& out) {
  // Four columns, which each row below must fill in the same order.
  out << "| " << head << " | kind | a script sets it | meaning |\n|---|---|---|---|\n";
  for (const PropertyInfo& p : list)
    out << "| `" << p.pattern() << "` | " << Cell(p.kind.what()) << " | " << SetBy(p) << " | "
        << Cell(p.description) << " |\n";
  // The blank line ends the table, so that text written next does not become part of it.
  out << "\n";
}

// A writer alone is not enough: the field must also be public for a scene to set it. Without a
// writer the answer is "computed", whether the field is public or not.
std::string SetBy(const FieldInfo& f) {
  if (f.isPublic && f.write) return "yes";
  return f.write ? "no (private state)" : "no (computed)";
}

// Types by group, in the order they registered.
std::vector<std::pair<std::string, std::vector<const TypeInfo*>>> ByGroup(const Registry& r) {
  std::vector<std::pair<std::string, std::vector<const TypeInfo*>>> out;
  for (const TypeInfo* t : r.types()) {
    std::string g = t->group.empty() ? "other" : t->group;
    // A linear search over a vector keeps the groups in the order first met, where a map would
    // sort them by name.
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == g; });
    if (it == out.end()) {
      out.push_back({g, {}});
      // push_back can move the entries and leaves the old end iterator unusable, so the position
      // is taken afresh.
      it = out.end() - 1;
    }
    it->second.push_back(t);
  }
  return out;
}

// A set-up need as one line: "reference `_camera`: ...".
std::string NeedText(const SetupNeed& n) {
  // For a child, the text in n.what follows "#" as the child's number. The return after the switch
  // serves only a kind outside these four.
  switch (n.kind) {
    case SetupNeed::Kind::Reference:
      return "reference " + n.what + " set: " + n.why;
    case SetupNeed::Kind::Sibling:
      return "a " + n.what + " on the same object: " + n.why;
    case SetupNeed::Kind::Child:
      return "child #" + n.what + ": " + n.why;
    case SetupNeed::Kind::Tag:
      return "tag " + n.what + ": " + n.why;
  }
  return n.why;
}

// Meant for a type whose list of needs is empty: it tells apart a type declared to need nothing
// from one for which nothing was declared.
std::string NoNeeds(const TypeInfo& t) {
  return t.needsStated ? ": nothing beyond its defaults" : ": not stated yet";
}

// Markdown viewers commonly make a heading's link target from its lower-case text, so the index
// links must be lowered to reach the "###" headings. The cast is needed because tolower is
// undefined for negative char values.
std::string Anchor(const std::string& name) {
  std::string out;
  for (char c : name) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Goes through the trace's text and back, so the numbers are the ones a trace prints and not the
// raw field values. Text that is not valid JSON would throw here.
std::map<std::string, Json> FreshDefaults(const Registry& r, const TypeInfo& t) {
  std::map<std::string, Json> out;
  for (const auto& [name, value] : FreshTraceValues(r, t))
    out[name] = Json::parse(Trace::Text(value));
  return out;
}

void WriteTypeList(const Registry& registry, std::ostream& out) {
  for (const auto& [group, types] : ByGroup(registry)) {
    out << group << "\n";
    // The width is measured per group, so one long name does not widen the other groups. With a
    // longest name of 8 letters, a name of 5 gets 5 spaces: 3 to fill up and 2 between the
    // columns.
    size_t width = 0;
    for (const TypeInfo* t : types) width = std::max(width, t->name.size());
    for (const TypeInfo* t : types) {
      out << "  " << t->name << std::string(width - t->name.size() + 2, ' ') << t->description
          << "\n";
    }
  }
}

bool DescribeType(const Registry& registry, const std::string& name, std::ostream& out,
                  std::ostream& err) {
  const TypeInfo* t = registry.FindType(name);
  // Nothing has been written to `out` at this point, so a failed call leaves only the message in
  // `err`.
  if (!t) {
    std::vector<std::string> known;
    for (const TypeInfo* type : registry.types()) known.push_back(type->name);
    err << "sugarcorn describe: unknown component type \"" << name << "\""
        << DidYouMean(name, known) << " (sugarcorn types lists them all)\n";
    return false;
  }
  out << t->name << " (" << (t->group.empty() ? "other" : t->group) << "): " << t->description
      << "\n";
  std::map<std::string, std::string> defaults = Defaults(registry, *t);
  // Serves the type's own fields and those of its records. Records pass null for the defaults,
  // since only the component's own fields were read from the fresh one.
  auto fieldLines = [&](const std::vector<FieldInfo>& fields,
                        const std::map<std::string, std::string>* d) {
    for (const FieldInfo& f : fields) {
      out << "  " << f.name << ": " << FieldKind(registry, f);
      // A computed field has no entry, and its line then goes without a default.
      if (d && d->count(f.name)) out << ", default " << d->at(f.name);
      out << "; a scene sets it: " << SetBy(f) << "\n";
      if (!f.description.empty()) out << "      " << f.description << "\n";
    }
  };
  out << "\nFields" << (t->fields.empty() ? ": none\n" : "\n");
  fieldLines(t->fields, &defaults);
  for (const RecordInfo* rec : RecordsOf(registry, t->fields)) {
    out << "\nRecord " << rec->name << (rec->description.empty() ? "" : ": ") << rec->description
        << "\n";
    fieldLines(rec->fields, nullptr);
  }
  out << "\nProperties (read by scripts)\n";
  auto propertyLine = [&](const PropertyInfo& p, const char* note) {
    out << "  " << p.pattern() << ": " << p.kind.what() << "; a script sets it: " << SetBy(p)
        << note << "\n";
    if (!p.description.empty()) out << "      " << p.description << "\n";
  };
  for (const PropertyInfo& p : t->properties) propertyLine(p, "");
  // Listed after the type's own and marked, so a reader can tell what is particular to this type.
  for (const PropertyInfo& p : registry.builtinProperties()) propertyLine(p, "  (every component)");
  out << "\nOperations\n";
  auto opLines = [&](const OpInfo& op, const char* note) {
    out << "  " << ParamList(registry, op) << note << "\n";
    if (!op.description.empty()) out << "      " << op.description << "\n";
  };
  for (const OpInfo& op : t->ops) opLines(op, "");
  for (const OpInfo& op : registry.builtinOps()) opLines(op, "  (every component)");
  out << "\nSet-up needs" << (t->needs.empty() ? NoNeeds(*t) + "\n" : "\n");
  for (const SetupNeed& n : t->needs) out << "  " << NeedText(n) << "\n";
  return true;
}

// Returns the page as a string and writes no file, so a caller can save it or compare it with a
// saved copy.
std::string ComponentsPage(const Registry& registry) {
  std::ostringstream out;
  out << "# Components\n\n"
         "Every component type a scene may use, by folder: what it does, its fields (the kind "
         "a scene file gives, the value a fresh component has, and whether a scene may set "
         "it, and what it means), the engine properties scripts read (their kind, whether a "
         "script sets them, and what they mean), the fields of the records it holds, its "
         "operations with their parameters, and what its set-up needs (references that must be "
         "set, components beside it, children, tags). "
         "Scene files, scripts and traces are described in [scene-format.md](scene-format.md).\n\n"
         "This page is generated from the registry by `sugarcorn reference` (`./sugarcorn "
         "docs` writes it here); a test fails when it is out of step, so it is never edited "
         "by hand. `sugarcorn types` and `sugarcorn describe TYPE` show the same on the "
         "command line.\n\n"
         "Every component also takes `SetEnabled(enabled: a flag)`, and every object "
         "`SetActive(active: a flag)`.\n\n"
         "Scripts read an object's members as `Path.MEMBER` and a component's as "
         "`Path:Type.MEMBER`: its fields, its properties (below each type) and these, which "
         "every object and every component has.\n\n";
  // What all objects and components share is written once here, and the sections below list only
  // what each type adds.
  PropertyTable(registry.objectProperties(), "every object", out);
  PropertyTable(registry.builtinProperties(), "every component", out);
  // Grouped once and used for both the index and the sections, so the two have the same order and
  // each link has its heading.
  auto groups = ByGroup(registry);
  for (const auto& [group, types] : groups) {
    out << "- **" << group << "**: ";
    for (size_t i = 0; i < types.size(); ++i)
      out << (i ? ", " : "") << "[" << types[i]->name << "](#" << Anchor(types[i]->name) << ")";
    out << "\n";
  }
  for (const auto& [group, types] : groups) {
    out << "\n## " << group << "\n";
    for (const TypeInfo* t : types) {
      out << "\n### " << t->name << "\n\n" << t->description << "\n\n";
      std::map<std::string, std::string> defaults = Defaults(registry, *t);
      if (t->fields.empty()) {
        out << "No fields.\n\n";
      } else {
        out << "| field | kind | default | a scene sets it | meaning |\n|---|---|---|---|---|\n";
        for (const FieldInfo& f : t->fields) {
          // The count test comes first because operator[] would add an empty entry for a computed
          // field. The value is escaped even inside backticks, as a | splits a table cell there
          // too.
          std::string d = defaults.count(f.name) ? "`" + Cell(defaults[f.name]) + "`" : "";
          out << "| `" << f.name << "` | " << Cell(FieldKind(registry, f)) << " | " << d << " | "
              << SetBy(f) << " | " << Cell(f.description) << " |\n";
        }
        out << "\n";
      }
      // Without this test a type with no properties would show a table head and no rows.
      if (!t->properties.empty()) PropertyTable(t->properties, "property", out);
      // A record is written out again under each type that holds it, so a section can be read by
      // itself. Its table has no default column.
      for (const RecordInfo* rec : RecordsOf(registry, t->fields)) {
        out << "Record `" << rec->name << "`" << (rec->description.empty() ? "" : ": ")
            << rec->description
            << "\n\n| field | kind | a scene sets it | meaning |\n|---|---|---|---|\n";
        for (const FieldInfo& f : rec->fields)
          out << "| `" << f.name << "` | " << Cell(FieldKind(registry, f)) << " | " << SetBy(f)
              << " | " << Cell(f.description) << " |\n";
        out << "\n";
      }
      if (t->ops.empty()) {
        out << "Operations: none of its own.\n";
      } else {
        out << "Operations:\n\n";
        for (const OpInfo& op : t->ops) {
          out << "- `" << Cell(ParamList(registry, op)) << "`";
          if (!op.description.empty()) out << ": " << op.description;
          out << "\n";
        }
      }
      if (t->needs.empty()) {
        // NoNeeds begins with a colon, so the line reads "Set-up needs: nothing beyond its
        // defaults."
        out << "\nSet-up needs" << NoNeeds(*t) << ".\n";
      } else {
        out << "\nSet-up needs:\n\n";
        for (const SetupNeed& n : t->needs) out << "- " << NeedText(n) << "\n";
      }
    }
  }
  return out.str();
}

// An empty result means no gaps. It covers only descriptions of types and names of parameters, and
// MeaningGaps covers the rest, so a full check calls both.
std::vector<std::string> ReferenceGaps(const Registry& registry) {
  std::vector<std::string> gaps;
  for (const TypeInfo* t : registry.types()) {
    if (t->description.empty())
      gaps.push_back(t->name + " has no description (.Describe(\"...\") beside its registration)");
    for (const OpInfo& op : t->ops) {
      // Partly named counts as a gap too: with one name for two parameters the page would show
      // arg1 for the second. Operations without parameters have nothing to name.
      if (op.arity() > 0 && op.paramNames.size() != op.arity())
        gaps.push_back(t->name + "." + op.name +
                       " has unnamed parameters (.Params({...}) after its .Op)");
    }
  }
  return gaps;
}

// Goes on after a gap and gathers them all, so one run shows everything that is left to document.
// Missing type descriptions are not repeated here, as ReferenceGaps reports them.
std::vector<std::string> MeaningGaps(const Registry& registry) {
  std::vector<std::string> gaps;
  for (const TypeInfo* t : registry.types()) {
    // The group is added as it is registered, so a type without one shows empty brackets here and
    // not "other".
    std::string where = t->name + " (" + t->group + ")";
    for (const FieldInfo& f : t->fields) {
      if (f.description.empty()) gaps.push_back(where + ": field " + f.name + " has no .Doc");
    }
    for (const PropertyInfo& p : t->properties) {
      if (p.description.empty()) gaps.push_back(where + ": property " + p.name + " has no .Doc");
    }
    for (const OpInfo& op : t->ops) {
      if (op.description.empty()) gaps.push_back(where + ": operation " + op.name + " has no .Doc");
    }
    // Tests the statement and not the list, so a type declared to need nothing passes with an
    // empty list.
    if (!t->needsStated)
      gaps.push_back(where + ": states no set-up needs (.Needs...(...) or .NeedsNothing())");
  }
  // Records are taken from the registry and not through the types' fields, so one held by several
  // types is not reported once for each.
  for (const RecordInfo* rec : registry.records()) {
    if (rec->description.empty()) gaps.push_back("record " + rec->name + " has no description");
    for (const FieldInfo& f : rec->fields) {
      if (f.description.empty())
        gaps.push_back("record " + rec->name + ": field " + f.name + " has no .Doc");
    }
  }
  for (const EnumInfo* e : registry.enums()) {
    if (e->description.empty()) gaps.push_back("enumeration " + e->name + " has no description");
  }
  // Built-in operations and properties belong to no single type, so they are checked once, outside
  // the loop over types.
  for (const OpInfo& op : registry.builtinOps()) {
    if (op.description.empty()) gaps.push_back("built-in " + op.name + " has no description");
  }
  for (const PropertyInfo& p : registry.builtinProperties()) {
    if (p.description.empty())
      gaps.push_back("property " + p.name + " of every component has no .Doc");
  }
  for (const PropertyInfo& p : registry.objectProperties()) {
    if (p.description.empty())
      gaps.push_back("property " + p.name + " of every object has no .Doc");
  }
  return gaps;
}

}  // namespace sc
