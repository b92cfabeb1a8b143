/*
 * Turns a person's input into steps for the runner. Keys and the stick are held inputs: HoldInput
 * returns an id that is kept until ReleaseInput, and 0 means nothing is held. Clicks and edits are
 * single steps, injected once their path has parsed. When recording, the recorder learns of
 * applied steps through the runner's callback, and of releases straight from KeyUp and Stick.
 */
#include "viewer/hands.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene.h"
#include "platform/files/query_path.h"
#include "platform/files/query_path.h"
#include "platform/files/query_read.h"
#include "run/runner.h"

namespace sc::view {

// Rounds in double and narrows last: 0.126 becomes 0.13, and values beyond the ends are held to
// -1..1.
Vec2 RoundStick(Vec2 v) {
  auto round = [](float f) {
    double q = std::round(static_cast<double>(f) / kStickStep) * kStickStep;
    return static_cast<float>(std::fmax(-1.0, std::fmin(1.0, q)));
  };
  return {round(v.x), round(v.y)};
}

Hands::Hands(Runner& runner, const Registry& registry, bool record)
    : runner_(runner), registry_(registry) {
  if (!record) return;
  recorder_ = std::make_unique<Recorder>(runner.dt());
  // The callback captures this, so a recording Hands must stay in place for as long as the runner
  // can call it.
  runner_.SetOnLiveApplied([this](const Step& step, int64_t firstFrame, int id) {
    recorder_->Applied(step, firstFrame, id);
  });
}

void Hands::KeyDown(Key key) {
  int& id = held_[static_cast<size_t>(key)];
  if (id != 0) return;  // the key repeating while held
  id = runner_.HoldInput(StepKind::Hold, key, {});
}

void Hands::KeyUp(Key key) {
  int& id = held_[static_cast<size_t>(key)];
  if (id == 0) return;
  runner_.ReleaseInput(id);
  if (recorder_) recorder_->Released(id, runner_.frame());
  id = 0;
}

void Hands::Stick(Vec2 direction) {
  Vec2 d = RoundStick(direction);
  // Compared after rounding, so a tremble smaller than the step does not end the hold and start
  // another.
  if (d == stick_) return;
  // A new direction is a release followed by a new hold; the old id must reach the recorder before
  // it is cleared.
  if (stickId_ != 0) {
    runner_.ReleaseInput(stickId_);
    if (recorder_) recorder_->Released(stickId_, runner_.frame());
    stickId_ = 0;
  }
  stick_ = d;
  if (d.x != 0 || d.y != 0) stickId_ = runner_.HoldInput(StepKind::Joystick, Key::A, d);
}

// A button whose path does not parse is ignored without a message.
void Hands::Click(const GameObject& button) {
  std::string text = ScriptPathOf(button);
  std::string error;
  auto path = ParseQueryPath(text, registry_, &error);
  if (!path) return;
  Step step;
  step.where = "click";
  step.kind = StepKind::Click;
  step.path = std::move(*path);
  runner_.Inject(std::move(step));
}

bool Hands::Set(const std::string& path, const nlohmann::json& value, std::string* error) {
  // Refused here as a script's `set` would be before its run, so an edit can never stop one.
  auto parsed = ParseQueryPath(path, registry_, error);
  if (!parsed) return false;
  if (std::string why = CheckWritable(*parsed); !why.empty()) {
    if (error) *error = why;
    return false;
  }
  if (!runner_.scene()) return false;
  if (QueryValue now = ReadQuery(*runner_.scene(), *parsed); !now.error.empty()) {
    if (error) *error = now.error;  // the object or the component is not there
    return false;
  }
  // A reference must name something that exists now; a read error and a null both count as
  // missing.
  if (value.is_object() && value.contains("ref") && value["ref"].is_string()) {
    std::string ref = value["ref"].get<std::string>();
    auto target = ParseQueryPath(ref, registry_, error);
    if (!target) return false;
    QueryValue found = ReadQuery(*runner_.scene(), *target);
    if (!found.error.empty() || found.value.is_null()) {
      if (error) *error = "\"" + ref + "\" names nothing in the scene";
      return false;
    }
  }
  Step step;
  step.where = "edit";
  step.kind = StepKind::Set;
  step.path = std::move(*parsed);
  step.value = value;
  runner_.Inject(std::move(step));
  return true;
}

void Hands::SetTimeScale(double scale) {
  // clamp would pass NaN through and turn infinity into the top speed, so both are dropped first.
  if (!std::isfinite(scale)) return;
  std::string error;
  Set("time.timeScale", std::clamp(scale, 0.0, kMaxSpeed), &error);
}

// Goes through KeyUp and Stick so that the recorder hears of each release; keys already up are
// skipped there.
void Hands::ReleaseAll() {
  for (size_t k = 0; k < held_.size(); ++k) KeyUp(static_cast<Key>(k));
  Stick({});
}

// Climbs from the object to its root, putting each step in front of the path so far. The second
// "Tree" under "Farm" gives "Farm/Tree[1]".
std::string ScriptPathOf(const GameObject& object) {
  const Transform* t = &object.transform();
  std::string path;
  while (t) {
    const GameObject& o = t->gameObject();
    std::string step;
    // An empty name cannot be written as a step either, so it counts as not plain.
    bool plain = !o.name().empty() && o.name().find_first_of("/:.[]{}#") == std::string::npos;
    const Transform* parent = t->parent();
    if (plain) {
      // Name[k] when an earlier sibling has the same name.
      const auto& siblings = parent ? parent->children() : std::vector<Transform*>();
      int same = 0;
      if (parent) {
        for (const Transform* s : siblings) {
          if (s == t) break;
          if (s->gameObject().name() == o.name()) ++same;
        }
      } else {
        // Roots have no parent to list them, so the scene's root list is counted instead.
        for (const GameObject* r : o.scene().roots()) {
          if (r == &o) break;
          if (r->name() == o.name()) ++same;
        }
      }
      step = same == 0 ? o.name() : o.name() + "[" + std::to_string(same) + "]";
    } else if (parent) {
      // This index counts all siblings, unlike Name[k], which counts only those of the same name.
      step = "#" + std::to_string(t->GetSiblingIndex());
    } else {
      return object.Path();  // a root whose name paths cannot spell: the best there is
    }
    path = path.empty() ? step : step + "/" + path;
    t = parent;
  }
  return path;
}

}  // namespace sc::view
