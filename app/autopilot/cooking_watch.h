#pragma once
// What the autopilot sees of the cooking stations that the game manager switches on and off
// (the popcorn maker and the egg stove), counted by edges between two looks (Observe once per
// frame, like the rest of the farm watch):
//   a cooking visit begins when the game manager's popcorn or egg flag comes on while the main
//   camera's object is off (the station's own camera shows it), and ends when the main camera
//   is back on, the follow camera is on again and the character is shown: such a station
//   switches the main camera off, so the camera rig reaching a viewpoint does not tell it;
//   a popcorn has popped when one of the working popcorn copy's kernels is hidden (each pop
//   turns kernel i into piece i), and has landed when the copy's piece list is one shorter
//   (the tray's detector takes each arrived piece off it);
//   an egg is cooked when the egg stove's sandwich is asked for (its "MakeSandwich" comes on)
//   while the stove is on, and the egg's colour has stepped when its material's main colour
//   changes.
// Each station's zone is the zone of no crop nearest to the station.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sc {

class GameManager;
class GameObject;
class PopCronManager;
class SimpleTriggerHandler;

enum class Cooking { Popcorn, Egg };
constexpr int kCookingKinds = 2;
const char* CookingLabel(Cooking c);

struct CookingCounts {
  int popcornPopped = 0;
  int popcornLanded = 0;
  int eggsCooked = 0;
  int eggColourSteps = 0;
  int visits[kCookingKinds] = {};
  int returns = 0;
};

class CookingWatch {
 public:
  // After the farm's zones are found: which cooking stations the game manager has, and the
  // zone nearest each. The state that shows now is the baseline.
  void Find(const Ref<GameManager>& manager, const std::vector<Ref<SimpleTriggerHandler>>& zones);
  void Observe(bool characterShown, bool followOn);

  bool has(Cooking c) const;
  // The station's zone (null when it has none).
  const SimpleTriggerHandler* zone(Cooking c) const;
  Vec3 ZonePosition(Cooking c) const;
  // The station is on (the manager's flag) and its camera shows it.
  bool on(Cooking c) const;
  bool visiting() const { return visiting_ >= 0; }
  // The working popcorn copy's pieces are still popping or on their way to the tray.
  bool popcornAtWork() const;
  const CookingCounts& counts() const { return counts_; }

 private:
  static int Index(Cooking c) { return static_cast<int>(c); }
  void ObservePopcorn();
  void ObserveEgg();

  Ref<GameManager> manager_;
  Ref<SimpleTriggerHandler> zone_[kCookingKinds];
  int visiting_ = -1;
  // The working popcorn copy as last seen: its kernels shown, its list's length, the pieces
  // it started with.
  Ref<GameObject> copy_;
  Ref<PopCronManager> popcorn_;
  std::vector<bool> kernels_;
  int listed_ = 0;
  int pieces_ = 0;
  bool sandwich_ = false;
  Color eggColour_;
  CookingCounts counts_;
};

}  // namespace sc
