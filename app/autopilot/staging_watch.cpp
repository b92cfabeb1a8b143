/*
 * Turns the state of bombs, demand bubbles and highlights into counts of events. Find gathers the
 * objects while the scene is searched; Observe then compares each with what it remembered from the
 * previous look and counts only changes, so a change that comes and goes between two looks is
 * missed.
 */
#include "autopilot/staging_watch.h"

#include "effects/bomb_controller.h"
#include "effects/highlight.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/view/material.h"
#include "stations/customer_cenimatic_manager.h"

namespace sc {

namespace {

// A bubble this small has shrunk away.
constexpr float kShrunk = 1e-3f;

}  // namespace

void StagingWatch::Find(GameObject& o) {
  if (auto* bomb = o.GetComponent<BombController>()) bombs_.push_back({Ref<BombController>(bomb)});
  if (auto* h = o.GetComponent<Highlight>()) highlights_.push_back({Ref<Highlight>(h)});
  if (auto* staging = o.GetComponent<CustomerCenimaticManager>()) {
    stagings_.push_back(Ref<CustomerCenimaticManager>(staging));
    for (const Ref<GameObject>& d : staging->demand) demands_.push_back({d, false});
  }
}

void StagingWatch::Observe() {
  for (WatchedBomb& w : bombs_) {
    const BombController* bomb = w.bomb.get();
    const Material* body = bomb ? bomb->mainMat.get() : nullptr;
    bool gone = body && body->GetFloat("_Fill") >= bomb->dissolveTargetValue;
    // Counted once per dissolve: a bomb whose fill drops below the target again may be counted
    // anew.
    if (gone && !w.gone) ++counts_.bombsExploded;
    w.gone = gone;
  }
  for (WatchedDemand& w : demands_) {
    const GameObject* bubble = w.bubble.get();
    bool shown = bubble && bubble->activeSelf();
    if (shown && !w.shown) ++counts_.demandsShown;
    // The bubble was on at the last look and is off now: at scale 0.0005 it has popped, at scale 1
    // it was just hidden.
    if (!shown && w.shown && bubble && bubble->transform().localScale().x < kShrunk)
      ++counts_.demandsPopped;
    w.shown = shown;
  }
  for (WatchedHighlight& w : highlights_) {
    const Highlight* h = w.highlight.get();
    const Material* first = h && !h->mat.empty() ? h->mat.data()[0].get() : nullptr;
    if (!first) continue;
    float now = first->GetFloat("_Enablerimlight");
    // The first reading only sets the baseline, so a rim light that is already on is not a switch.
    if (w.seen && now != w.lastSwitch) ++counts_.rimSwitches;
    w.lastSwitch = now;
    w.seen = true;
  }
}

}  // namespace sc
