/*
 * Gathers the folder's registrations into one call, passing the same registry to each class's
 * static Register. The classes describe their own fields and operations, so this code needs to
 * know only their names.
 */
#include "effects/effects_types.h"

#include "effects/apply_force.h"
#include "effects/auto_move_and_rotate.h"
#include "effects/auto_rotate_updater.h"
#include "effects/bomb_controller.h"
#include "effects/debug_script.h"
#include "effects/disable_me.h"
#include "effects/dissolve_control.h"
#include "effects/highlight.h"
#include "effects/pingpong_dissolve.h"
#include "effects/pingpong_dissolve_custom.h"
#include "effects/plane_mask.h"
#include "effects/printer_controller.h"
#include "effects/rotator.h"
#include "effects/text_culling.h"
#include "platform/files/registry.h"

namespace sc {

// A new component in this folder needs its header included above and its own line here; nothing in
// this function finds types by itself.
void RegisterEffectsTypes(Registry& registry) {
  PingpongDissolve::Register(registry);
  PingpongDissolveCustom::Register(registry);
  DissolveControl::Register(registry);
  AutoMoveAndRotate::Register(registry);
  AutoRotateUpdater::Register(registry);
  rotator::Register(registry);
  ApplyForce::Register(registry);
  DisableMe::Register(registry);
  DebugScript::Register(registry);
  TextCulling::Register(registry);
  Highlight::Register(registry);
  BombController::Register(registry);
  PrinterController::Register(registry);
  PlaneMask::Register(registry);
}

}  // namespace sc
