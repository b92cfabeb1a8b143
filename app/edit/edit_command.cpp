/*
 * Turns each PATH=VALUE string into an edit, applies them together to the scene's text in memory,
 * and writes the result once. Parsing, reading and editing share one list of problems, and the
 * write is reached only while that list is empty, so a bad edit leaves the target file as it was.
 */
#include "edit/edit_command.h"

#include <ostream>

#include "edit/scene_edit.h"
#include "platform/files/scene_loader.h"
#include "run/whole_file.h"

namespace sc {

namespace {

// PATH=VALUE: the path ends at the first "=". The value is JSON; what does not read as JSON
// is text (name=Barn sets "Barn").
bool ParseSet(const std::string& set, SceneEdit& edit, std::string& why) {
  size_t eq = set.find('=');
  if (eq == std::string::npos || eq == 0) {
    why = "expected PATH=VALUE (Player:Mover.speed=2.5), found \"" + set + "\"";
    return false;
  }
  edit.path = set.substr(0, eq);
  std::string value = set.substr(eq + 1);
  // With exceptions off, text that is not JSON gives a discarded value, replaced below by the raw
  // text. So speed=2.5 is a number, name=12 is a number too, and name="12" is a string.
  edit.value = nlohmann::json::parse(value, nullptr, false);
  if (edit.value.is_discarded()) edit.value = value;
  return true;
}

}  // namespace

int EditScene(const Registry& registry, const EditOptions& options, std::ostream& out,
              std::ostream& err) {
  std::vector<FileProblem> problems;
  std::vector<SceneEdit> edits;
  for (const std::string& set : options.sets) {
    std::string why;
    if (SceneEdit edit; ParseSet(set, edit, why)) {
      edits.push_back(std::move(edit));
    } else {
      problems.push_back({options.scene, "--set", why});
    }
  }
  std::string text;
  // One malformed --set is enough to skip reading the scene; the loop above has by then recorded a
  // problem for each bad one.
  if (problems.empty() && ReadSceneFile(options.scene, problems, &text)) {
    EditSceneText(registry, text, options.scene, edits, problems);
  }
  if (!problems.empty()) {
    for (const FileProblem& p : problems) err << p.Text() << "\n";
    err << "sugarcorn edit: nothing written\n";
    return 2;
  }
  const std::string& target = options.out.empty() ? options.scene : options.out;
  std::string error;
  if (!WriteWholeFile(target, text, &error)) {
    err << "sugarcorn edit: " << error << "\n";
    return 2;
  }
  out << target << ": " << edits.size() << (edits.size() == 1 ? " edit" : " edits") << " written\n";
  return 0;
}

}  // namespace sc
