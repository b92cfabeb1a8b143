/*
 * Builds the JSON Schemas that let an editor check and explain scene and script files, and prints
 * the one asked for. The scene schema comes from the registry: FieldSchema turns one field into a
 * schema, records and component types gather these into named definitions, and objects reach them
 * by $ref. The script schema takes its keys from the script reader's lists and adds types, bounds
 * and texts here. A field kind or script key with no entry here ends in BrokenInvariant, so a new
 * one must be added here as well.
 */
#include "schema.h"

// What is where:
//   ValueSchema          a field's or record field's kind as a schema (from the registry)
//   ComponentSchema      one type: "type", "enabled", a "note" and its public fields, nothing else
//   SceneSchema          settings, materials, templates, objects
//   ScriptSchema         top-level keys, steps (one kind each, with its own keys), comparisons
// Every property carries a description: an editor shows it as the designer types.

#include <map>
#include <ostream>
#include <string_view>

#include "platform/core/input.h"
#include "platform/core/invariant.h"
#include "platform/files/registry.h"
#include "run/reference.h"
#include "run/script.h"

namespace sc {

namespace {

using OJson = nlohmann::ordered_json;

OJson Described(OJson schema, const std::string& text) {
  schema["description"] = text;
  return schema;
}

// Both limits are allowed: Numbers(3, 4, ...) takes [1, 0, 0] and [1, 0, 0, 1]. In these braces
// nlohmann makes an object when each item is a pair starting with a string, and an array
// otherwise, so a stray pair of braces can change the schema without a compile error.
OJson Numbers(size_t least, size_t most, const std::string& text) {
  OJson s = {
      {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", least}, {"maxItems", most}};
  return Described(std::move(s), text);
}

// def must be spelt as a key in $defs of the same schema, or the reference leads nowhere. The
// prefixes record. and type. keep registry names apart from fixed ones such as material and
// object.
OJson DefRef(const std::string& def) {
  return {{"$ref", "#/$defs/" + def}};
}

OJson EnumSchema(const EnumInfo& e) {
  OJson names = OJson::array();
  for (const auto& [n, v] : e.values) names.push_back(n);
  return {{"enum", names}};
}

// A value of one kind; null when the kind is one this file does not know (a test lists them).
OJson KindSchema(const Registry& r, const std::string& kind, std::type_index type) {
  // The C++ type decides first: a registered enum or record gets its own schema whatever its kind
  // text says. The text is matched after that, first whole, then by its opening words.
  if (const EnumInfo* e = r.FindEnum(type)) return EnumSchema(*e);
  if (const RecordInfo* rec = r.FindRecord(type)) return DefRef("record." + rec->name);
  // These must equal the registry's kind texts letter for letter. "any value" gives an empty
  // object, which accepts everything and is not null, so callers do not take it for an unknown
  // kind.
  static const std::map<std::string_view, OJson> kPlain = {
      {"a flag (true or false)", {{"type", "boolean"}}},
      {"an integer", {{"type", "integer"}}},
      {"a number", {{"type", "number"}}},
      {"a text", {{"type", "string"}}},
      {"any value", OJson::object()},
      {"an object of flags {\"name\": true}",
       {{"type", "object"}, {"additionalProperties", {{"type", "boolean"}}}}},
  };
  if (auto it = kPlain.find(kind); it != kPlain.end()) return it->second;
  if (kind == "a vector [x, y]") return Numbers(2, 2, "[x, y]");
  if (kind == "a vector [x, y, z]") return Numbers(3, 3, "[x, y, z]");
  if (kind == "a vector [x, y, z, w]") return Numbers(4, 4, "[x, y, z, w]");
  // From here the opening words are enough, so a kind text may go on with more detail. The vectors
  // above need the exact text, since it tells their length.
  if (kind.rfind("a colour", 0) == 0)
    return Numbers(3, 4, "[r, g, b, a], each 0 to 1; alpha may be left out");
  if (kind.rfind("a rotation", 0) == 0)
    return Numbers(3, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  if (kind.rfind("a material", 0) == 0) return DefRef("material");
  if (kind.rfind("a reference", 0) == 0 || kind.rfind("a component reference", 0) == 0)
    return DefRef("reference");
  if (kind.rfind("an event list", 0) == 0) return DefRef("eventList");
  return nullptr;
}

OJson FieldSchema(const Registry& r, const FieldInfo& f) {
  OJson s;
  // void marks a field that is no list. For a list the first ten characters are cut, so "a list of
  // a number" gives "a number" for the items; a kind without that opening is used as it stands.
  if (f.elementType != typeid(void)) {
    std::string element = f.kind.rfind("a list of ", 0) == 0 ? f.kind.substr(10) : f.kind;
    OJson item = KindSchema(r, element, f.elementType);
    if (item.is_null()) BrokenInvariant("schema: a list field of an unknown kind: " + f.kind);
    s = {{"type", "array"}, {"items", item}};
  } else {
    s = KindSchema(r, f.kind, f.valueType);
    if (s.is_null())
      BrokenInvariant("schema: a field of an unknown kind: " + f.name + ", " + f.kind);
  }
  // A field without its sentence has none here, so the schema test names it.
  if (!f.description.empty()) s["description"] = f.description;
  return s;
}

bool SceneSets(const FieldInfo& f) {
  return f.isPublic && f.write != nullptr;
}

// Components pass their defaults; records pass null and get none. Properties keep the order of
// `fields`, as OJson keeps insertion order.
OJson FieldsObject(const Registry& r, const std::vector<FieldInfo>& fields,
                   const std::map<std::string, nlohmann::json>* defaults) {
  OJson props = OJson::object();
  for (const FieldInfo& f : fields) {
    if (!SceneSets(f)) continue;  // private state and computed values are refused by the loader
    OJson s = FieldSchema(r, f);
    if (defaults && defaults->count(f.name))
      s["default"] = OJson::parse(defaults->at(f.name).dump());
    props[f.name] = std::move(s);
  }
  return props;
}

// The built-in keys come first, then the type's own fields; a field with the same name as one of
// them would replace it. additionalProperties is false, so an editor flags a misspelt field.
OJson ComponentSchema(const Registry& r, const TypeInfo& t) {
  OJson props = {
      {"type", {{"const", t.name}, {"description", t.description}}},
      {"enabled",
       {{"type", "boolean"},
        {"default", true},
        {"description", "Whether the component starts switched on."}}},
      {"note", {{"type", "string"}, {"description", "A comment for the designers; ignored."}}},
  };
  std::map<std::string, nlohmann::json> defaults = FreshDefaults(r, t);
  OJson fields = FieldsObject(r, t.fields, &defaults);
  for (auto& [name, s] : fields.items()) props[name] = s;
  return {{"type", "object"},
          {"description", t.description},
          {"properties", props},
          {"required", {"type"}},
          {"additionalProperties", false}};
}

// The definitions that fields reach by $ref. Referring by name also lets a record hold its own
// kind in a list without endless nesting here.
OJson SharedDefs(const Registry& r) {
  OJson defs = OJson::object();
  // Null, or an object in which the inner anyOf asks for ref or template. {"component": "Button"}
  // alone fails, as it names no object to look on, while {"ref": "Farm", "component": "Button"}
  // passes.
  defs["reference"] = {
      {"description",
       "An object by path ({\"ref\": \"Farm/Field1/Crop[2]\"}), a component on it (with "
       "\"component\": TYPE), a template ({\"template\": NAME}), or null for none."},
      {"anyOf",
       {{{"type", "null"}},
        {{"type", "object"},
         {"properties",
          {{"ref",
            {{"type", "string"},
             {"description", "The path of the object, from a root; ./ inside a template."}}},
           {"template", {{"type", "string"}, {"description", "The name of a template."}}},
           {"component",
            {{"type", "string"},
             {"description",
              "The component type on that object, or Type[k] for the k-th of it."}}}}},
         {"additionalProperties", false},
         {"anyOf", {{{"required", {"ref"}}}, {{"required", {"template"}}}}}}}}};
  // Any string passes as the name: the schema does not look it up in the file's materials block.
  defs["material"] = {
      {"description", "A material of the scene's materials block, or null."},
      {"anyOf",
       {{{"type", "null"}},
        {{"type", "object"},
         {"properties",
          {{"material", {{"type", "string"}, {"description", "The material's name."}}}}},
         {"required", {"material"}},
         {"additionalProperties", false}}}}};
  // target and call must be present. arg has no type, so any JSON value passes: what fits depends
  // on the operation called.
  defs["eventList"] = {
      {"description", "Calls made in order when the event is raised."},
      {"type", "array"},
      {"items",
       {{"type", "object"},
        {"properties",
         {{"target",
           {{"$ref", "#/$defs/reference"}, {"description", "The object or component to call."}}},
          {"call",
           {{"type", "string"},
            {"description",
             "The operation: one of the target component's, SetEnabled, or SetActive on an "
             "object."}}},
          {"arg", {{"description", "The operation's one argument, if it takes one."}}}}},
        {"required", {"target", "call"}},
        {"additionalProperties", false}}}};
  // The key must match the DefRef that KindSchema makes from the record's name. Nothing is
  // required, so a record in a file may give just some of its fields.
  for (const RecordInfo* rec : r.records()) {
    defs["record." + rec->name] = {{"type", "object"},
                                   {"description", rec->description},
                                   {"properties", FieldsObject(r, rec->fields, nullptr)},
                                   {"additionalProperties", false}};
  }
  return defs;
}

// A default here is a hint for the editor and sets nothing. Bounds include both ends, so
// fixedTimestep takes 0.0001 and 1. These numbers are typed by hand and do not follow a change
// made where settings are read.
OJson SettingsSchema() {
  auto number = [](double least, double most, double dflt, const char* text) {
    return OJson{{"type", "number"},
                 {"minimum", least},
                 {"maximum", most},
                 {"default", dflt},
                 {"description", text}};
  };
  OJson props = {
      {"fixedTimestep", number(0.0001, 1, 0.02, "Seconds between physics steps.")},
      {"gravity",
       Numbers(3, 3, "Gravity [x, y, z] in units per second squared; default [0, -9.81, 0].")},
      {"seed",
       {{"type", "integer"},
        {"minimum", 0},
        {"default", 1},
        {"description", "The random source's seed."}}},
      {"socialSdkInitDelay",
       number(0, 1e9, 0.5, "Game seconds from the social SDK's start request to ready.")},
      {"isEditor",
       {{"type", "boolean"}, {"default", false}, {"description", "The analytics editor flag."}}},
      {"timeScale", number(0, 100, 1, "Game seconds per real second.")},
  };
  return {{"type", "object"},
          {"description", "How the scene's clock, physics and random source run."},
          {"properties", props},
          {"additionalProperties", false}};
}

// group is an object with free names whose values share one schema, used on two levels: material
// names outside, property names inside. {"Soil": {"floats": {"_Fill": 0}}} passes, but {"Soil":
// {"_Fill": 0}} fails, because a material takes just the four groups.
OJson MaterialsSchema() {
  auto group = [](OJson value, const char* text) {
    return OJson{{"type", "object"}, {"additionalProperties", value}, {"description", text}};
  };
  OJson texture = {{"type", "object"},
                   {"properties", {{"offset", Numbers(2, 2, "The texture's offset [x, y].")}}},
                   {"additionalProperties", false}};
  OJson material = {
      {"type", "object"},
      {"description", "A material's properties by group; renderers name it in \"materials\"."},
      {"properties",
       {{"floats", group({{"type", "number"}}, "Number properties by name (\"_Fill\": 0).")},
        {"colors", group(Numbers(3, 4, "[r, g, b, a]"),
                         "Colour properties by name; the main colour is _Color.")},
        {"vectors", group(Numbers(4, 4, "[x, y, z, w]"), "Vector properties by name.")},
        {"textures", group(texture, "Textures by name, each with its offset.")}}},
      {"additionalProperties", false}};
  return group(material, "The scene's materials by name.");
}

// children points back to the definition this result is stored as, so one definition covers a tree
// of any depth. Storing it in $defs under another name than object would break that.
OJson ObjectSchema() {
  OJson props = {
      {"name",
       {{"type", "string"},
        {"minLength", 1},
        {"description", "The object's name, as paths reach it; no /, not . or .."}}},
      {"active",
       {{"type", "boolean"},
        {"default", true},
        {"description", "Whether the object starts active."}}},
      {"tag",
       {{"type", "string"},
        {"default", "Untagged"},
        {"description", "A tag the game tests for, such as Player."}}},
      {"position", Numbers(3, 3, "Position [x, y, z] relative to the parent, in world units.")},
      {"rotation", Numbers(3, 4,
                           "Rotation relative to the parent: Euler degrees [x, y, z] or a "
                           "quaternion [x, y, z, w].")},
      {"scale", Numbers(3, 3, "Scale [x, y, z] relative to the parent.")},
      {"components",
       {{"type", "array"},
        {"items", DefRef("component")},
        {"description", "The object's components, in order."}}},
      {"children",
       {{"type", "array"},
        {"items", DefRef("object")},
        {"description", "The objects below this one."}}},
      {"note", {{"type", "string"}, {"description", "A comment for the designers; ignored."}}},
  };
  return {{"type", "object"},
          {"description", "An object: its name, place, components and children."},
          {"properties", props},
          {"required", {"name"}},
          {"additionalProperties", false}};
}

// Both file kinds refuse unknown top-level keys, so $schema has to be listed for a file that names
// its schema to pass.
OJson SchemaKey() {
  return {{"type", "string"},
          {"description", "The schema an editor checks this file against; the game ignores it."}};
}

}  // namespace

OJson SceneSchema(const Registry& registry) {
  OJson defs = SharedDefs(registry);
  OJson names = OJson::array();
  // One if/then pair per type: a component is held against the definition of the type it names, so
  // an editor reports that type's errors and not, as with a oneOf, those of all the types.
  OJson branches = OJson::array();
  for (const TypeInfo* t : registry.types()) {
    names.push_back(t->name);
    defs["type." + t->name] = ComponentSchema(registry, *t);
    branches.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}}},
                        {"then", DefRef("type." + t->name)}});
  }
  // additionalProperties must not be false here: it sees just the properties beside it, not those
  // inside allOf, and would refuse each field the branches allow. The branches refuse unknown keys
  // themselves, and the enum catches a type name that no branch handles.
  defs["component"] = {
      {"type", "object"},
      {"description", "A component: \"type\" names it, every other key sets a field."},
      {"properties", {{"type", {{"enum", names}, {"description", "The component type."}}}}},
      {"required", {"type"}},
      {"allOf", branches}};
  defs["object"] = ObjectSchema();
  OJson props = {
      {"$schema", SchemaKey()},
      {"include",
       {{"type", "array"},
        {"items", {{"type", "string"}, {"minLength", 1}}},
        {"description",
         "Files of templates and materials this scene shares, relative to this file."}}},
      {"settings", SettingsSchema()},
      {"materials", MaterialsSchema()},
      {"templates",
       {{"type", "array"},
        {"items", DefRef("object")},
        {"description", "Objects the game copies; never live themselves."}}},
      {"objects",
       {{"type", "array"},
        {"items", DefRef("object")},
        {"description", "The scene's root objects."}}},
  };
  return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
          {"title", "sugarcorn scene"},
          {"description",
           "A scene file: settings, materials, templates and objects (docs/scene-format.md)."},
          {"type", "object"},
          {"properties", props},
          {"additionalProperties", false},
          {"$defs", defs}};
}

