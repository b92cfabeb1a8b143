#pragma once
// The popcorn station: the flame, pot, smoke, kernels and popcorn pieces that its animation
// timeline drives, and the positions it puts them back to when it is switched off.
//
// The game manager makes a working copy of the station when it is switched on and deactivates
// and destroys it when it is switched off, so the start (positions recorded) runs with each
// copy and the reset runs as the copy goes. Both routines walk `popCorn` by position and read
// its length afresh at every step; the detector removes arrived pieces from that list, so a
// routine passes over one piece for each piece removed before its own position.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

class Registry;
class AnimationController;
class ParticleEmitter;

class PopCronManager : public Component {
 public:
  Ref<AnimationController> fireAnim;
  Ref<AnimationController> popCorneStartAnim;
  Ref<AnimationController> popCornRise;
  List<Ref<GameObject>> corns;
  List<Ref<GameObject>> popCorn;
  Ref<GameObject> bowl;
  Ref<GameObject> cornParent;
  Ref<GameObject> cornGameObject;
  Ref<ParticleEmitter> smokeLeft;
  Ref<ParticleEmitter> smokeRight;
  float time = 0;
  float popcornFlyTime = 0;
  List<Vec3> cornInitialPos;
  Vec3 popCornPos;

  static void Register(Registry& r);

  void Start() override;
  void OnDisable() override;

  void SetFire();
  void PlayLeftSmoke();
  void PlayRightSmoke();
  void RisePopCorn();
  void PopCorns();
  void StartPopcornStartAnim();
  void CapMoveUp();
  void CapRemove();
  void PopCornIdle();
  void PopcornCooked();
  void Bowl();
  void BowlCornParentChange();
  // The popping and the launching, not yet running.
  Routine ActivePopCorn();
  Routine PopCornSplineMove();

  int smokeCount() const { return count; }
  int pops() const { return counter; }

 private:
  static Routine Pop(Ref<PopCronManager> self);
  static Routine Launch(Ref<PopCronManager> self);
  void PutBack();

  int count = 0;
  int counter = 0;
  bool once = false;
  // Until the start has recorded where things stand, nothing has moved: a copy switched off
  // before its first frame puts nothing "back" to the zero position.
  bool recorded_ = false;
  std::vector<RoutineId> popping_;
};

}  // namespace sc
