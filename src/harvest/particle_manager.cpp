/*
 * Keeps pools of ready-made copies of pickups, leaf bursts, texts, corn cubes, caps and straws,
 * and hands them out in turn with one counter per pool. Awake fills the pools with hidden copies;
 * the Activate methods place the next copy, show it and start its motion, so the pools must be
 * filled before the first of them runs. A pickup's launch ends by raising its Up flag, while
 * Update calls CustomUpdate on pickups and texts every frame. Tween callbacks hold Refs, since
 * they run long after the method that made them has returned.
 */
#include "harvest/particle_manager.h"

#include <algorithm>
#include <string>

#include "game_flow/text_movement.h"
#include "harvest/particle_script.h"
#include "harvest/stack_maker.h"
#include "platform/core/scene.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "platform/files/value_context.h"
#include "platform/motion/copy_pool.h"
#include "platform/motion/copy_pool.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics.h"
#include "platform/view/particles.h"

namespace sc {

namespace {

// Shared with the set-up rules, which use the same constant to ask for enough children on the
// pickup templates.
constexpr int kSpinningChild = ParticleManager::kSpinningChild;

// The motion that differs between the two crops; ActivateParticle runs the same steps for both.
struct Launch {
  float rise;       // above the start, itself 2 above the crop
  Vec3 spinAngles;  // local Euler angles of the spinning child, reached twice
};
// For a crop at height 0 the cane pickup starts at 2 and rises to 5, turning about x. Corn rises
// to 4 and turns about y.
constexpr Launch kSugarCaneLaunch{3, {180, 0, 0}};
constexpr Launch kCornLaunch{2, {0, 180, 0}};

// Appends one inactive copy of a template, made under the manager at its position. An unset
// template makes none, so a farm without the juice station needs no caps or straws.
template <class T>
void AddToPool(Scene& scene, const Ref<T>& templ, List<Ref<T>>& pool, Transform& parent,
               Quat rotation) {
  // T can be a component or a GameObject; ObjectOf finds the object to hide in either case. The
  // copy is hidden at once so that it does not show at the manager's position before its first
  // use.
  T* original = templ.get();
  if (!original) return;
  T& copy = AddCopy(scene, pool, *original, parent.position(), rotation, &parent);
  CopyPool<T>::ObjectOf(copy).SetActive(false);
}

// The bounds test lets pools of different lengths share one loop, including the empty pool of an
// unset template.
template <class T>
void UpdateAt(List<Ref<T>>& pool, int i) {
  if (i < pool.Count()) pool[i]->CustomUpdate();
}

}  // namespace

Ref<ParticleManager> ParticleManager::instance(Scene& scene) {
  return scene.GetStatic<ParticleManager>();
}

void ParticleManager::Awake() {
  scene().SetStatic(this);
  // Nothing reads the bag's scale; a scene without one still gets its pools.
  if (Transform* bag = _mainBag.get()) localScale = bag->localScale();
  // Copies are made up front, so a launch has only to move and show one that exists.
  SpawnParticles(SpawnCounter);
  SpawnCornCubes(SpawnCounterCubes);
}

void ParticleManager::SpawnParticles(int counter) {
  Scene& s = scene();
  Transform& self = transform();
  Quat rotation = self.rotation();
  // The longest pool decides how much room is left, so none of the six can pass the limit and each
  // pool with a template grows by the same number. Measuring a pool left empty by an unset
  // template would give too much room.
  int rows = std::max({_spawnedSugarCaneParticles.Count(), _spawnedCornParticles.Count(),
                       _spawnedleaveParticless.Count(), _spawnedTextParticles.Count(),
                       _spawnedGlassCaps.Count(), _spawnedglassStraws.Count()});
  int room = PoolRoom(rows, counter);
  // A shortage is reported but does not stop the work: as many copies as fit are still made.
  if (room < counter) ReportFullPool(*this, "SpawnCounter");
  for (int i = 0; i < room; ++i) {
    AddToPool(s, sugarCaneParticle, _spawnedSugarCaneParticles, self, rotation);
    // back() is the copy just added, hence the test on the template: without one nothing was
    // added, and back() would give an older copy or read an empty list. isStack is read here and
    // not at launch, so a later change of it does not touch the target of copies already made.
    if (!isStack && sugarCaneParticle) _spawnedSugarCaneParticles.back()->target = finalTarget;
    AddToPool(s, cornParticle, _spawnedCornParticles, self, rotation);
    if (cornParticle) _spawnedCornParticles.back()->target = finalTarget;
    AddToPool(s, leaveParticles, _spawnedleaveParticless, self, rotation);
    AddToPool(s, textParticle, _spawnedTextParticles, self, rotation);
    // Caps and straws keep their template's own rotation, while the other copies take the
    // manager's. The template has to be tested here because its transform is read before AddToPool
    // can do so.
    if (GameObject* cap = glassCaps.get()) {
      AddToPool(s, glassCaps, _spawnedGlassCaps, self, cap->transform().rotation());
    }
    if (GameObject* straw = glassStraw.get()) {
      AddToPool(s, glassStraw, _spawnedglassStraws, self, straw->transform().rotation());
    }
  }
}

void ParticleManager::SpawnCornCubes(int counter) {
  // Must stay ahead of the next line: a farm without a peeler may leave cornCubeParent unset too,
  // and dereferencing it would then fail.
  if (!cubeParticle) return;
  Transform& parent = *cornCubeParent;
  CopyPool<GameObject> cubes(_spawnedcubeParticles, cubeParticleCounter);
  // The cubes' room is measured on their own pool, apart from the six that SpawnParticles fills.
  // They hang under cornCubeParent but start at the manager's position and rotation.
  int room = cubes.Room(counter);
  if (room < counter) ReportFullPool(*this, "SpawnCounterCubes");
  for (int i = 0; i < room; ++i) {
    cubes.Add(scene(), *cubeParticle, transform().position(), transform().rotation(), &parent)
        .SetActive(false);
  }
}

// Hidden copies are updated as well as shown ones. Leaf bursts, cubes, caps and straws get no call
// from here, so their pools do not count towards the length.
void ParticleManager::Update() {
  // The pools are as long as each other unless a template was left out; walk them all anyway.
  int count = std::max({_spawnedSugarCaneParticles.Count(), _spawnedCornParticles.Count(),
                        _spawnedTextParticles.Count()});
  for (int i = 0; i < count; ++i) {
    UpdateAt(_spawnedSugarCaneParticles, i);
    UpdateAt(_spawnedCornParticles, i);
    UpdateAt(_spawnedTextParticles, i);
  }
}

void ParticleManager::ActivateParticle(Ref<Transform> target, CropType cropType) {
  Vec3 p = target->position();
  // A crop at x = 5 gives an x between 4.8 and 5.2. The pickup and its leaf burst use the same x
  // and z, so the burst appears 1 unit straight below the pickup's start.
  float x = scene().random().Range(p.x - 0.2f, p.x + 0.2f);
  float z = scene().random().Range(p.z - 0.2f, p.z + 0.2f);
  bool cane = cropType == CropType::SugarCane;
  // Other crop types end here with no pickup and no leaves. The two random draws above have been
  // made by then, so moving this test up would shift the random sequence for whatever draws next.
  if (!cane && cropType != CropType::Corn) return;

  // The pool object works on the manager's own list and counter, so Advance below moves the
  // counter of the chosen crop and leaves the other alone.
  CopyPool<particleScript> pool =
      cane ? CopyPool(_spawnedSugarCaneParticles, sugarCaneParticleCounter)
           : CopyPool(_spawnedCornParticles, cornParticleCounter);
  const Launch& launch = cane ? kSugarCaneLaunch : kCornLaunch;
  // Current does not move the counter; Advance does so further down, so two launches in one frame
  // get different copies when the pool holds more than one. The pool must not be empty.
  particleScript& pickup = pool.Current();
  Transform& body = pickup.transform();
  // A reused pickup left its spinning part on the last angle; start the spin from rest.
  const Ref<particleScript>& templ = cane ? sugarCaneParticle : cornParticle;
  body.GetChild(kSpinningChild)
      .SetLocalRotation(templ->transform().GetChild(kSpinningChild).localRotation());
  // Must come before the tween is made, because the tween's end height is worked out from this
  // position. For a crop at height 1, cane starts at 3 and ends at 6; from the copy's old position
  // it would rise to the wrong height.
  body.SetPosition({x, p.y + 2, z});
  pickup.gameObject().SetActive(true);
  Ref<particleScript> ref(pickup);
  Vec3 spin = launch.spinAngles;
  scene()
      .tweens()
      .MoveY(body, body.position().y + launch.rise, 0.2f)
      .SetEase(Ease::OutBounce)
      .OnComplete([ref, spin] {
        // Started from the callback so that the spin follows the rise. The rise takes 0.2 s and
        // two loops of the spin 0.4 s, so Up is set about 0.6 s after the launch.
        Transform& part = ref->transform().GetChild(kSpinningChild);
        ref->scene().tweens().LocalRotateEuler(part, spin, 0.2f).SetLoops(2).OnComplete([ref] {
          ref->Up = true;
        });
      });
  pool.Advance();

  // Both crops draw from this one pool with its own counter: three cane and two corn launches move
  // it on by five. It therefore does not keep step with the pickup counters, and Next takes a copy
  // and moves on in one go.
  particleScript& leaf = CopyPool(_spawnedleaveParticless, leaveParticlesCounter).Next();
  leaf.transform().SetPosition({x, p.y + 1, z});
  leaf.gameObject().SetActive(true);
  // A copy stays shown once used: a puff that has ended plays again when its copy comes round.
  if (auto* puff = leaf.gameObject().GetComponent<ParticleEmitter>()) puff->Play();
}

// Needs a pool with at least one text in it, so textParticle must be set. The text is placed first
// and then shown, so it does not appear where it was last used.
void ParticleManager::ActivateText(Ref<Transform> target) {
  CopyPool texts(_spawnedTextParticles, textParticleCounter);
  TextMovement& text = texts.Current();
  text.transform().SetPosition(target->position() + Vec3{0, 4, 0});
  text.ShowText();
  texts.Advance();
}

void ParticleManager::ActivateCubeCornParticles(Ref<Transform> target) {
  CopyPool cubes(_spawnedcubeParticles, cubeParticleCounter);
  GameObject& cube = cubes.Current();
  cube.transform().SetPosition(target->position());
  if (auto* body = cube.GetComponent<RigidBody>()) {
    // A kinematic body is not moved by gravity, so this is what lets the cube drop.
    body->isKinematic = false;
  } else {
    // The fault does not end the call: the cube is still shown at the target and the counter still
    // moves on.
    scene().ReportFault("the corn cube has no RigidBody, so it cannot fall", cube.Path(),
                        "ParticleManager", "cubeParticle");
  }
  cube.SetActive(true);
  cubes.Advance();
}

// Runs in two legs: a hidden lift of 20 units in 0.2 s, then a visible drop in 0.3 s, so the cap
// lands about 0.5 s after the call. A glass at height 1 sends the cap up to 21 and back to 1.
void ParticleManager::ActivateGlass(Ref<Transform> target, Ref<Transform> strawTarget,
                                    Ref<GameObject> objectToActive, Ref<GameObject> Straw) {
  // The cap lands where the glass was when it was asked for, wherever the glass is by then.
  Vec3 glass = target->position();
  // Reads the pool directly, so glassCaps must have been set when the pools were made; without a
  // template the pool is empty and there is no entry to take.
  Ref<GameObject> cap = _spawnedGlassCaps[glassCapsCounter];
  Transform& capTransform = cap->transform();
  capTransform.SetPosition(glass);
  Ref<ParticleManager> self(this);
  scene()
      .tweens()
      .MoveY(capTransform, capTransform.position().y + 20, 0.2f)
      .OnComplete([self, cap, glass, strawTarget, objectToActive, Straw] {
        // The cap is shown only at the top, so the lift serves as a short wait and the player sees
        // just the drop.
        cap->SetActive(true);
        self->scene()
            .tweens()
            .Move(cap->transform(), glass, 0.3f)
            .OnComplete([self, cap, strawTarget, objectToActive, Straw] {
              // The pooled cap is swapped for objectToActive in one callback, so there is no frame
              // between them without a cap. Both objectToActive and Straw have to be set, as they
              // are used without a test.
              cap->SetActive(false);
              objectToActive->SetActive(true);
              // Called on landing so that the straw follows the cap. strawTarget's position is
              // read at this moment, unlike the glass's, which was taken when the cap was asked
              // for.
              self->ActivateGlassStraw(strawTarget, Straw);
              CopyPool(self->_spawnedGlassCaps, self->glassCapsCounter).Advance();
            });
      });
}

// Moves in the same two legs as the cap, 0.2 s up while hidden and 0.3 s down in view. After
// ActivateGlass, strawObject therefore appears about 1 s after the glass was asked for.
void ParticleManager::ActivateGlassStraw(Ref<Transform> StrawTarget, Ref<GameObject> strawObject) {
  Vec3 spot = StrawTarget->position();
  // A landing cap ends up here, so a farm that uses caps needs the glassStraw template as well, or
  // this pool has no entry.
  Ref<GameObject> straw = _spawnedglassStraws[glassStrawCounter];
  Transform& strawTransform = straw->transform();
  strawTransform.SetPosition(spot);
  Ref<ParticleManager> self(this);
  scene()
      .tweens()
      .MoveY(strawTransform, strawTransform.position().y + 20, 0.2f)
      .OnComplete([self, straw, spot, strawObject] {
        straw->SetActive(true);
        self->scene()
            .tweens()
            .Move(straw->transform(), spot, 0.3f)
            .OnComplete([self, straw, strawObject] {
              straw->SetActive(false);
              // strawObject takes the place of the pooled straw, which is hidden and can be used
              // again on a later round.
              strawObject->SetActive(true);
              CopyPool(self->_spawnedglassStraws, self->glassStrawCounter).Advance();
            });
      });
}

void ParticleManager::Register(Registry& r) {
  using P = ParticleManager;
  // Some texts repeat numbers from the code above, such as child 1, the 4 units of ActivateText
  // and the pool sizes the farm uses. Change text and code together.
  r.Component<P>("ParticleManager")
      .Describe(
          "The pools of harvest pickups and floating texts: launches them from crops and flies "
          "them to the basket or a stack.")
      .Field("sugarCaneParticle", &P::sugarCaneParticle)
      .Doc(
          "The template of the sugarcane pickup; its child 1 is the part that spins on the way up.")
      .Private("_spawnedSugarCaneParticles", &P::_spawnedSugarCaneParticles)
      .Doc("The pool of sugarcane pickups, made hidden at Awake.")
      .Private("sugarCaneParticleCounter", &P::sugarCaneParticleCounter)
      .Doc("The sugarcane pickup launched next; wraps to 0 after the last.")
      .Field("cornParticle", &P::cornParticle)
      .Doc("The template of the corn pickup; its child 1 spins on the way up.")
      .Private("_spawnedCornParticles", &P::_spawnedCornParticles)
      .Doc("The pool of corn pickups, made hidden at Awake.")
      .Private("cornParticleCounter", &P::cornParticleCounter)
      .Doc("The corn pickup launched next; wraps to 0 after the last.")
      .Field("leaveParticles", &P::leaveParticles)
      .Doc("The template of the leaf burst shown beside each launched pickup.")
      .Private("_spawnedleaveParticless", &P::_spawnedleaveParticless)
      .Doc("The pool of leaf bursts.")
      .Private("leaveParticlesCounter", &P::leaveParticlesCounter)
      .Doc("The leaf burst shown next; wraps to 0 after the last.")
      .Field("cubeParticle", &P::cubeParticle)
      .Doc(
          "The template of a corn cube, with a RigidBody, that drops out of the peeler; may be "
          "empty on a farm without one.")
      .Private("_spawnedcubeParticles", &P::_spawnedcubeParticles)
      .Doc("The pool of corn cubes.")
      .Field("cornCubeParent", &P::cornCubeParent)
      .Doc("Where the corn cubes are made; needed once cubeParticle is set.")
      .Private("cubeParticleCounter", &P::cubeParticleCounter)
      .Doc("The corn cube dropped next; wraps to 0 after the last.")
      .Field("glassCaps", &P::glassCaps)
      .Doc("The template of the cap dropped onto a filled glass; may be empty.")
      .Private("_spawnedGlassCaps", &P::_spawnedGlassCaps)
      .Doc("The pool of glass caps.")
      .Field("glassCapsParent", &P::glassCapsParent)
      .Doc("Kept from the designers' scenes; the caps are made under the manager.")
      .Private("glassCapsCounter", &P::glassCapsCounter)
      .Doc("The cap dropped next; moves on when a cap has landed.")
      .Field("glassStraw", &P::glassStraw)
      .Doc("The template of the straw dropped into a capped glass; may be empty.")
      .Private("_spawnedglassStraws", &P::_spawnedglassStraws)
      .Doc("The pool of straws.")
      .Field("glassStrawParent", &P::glassStrawParent)
      .Doc("Kept from the designers' scenes; the straws are made under the manager.")
      .Private("glassStrawCounter", &P::glassStrawCounter)
      .Doc("The straw dropped next; moves on when a straw has landed.")
      .Field("textParticle", &P::textParticle)
      .Doc("The template of the floating \"+1\" text shown 4 units above a target.")
      .Private("_spawnedTextParticles", &P::_spawnedTextParticles)
      .Doc("The pool of floating texts.")
      .Private("textParticleCounter", &P::textParticleCounter)
      .Doc("The floating text shown next; wraps to 0 after the last.")
      .Field("SpawnCounter", &P::SpawnCounter)
      .Doc(
          "How many of each pickup, leaf burst, text, cap and straw the pools get at Awake; the "
          "farm uses 24. Past the pool limit the rest are a reported fault.")
      .Field("SpawnCounterCubes", &P::SpawnCounterCubes)
      .Doc("How many corn cubes the pool gets at Awake; the farm uses 12.")
      .Field("finalTarget", &P::finalTarget)
      .Doc(
          "Where pickups fly: the basket on the character (corn pickups always, sugarcane ones "
          "while isStack is false).")
      .Field("_mainBag", &P::_mainBag)
      .Doc("The basket; its scale is read at Awake and nothing uses it since. May be empty.")
      .Field("finalTargetsSugarCane", &P::finalTargetsSugarCane)
      .Doc(
          "The sugarcane stack's slots, filled by the stack at its Start; a sugarcane pickup flies "
          "to the current one.")
      .Field("finalTargetsCorn", &P::finalTargetsCorn)
      .Doc(
          "The corn stack's slots, filled by the stack at its Start; revealed one per few pickups.")
      .Field("stack", &P::stack)
      .Doc(
          "The carried stack, with isStack: told of each revealed slot, and of each finished "
          "Custom crop.")
      .Computed("_instance", {ValueKind::Reference},
                [](const P& m, ReadContext& ctx) -> Json {
                  // Asks the scene on each read instead of keeping a copy, so the value follows a
                  // manager that wakes later. It is written as the component's path.
                  Ref<P> i = P::instance(m.scene());
                  return i ? ctx.PathOf(i.handle(), SlotTable::Kind::Component) : Json(nullptr);
                })
      .Doc("The scene's live manager (the last one woken); null before any wakes.")
      .Field("isStack", &P::isStack)
      .Doc(
          "True when pickups go onto the carried stack rather than into the basket; the on-screen "
          "counters then stay still.")
      .Private("localScale", &P::localScale)
      .Doc("_mainBag's local scale at Awake.")
      .Op("ActivateParticle", &P::ActivateParticle)
      .Params({"target", "cropType"})
      .Doc(
          "Launches the next pickup of cropType (SugarCane or Corn) near target: it bounces up, "
          "spins, then flies to its target; a leaf burst shows beside it.")
      .Op("ActivateText", &P::ActivateText)
      .Params({"target"})
      .Doc("Shows the next floating text 4 units above target.")
      .Op("ActivateCubeCornParticles", &P::ActivateCubeCornParticles)
      .Params({"target"})
      .Doc(
          "Drops the next corn cube at target, its body set falling; a cube without a RigidBody "
          "is a reported fault.")
      .Op("ActivateGlass", &P::ActivateGlass)
      .Params({"target", "strawTarget", "objectToActive", "Straw"})
      .Doc(
          "Drops the next cap onto where the glass target is now; on landing shows "
          "objectToActive and drops a straw at strawTarget.")
      .Op("ActivateGlassStraw", &P::ActivateGlassStraw)
      .Params({"StrawTarget", "strawObject"})
      .Doc("Drops the next straw onto StrawTarget; on landing shows strawObject in its place.")
      .Op("SpawnParticles", &P::SpawnParticles)
      .Params({"counter"})
      .Doc("Adds counter more entries to every pickup, leaf, text, cap and straw pool.")
      .Op("SpawnCornCubes", &P::SpawnCornCubes)
      .Params({"counter"})
      .Doc("Adds counter more corn cubes to their pool; without cubeParticle, none.")
      .Op("ScaleUpDown", &P::ScaleUpDown)
      .Doc("Does nothing; kept because scenes still call it.")
      .NeedsReference("sugarCaneParticle", "crops of sugarcane launch its copies")
      .NeedsReference("cornParticle", "crops of corn launch its copies")
      .NeedsReference("leaveParticles", "a leaf burst shows beside every launch")
      .NeedsReference("textParticle", "the floating texts are its copies")
      .NeedsReference("finalTarget", "pickups fly to the basket");
}

}  // namespace sc
