// The autopilot at the cooking stations: after the deliveries it walks into the popcorn
// maker's zone and then the egg stove's, watches each station through, presses the egg keys at
// the stove, presses back and steps out of the zone once the character is back (standing in a
// zone would fill it again). A full cooking zone is only walked into, to see it stay shut.
#include "autopilot/autopilot.h"
#include "autopilot/autopilot_choice.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sc {

namespace {

// The popcorn maker's timeline takes about ten seconds from pot to tray.
constexpr double kPopcornLimit = 20;
// At the egg stove: the flame and the egg's three colour steps first, then S, then E.
constexpr double kEggFryAt = 3.5;
constexpr double kEggSandwichAfter = 0.8;
constexpr double kEggLimit = 10;
// Out of the zone's 3 by 3 volume.
constexpr float kOutOfZone = 3;

Cooking KindOf(int i) {
  return i == 0 ? Cooking::Popcorn : Cooking::Egg;
}

}  // namespace

void Autopilot::NextCookingOrDone(double now) {
  const CookingWatch& w = watch_.cooking();
  for (int i = 0; i < kCookingKinds; ++i) {
    if (cookingTried_[i] || !w.has(KindOf(i))) continue;
    cookingTried_[i] = true;
    cooking_ = i;
    cookingBack_ = false;
    eggKeys_ = 0;
    zoneFull_ = watch_.ZoneFull(w.zone(KindOf(i)));
    inZoneSince_ = -1;
    Enter(Phase::ToCooking, now);
    return;
  }
  cooking_ = -1;
  Enter(Phase::Done, now);
}

Vec2 Autopilot::ToCooking(double now) {
  const CookingWatch& w = watch_.cooking();
  Cooking kind = KindOf(cooking_);
  // A full zone that switches its station on after all is a visit like any other.
  if (w.on(kind)) {
    arrivedAt_ = now;
    Enter(Phase::Cooking, now);
    return {};
  }
  if (zoneFull_ && FullZoneStayedShut(now, w.ZonePosition(kind), w.zone(kind))) {
    NextCookingOrDone(now);
    return {};
  }
  if (now - phaseStart_ > kZoneTimeLimit) {
    GiveUp(std::string("the ") + CookingLabel(kind) + " station was not switched on after " +
           Seconds(kZoneTimeLimit) + " in its zone");
    NextCookingOrDone(now);
    return {};
  }
  return StickTowards(watch_.playerPosition(), w.ZonePosition(kind), kZoneArrive);
}

void Autopilot::AtCooking(Scene& scene, double now) {
  const CookingWatch& w = watch_.cooking();
  Cooking kind = KindOf(cooking_);
  double at = now - arrivedAt_;
  bool watched = false;
  if (kind == Cooking::Popcorn) {
    // A moment for the pot to start, then until the last piece has landed.
    watched = at > 1 && !w.popcornAtWork();
    if (!watched && at > kPopcornLimit) {
      GiveUp("the popcorn was still popping or flying after " + Seconds(kPopcornLimit));
      watched = true;
    }
  } else {
    if (eggKeys_ == 0 && at >= kEggFryAt) {
      scene.input().Press(Key::S);
      eggKeys_ = 1;
      eggKeyAt_ = now;
    } else if (eggKeys_ == 1 && now - eggKeyAt_ >= kEggSandwichAfter) {
      scene.input().Press(Key::E);
      eggKeys_ = 2;
      eggKeyAt_ = now;
    }
    watched = eggKeys_ == 2 && now - eggKeyAt_ >= 0.5;
    if (!watched && at > kEggLimit) {
      GiveUp("the egg stove took no keys for " + Seconds(kEggLimit));
      watched = true;
    }
  }
  if (!watched) return;
  Button* back = watch_.backButton();
  if (!back) {
    GiveUp("the game manager's back button has no Button to press");
    Enter(Phase::Done, now);
    return;
  }
  scene.Guard(back, [back] { back->Click(); });
  Enter(Phase::CookingBack, now);
}

Vec2 Autopilot::CookingBack(double now) {
  const CookingWatch& w = watch_.cooking();
  Cooking kind = KindOf(cooking_);
  if (!cookingBack_) {
    if (!w.visiting()) {
      cookingBack_ = true;
      ++cookingDone_;
    } else if (now - phaseStart_ > kReturnTimeLimit) {
      GiveUp(std::string("the camera did not come back from the ") + CookingLabel(kind) +
             " station");
      Enter(Phase::Done, now);
    }
    return {};
  }
  Vec3 me = watch_.playerPosition();
  Vec3 zone = w.ZonePosition(kind);
  if (GroundDistance(me, zone) >= kOutOfZone) {
    NextCookingOrDone(now);
    return {};
  }
  // Straight back the way it came: towards the middle of the farm.
  Vec3 away = zone + Normalize(Vec3{-zone.x, 0, -zone.z}) * (kOutOfZone + 1);
  return StickTowards(me, away, 0.1f);
}

bool Autopilot::CookingGoalsReached() const {
  const CookingWatch& w = watch_.cooking();
  const CookingCounts& c = w.counts();
  int stations = 0;
  for (int i = 0; i < kCookingKinds; ++i) stations += w.has(KindOf(i)) ? 1 : 0;
  if (cookingDone_ < stations || c.returns < stations) return false;
  if (w.has(Cooking::Popcorn) && c.popcornPopped == 0) return false;
  if (w.has(Cooking::Egg) && c.eggsCooked == 0) return false;
  return true;
}

}  // namespace sc
