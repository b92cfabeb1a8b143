/*
 * Follows `include` lists depth first from a scene file and reports what is wrong with them on the
 * way. One walk serves both entry points: with a scene it also creates the materials and templates
 * found, without one it only gathers file names. Control circles between three methods: the list
 * is split into entries, an entry is checked and its file read, and that file's own list is walked
 * before its contents are taken. The walk must be started at the scene file first, because the
 * cycle check and the byte total begin there.
 */
#include "platform/files/scene_includes.h"

#include <filesystem>
#include <map>
#include <optional>

#include "platform/core/scene.h"
#include "platform/files/scene_loader.h"

namespace sc {

namespace {

namespace fs = std::filesystem;

// The keys an included file may hold: what a level takes from it, and what it takes in turn.
constexpr std::initializer_list<const char*> kIncludedKeys = {"include", "materials", "templates"};

// The included file's name as problems show it: beside the file that names it, tidied.
std::string Beside(const std::string& includer, const std::string& name) {
  // Beside "levels/one.json", the name "../prefabs/player.json" gives "prefabs/player.json". The
  // tidying works on the text alone, and the result is what the walk compares to tell whether two
  // entries name the same file.
  return (fs::path(includer).parent_path() / name).lexically_normal().generic_string();
}

// With a.json and b.json on the chain and a.json as `last`, this gives "a.json → b.json → a.json".
std::string Chain(const std::vector<std::string>& chain, const std::string& last) {
  std::string out;
  for (const std::string& f : chain) out += f + " → ";
  return out + last;
}

class IncludeWalk {
 public:
  // Without a scene the walk only finds the files.
  IncludeWalk(Scene* scene, std::vector<FileProblem>& problems)
      : scene_(scene), problems_(problems) {}

  // The scene file's own bytes count towards the limit too (zero for a scene not on disk).
  void StartAt(const std::string& file) {
    // The error_code overloads keep a file system failure from throwing. file_size answers a
    // failure with the largest value its type holds, so the count is put back to zero instead of
    // spoiling the running total.
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) bytes_ = static_cast<size_t>(fs::file_size(file, ec));
    if (ec) bytes_ = 0;
    // Tidied the same way as Beside does it, or an include that leads back to the scene would not
    // compare equal to this first link.
    chain_.push_back(fs::path(file).lexically_normal().generic_string());
  }

  // Serves the scene and, through Entry and Load, each included file in turn. `file` must be the
  // name of the file `doc` came from, since entries are resolved beside it.
  void Includes(const Json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("include")) return;
    const Json& list = doc["include"];
    if (!list.is_array()) {
      problems_.push_back({file, "include",
                           "expected a list of file names [\"prefabs/player.json\", ...], found " +
                               FoundText(list)});
      return;
    }
    // A refused entry does not end the loop, so one pass reports the bad entries together and
    // still loads the good ones.
    for (size_t i = 0; i < list.size(); ++i) Entry(list[i], file, JsonPathIndex("include", i));
  }

  // Templates and materials `doc` defines that an included file already gave.
  void Clashes(const Json& doc, const std::string& file) {
    // Compares only with names kept by Remember, so it has to run before the same file is
    // remembered; otherwise its own names would clash with themselves.
    if (!doc.is_object()) return;
    if (doc.contains("templates") && doc["templates"].is_array()) {
      const Json& list = doc["templates"];
      for (size_t i = 0; i < list.size(); ++i) {
        // Entries without a usable name are passed over here; MakeObject reports them when the
        // templates are loaded.
        if (!list[i].is_object() || !list[i].contains("name") || !list[i]["name"].is_string())
          continue;
        Clash(templates_, list[i]["name"].get<std::string>(), "template", file,
              JsonPathKey(JsonPathIndex("templates", i), "name"));
      }
    }
    if (doc.contains("materials") && doc["materials"].is_object()) {
      for (auto it = doc["materials"].begin(); it != doc["materials"].end(); ++it)
        Clash(materials_, it.key(), "material", file, JsonPathKey("materials", it.key()));
    }
  }

  const std::vector<std::string>& loaded() const { return loaded_; }

 private:
  void Entry(const Json& name, const std::string& includer, const std::string& where) {
    // Puts the problem at the entry in the including file. It returns nothing, so `return
    // refuse(...)` reports and leaves Entry in one step.
    auto refuse = [&](const std::string& why) { problems_.push_back({includer, where, why}); };
    if (!name.is_string() || name.get_ref<const std::string&>().empty())
      return refuse("expected a file name relative to this file, found " + FoundText(name));
    const std::string& given = name.get_ref<const std::string&>();
    // On Windows "C:prefab.json" has a drive but is not absolute, so the root name is tested as
    // well.
    if (fs::path(given).is_absolute() || fs::path(given).has_root_name())
      return refuse(
          "an included file is named relative to the file that includes it, not by "
          "an absolute path: \"" +
          given + "\"");
    std::string file = Beside(includer, given);
    // This check has to come before the one on `loaded_`. An included file is recorded there
    // before it is read, so a cycle would otherwise pass for a file shared by two others and go
    // unreported.
    for (const std::string& on : chain_) {
      if (on == file)
        return refuse("a file may not include itself, directly or through others: " +
                      Chain(chain_, file));
    }
    for (const std::string& done : loaded_) {
      if (done == file) return;  // shared by two files: it loads once
    }
    // Repeated names have already returned above, so only distinct files count: with 64 recorded,
    // a 65th is refused.
    if (loaded_.size() == kMaxIncludedFiles)
      return refuse("a scene includes at most " + std::to_string(kMaxIncludedFiles) +
                    " files, counting what they include; \"" + file + "\" would be one more");
    loaded_.push_back(file);
    Load(file, includer, where);
  }