namespace {

// What each script key means; the keys themselves come from the script reader's own lists.
const std::map<std::string, std::string>& KeyTexts() {
  // Built at the first call, then shared. Bounds and defaults in these texts are typed by hand: a
  // change to kMinFrameTime or to a step's default tolerance does not reach them.
  static const std::map<std::string, std::string> kTexts = {
      {"dt", "Seconds a frame takes, 0.0001 to 1 (default 1/60; --dt wins)."},
      {"duration", "Seconds the run lasts (default 10; --seconds wins)."},
      {"store", "Integers written to the settings store before the scene loads."},
      {"steps", "The steps, in file order."},
      {"note", "A comment."},
      {"at", "Run once, at this time in seconds."},
      {"every", "Run every so many seconds, from \"from\" to \"to\"."},
      {"from", "With every: the first time (default 0)."},
      {"to", "With every: the last time (default the end of the run)."},
      {"after", "\"quit\": run after the run ends."},
      {"press", "A key that is down for one frame."},
      {"hold", "A key held for \"for\" seconds."},
      {"for", "How many seconds the hold or joystick lasts."},
      {"joystick", "The on-screen joystick's direction [x, y], each -1 to 1, for \"for\" seconds."},
      {"call", "Runs an operation: Path:Type.Operation, or Path.SetActive on an object."},
      {"arg", "The operation's one argument."},
      {"args", "The operation's arguments, for one of several."},
      {"set", "Writes a field or a built-in member: Path.member or Path:Type.field."},
      {"value", "The value set writes, as a scene file writes it."},
      {"click", "Raises a Button's onClick (Path or Path:Button)."},
      {"destroy", "Removes an object, or one component (Path:Type), at the end of the frame."},
      {"loadScene",
       "Loads another scene file (relative to the script's folder) in place of this one."},
      {"query", "Writes the value the path reads to the trace."},
      {"watch", "Writes the value now and a line each time it changes, to the end of the run."},
      {"expect", "Checks the value the path reads, with one comparison."},
      {"equals", "Passes when the value is this (numbers within 1e-6)."},
      {"notEquals", "Passes when the value is not this."},
      {"near",
       "Passes when the number, or each number of a vector, is within tolerance; rotations by "
       "angle."},
      {"tolerance", "With near: how far off passes (default 1e-4; degrees for rotations)."},
      {"atLeast", "Passes when the number is at least this."},
      {"atMost", "Passes when the number is at most this."},
      {"expectTrace", "A pattern: counts the trace lines that hold every key and value of it."},
      {"count", "With expectTrace: how many lines must match (default 1)."},
      {"quit", "true: ends the run after the steps due now."},
  };
  return kTexts;
}

// Stops rather than leave a gap: a key added to the reader's lists without a text here shows as
// soon as the script schema is built.
std::string KeyText(const std::string& key) {
  auto it = KeyTexts().find(key);
  if (it == KeyTexts().end()) BrokenInvariant("schema: script key without a description: " + key);
  return it->second;
}

// Starts from an empty schema, which accepts any value, and narrows it for keys with a fixed form.
// equals, value and arg match no test and stay open, since what they may hold depends on the path
// or operation.
OJson StepKeySchema(const std::string& key) {
  OJson time = {{"type", "number"}, {"minimum", 0}, {"maximum", kMaxDuration}};
  OJson keyName = OJson::array();
  // Relies on Key's values running from 0 without gaps up to Count, which is itself no key.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    keyName.push_back(KeyName(static_cast<Key>(k)));
  OJson s = OJson::object();
  if (key == "at" || key == "from" || key == "to") s = time;
  // exclusiveMinimum refuses 0, which at, from and to allow: a step may run at time 0, but not
  // repeat every 0 seconds.
  if (key == "every" || key == "for")
    s = {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", kMaxDuration}};
  if (key == "after") s = {{"const", "quit"}};
  if (key == "press" || key == "hold") s = {{"enum", keyName}};
  if (key == "joystick")
    s = {{"type", "array"},
         {"items", {{"type", "number"}, {"minimum", -1}, {"maximum", 1}}},
         {"minItems", 2},
         {"maxItems", 2}};
  if (key == "call" || key == "set" || key == "click" || key == "destroy" || key == "query" ||
      key == "watch" || key == "expect")
    s = {{"type", "string"}, {"minLength", 1}};
  if (key == "loadScene") s = {{"type", "string"}, {"minLength", 1}};
  if (key == "args") s = {{"type", "array"}};
  if (key == "near")
    s = {{"anyOf", {{{"type", "number"}}, {{"type", "array"}, {"items", {{"type", "number"}}}}}}};
  if (key == "tolerance") s = {{"type", "number"}, {"minimum", 0}};
  if (key == "atLeast" || key == "atMost") s = {{"type", "number"}};
  if (key == "expectTrace") s = {{"type", "object"}};
  if (key == "count") s = {{"type", "integer"}, {"minimum", 0}};
  if (key == "quit") s = {{"const", true}};
  // Must come after the tests, because each of them replaces s whole.
  s["description"] = KeyText(key);
  return s;
}

// A step passes when exactly one timing and exactly one kind fit: two oneOf lists joined by allOf.
// One with both at and every fits two timings and fails.
OJson StepSchema() {
  std::vector<std::string> time = StepTimeKeys();
  OJson props = OJson::object();
  for (const std::string& k : time) props[k] = StepKeySchema(k);
  OJson kinds = OJson::array();
  for (const std::vector<std::string>& keys : StepKindKeys()) {
    OJson allowed = OJson::array();
    // The time keys belong in each kind's list, or propertyNames would refuse the at in {"at": 1,
    // "quit": true}.
    for (const std::string& k : time) allowed.push_back(k);
    for (const std::string& k : keys) {
      allowed.push_back(k);
      // Kinds may share a key; the first one adds it for all, which works because StepKeySchema
      // looks at the key alone.
      if (!props.contains(k)) props[k] = StepKeySchema(k);
    }
    // A kind needs its name, the first key of its list, and allows no key outside the list. Given
    // press and an unknown key, the press branch refuses the key and the other branches miss their
    // own names, so nothing fits. An empty list would leave front() without an element.
    kinds.push_back({{"required", {keys.front()}}, {"propertyNames", {{"enum", allowed}}}});
  }
  OJson timing = {{{"required", {"at"}}}, {{"required", {"every"}}}, {{"required", {"after"}}}};
  return {{"type", "object"},
          {"description", "One step: a time (at, every or after) and one thing to do."},
          {"properties", props},
          {"allOf", {{{"oneOf", timing}}, {{"oneOf", kinds}}}}};
}

}  // namespace

// The registry is not used: paths stay plain strings in the schema, and the type and member names
// in them are checked when the script is parsed.
OJson ScriptSchema(const Registry&) {
  OJson props = OJson::object();
  props["$schema"] = SchemaKey();
  for (const std::string& k : ScriptKeys()) {
    OJson s = OJson::object();
    if (k == "dt") s = {{"type", "number"}, {"minimum", kMinFrameTime}, {"maximum", kMaxFrameTime}};
    if (k == "duration") s = {{"type", "number"}, {"minimum", 0}, {"maximum", kMaxDuration}};
    if (k == "store") s = {{"type", "object"}, {"additionalProperties", {{"type", "integer"}}}};
    if (k == "steps") s = {{"type", "array"}, {"items", DefRef("step")}};
    s["description"] = KeyText(k);
    props[k] = s;
  }
  // Keys that fit patternProperties are exempt from additionalProperties: note2 and _todo pass
  // with any value, while a misspelt duraton is refused.
  return {
      {"$schema", "https://json-schema.org/draft/2020-12/schema"},
      {"title", "sugarcorn script"},
      {"description",
       "A script: inputs, calls and expectations at set times (docs/scene-format.md, Scripts)."},
      {"type", "object"},
      {"properties", props},
      {"patternProperties", {{"^(_|note)", {{"description", "A comment."}}}}},
      {"additionalProperties", false},
      {"$defs", {{"step", StepSchema()}}}};
}

// Returns 0 after printing, or 2 with a message on err and nothing on out, so a wrong kind leaves
// redirected output empty. The match is exact: Scene is refused.
int PrintSchema(const Registry& registry, const std::string& which, std::ostream& out,
                std::ostream& err) {
  if (which == "scene") {
    out << SceneSchema(registry).dump(2) << "\n";
    return 0;
  }
  if (which == "script") {
    out << ScriptSchema(registry).dump(2) << "\n";
    return 0;
  }
  err << "sugarcorn schema: unknown file kind \"" << which << "\" (scene or script)\n";
  return 2;
}

}  // namespace sc