  void Load(const std::string& file, const std::string& includer, const std::string& where) {
    // A scene file is anyone's text: it must not make the loader wait on a pipe or a device.
    std::error_code ec;
    // A missing file or a folder passes this test and goes on to ReadSceneFile; only something
    // that exists and is neither a file nor a folder stops here, before it is opened.
    fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
      problems_.push_back(
          {includer, where, "the included file \"" + file + "\" is not a plain file"});
      return;
    }
    std::vector<FileProblem> read;
    std::string text;
    // Problems go to a list of their own first, so that those about the whole file can be moved to
    // the entry that names it.
    std::optional<Json> doc = ReadSceneFile(file, read, &text);
    for (FileProblem& p : read) {
      // What is wrong with the file as a whole is said where it is named.
      if (p.where.empty() && p.line == 0)
        problems_.push_back({includer, where, "the included file \"" + file + "\" " + p.message});
      else
        problems_.push_back(std::move(p));
    }
    if (!doc) return;
    // The total is not lowered again after a refusal, so once it is over the limit, later files
    // with any text are refused too.
    bytes_ += text.size();
    if (bytes_ > kSceneLimits.maxBytes) {
      problems_.push_back({includer, where,
                           "with \"" + file + "\" the scene's files hold " +
                               std::to_string(bytes_) + " bytes together, more than the " +
                               std::to_string(kSceneLimits.maxBytes) +
                               " a scene and the files it includes may hold"});
      return;
    }
    // Marks where this file's findings begin, so that PlaceProblems is given them together with
    // the text they belong to.
    size_t from = problems_.size();
    if (!doc->is_object()) {
      problems_.push_back({file, "",
                           "expected an included file {\"templates\": [...], \"materials\": "
                           "{...}}, found " +
                               FoundText(*doc)});
    } else {
      // The order matters. The file is on the chain while its own includes are walked, so they can
      // be refused for leading back to it. Its includes load before it does, so their names are
      // known to Clashes and their templates and materials exist when its fields are written.
      // Remember comes last.
      KeysOfIncluded(*doc, file);
      chain_.push_back(file);
      Includes(*doc, file);
      chain_.pop_back();
      Clashes(*doc, file);
      if (scene_) LoadSceneAssets(*scene_, *doc, file, problems_);
      Remember(*doc, file);
    }
    PlaceProblems(text, problems_, from);
  }

  // An unknown key is reported but does not stop the file from loading. "objects" is such a key
  // here: it is named as a problem and nothing is made from it.
  void KeysOfIncluded(const Json& doc, const std::string& file) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (IsOneOf(it.key(), kIncludedKeys)) continue;
      problems_.push_back({file, it.key(),
                           "unknown key \"" + it.key() + "\" of an included file" +
                               DidYouMean(it.key(), kIncludedKeys) +
                               " (its keys: " + KeyList(kIncludedKeys) +
                               "; objects and settings belong to the scene that includes it)"});
    }
  }

  // emplace keeps the first entry for a name. If a.json and then b.json define "Player", the map
  // still says a.json, and a later clash names a.json as well.
  void Remember(const Json& doc, const std::string& file) {
    if (doc.contains("templates") && doc["templates"].is_array()) {
      for (const Json& t : doc["templates"]) {
        if (t.is_object() && t.contains("name") && t["name"].is_string())
          templates_.emplace(t["name"].get<std::string>(), file);
      }
    }
    if (doc.contains("materials") && doc["materials"].is_object()) {
      for (auto it = doc["materials"].begin(); it != doc["materials"].end(); ++it)
        materials_.emplace(it.key(), file);
    }
  }

  void Clash(const std::map<std::string, std::string>& given, const std::string& name,
             const char* what, const std::string& file, const std::string& where) {
    auto it = given.find(name);
    if (it == given.end()) return;
    problems_.push_back({file, where,
                         std::string("the ") + what + " \"" + name + "\" already comes from " +
                             it->second + "; a scene has one " + what + " of each name"});
  }

  Scene* scene_;
  // Held by reference, so the caller's list must outlive the walk.
  std::vector<FileProblem>& problems_;
  std::vector<std::string> chain_;   // the files being read, the scene first
  std::vector<std::string> loaded_;  // every included file, in the order they load
  size_t bytes_ = 0;
  std::map<std::string, std::string> templates_, materials_;  // name -> the file it came from
};

}  // namespace

// The scene's own materials and templates are only compared here; LoadSceneContent creates them
// after this returns.
void LoadIncludedFiles(Scene& scene, const Json& doc, const std::string& file,
                       std::vector<FileProblem>& problems) {
  IncludeWalk walk(&scene, problems);
  walk.StartAt(file);
  walk.Includes(doc, file);
  walk.Clashes(doc, file);
}

// With no scene nothing is created, but the files are still read from disk, since their own
// `include` lists are needed to go deeper. The problems found on the way are dropped.
std::vector<std::string> IncludedFiles(const Json& doc, const std::string& file) {
  std::vector<FileProblem> ignored;
  IncludeWalk walk(nullptr, ignored);
  walk.StartAt(file);
  walk.Includes(doc, file);
  return walk.loaded();
}

}  // namespace sc
