#include "harvest/particle_manager.h"

#include <algorithm>
#include <string>

#include "game_flow/text_movement.h"
#include "harvest/particle_script.h"
#include "harvest/stack_maker.h"
#include "platform/copy_pool.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/value_context.h"

namespace sc {

namespace {

// The pickup's child that spins on the way up.
constexpr int kSpinningChild = 1;

struct Launch {
  float rise;       // above the start, itself 2 above the crop
  Vec3 spinAngles;  // local Euler angles of the spinning child, reached twice
};
constexpr Launch kSugarCaneLaunch{3, {180, 0, 0}};
constexpr Launch kCornLaunch{2, {0, 180, 0}};

// Appends one inactive copy of a template, made under the manager at its position. An unset
// template makes none, so a farm without the juice station needs no caps or straws.
template <class T>
void AddToPool(Scene& scene, const Ref<T>& templ, List<Ref<T>>& pool, Transform& parent,
               Quat rotation) {
  T* original = templ.get();
  if (!original) return;
  T& copy = AddCopy(scene, pool, *original, parent.position(), rotation, &parent);
  CopyPool<T>::ObjectOf(copy).SetActive(false);
}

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
  SpawnParticles(SpawnCounter);
  SpawnCornCubes(SpawnCounterCubes);
}

void ParticleManager::SpawnParticles(int counter) {
  Scene& s = scene();
  Transform& self = transform();
  Quat rotation = self.rotation();
  int rows = std::max({_spawnedSugarCaneParticles.Count(), _spawnedCornParticles.Count(),
                       _spawnedleaveParticless.Count(), _spawnedTextParticles.Count(),
                       _spawnedGlassCaps.Count(), _spawnedglassStraws.Count()});
  int room = PoolRoom(rows, counter);
  if (room < counter) ReportFullPool(*this, "SpawnCounter");
  for (int i = 0; i < room; ++i) {
    AddToPool(s, sugarCaneParticle, _spawnedSugarCaneParticles, self, rotation);
    if (!isStack && sugarCaneParticle) _spawnedSugarCaneParticles.back()->target = finalTarget;
    AddToPool(s, cornParticle, _spawnedCornParticles, self, rotation);
    if (cornParticle) _spawnedCornParticles.back()->target = finalTarget;
    AddToPool(s, leaveParticles, _spawnedleaveParticless, self, rotation);
    AddToPool(s, textParticle, _spawnedTextParticles, self, rotation);
    if (GameObject* cap = glassCaps.get()) {
      AddToPool(s, glassCaps, _spawnedGlassCaps, self, cap->transform().rotation());
    }
    if (GameObject* straw = glassStraw.get()) {
      AddToPool(s, glassStraw, _spawnedglassStraws, self, straw->transform().rotation());
    }
  }
}

void ParticleManager::SpawnCornCubes(int counter) {
  if (!cubeParticle) return;
  Transform& parent = *cornCubeParent;
  CopyPool<GameObject> cubes(_spawnedcubeParticles, cubeParticleCounter);
  int room = cubes.Room(counter);
  if (room < counter) ReportFullPool(*this, "SpawnCounterCubes");
  for (int i = 0; i < room; ++i) {
    cubes.Add(scene(), *cubeParticle, transform().position(), transform().rotation(), &parent)
        .SetActive(false);
  }
}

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
  float x = scene().random().Range(p.x - 0.2f, p.x + 0.2f);
  float z = scene().random().Range(p.z - 0.2f, p.z + 0.2f);
  bool cane = cropType == CropType::SugarCane;
  if (!cane && cropType != CropType::Corn) return;

  CopyPool<particleScript> pool =
      cane ? CopyPool(_spawnedSugarCaneParticles, sugarCaneParticleCounter)
           : CopyPool(_spawnedCornParticles, cornParticleCounter);
  const Launch& launch = cane ? kSugarCaneLaunch : kCornLaunch;
  particleScript& pickup = pool.Current();
  Transform& body = pickup.transform();
  // A reused pickup left its spinning part on the last angle; start the spin from rest.
  const Ref<particleScript>& templ = cane ? sugarCaneParticle : cornParticle;
  body.GetChild(kSpinningChild)
      .SetLocalRotation(templ->transform().GetChild(kSpinningChild).localRotation());
  body.SetPosition({x, p.y + 2, z});
  pickup.gameObject().SetActive(true);
  Ref<particleScript> ref(pickup);
  Vec3 spin = launch.spinAngles;
  scene()
      .tweens()
      .MoveY(body, body.position().y + launch.rise, 0.2f)
      .SetEase(Ease::OutBounce)
      .OnComplete([ref, spin] {
        Transform& part = ref->transform().GetChild(kSpinningChild);
        ref->scene().tweens().LocalRotateEuler(part, spin, 0.2f).SetLoops(2).OnComplete([ref] {
          ref->Up = true;
        });
      });
  pool.Advance();

  particleScript& leaf = CopyPool(_spawnedleaveParticless, leaveParticlesCounter).Next();
  leaf.transform().SetPosition({x, p.y + 1, z});
  leaf.gameObject().SetActive(true);
  // A copy stays shown once used: a puff that has ended plays again when its copy comes round.
  if (auto* puff = leaf.gameObject().GetComponent<ParticleEmitter>()) puff->Play();
}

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
    body->isKinematic = false;
  } else {
    scene().ReportFault("the corn cube has no RigidBody, so it cannot fall", cube.Path(),
                        "ParticleManager", "cubeParticle");
  }
  cube.SetActive(true);
  cubes.Advance();
}

void ParticleManager::ActivateGlass(Ref<Transform> target, Ref<Transform> strawTarget,
                                    Ref<GameObject> objectToActive, Ref<GameObject> Straw) {
  // The cap lands where the glass was when it was asked for, wherever the glass is by then.
  Vec3 glass = target->position();
  Ref<GameObject> cap = _spawnedGlassCaps[glassCapsCounter];
  Transform& capTransform = cap->transform();
  capTransform.SetPosition(glass);
  Ref<ParticleManager> self(this);
  scene()
      .tweens()
      .MoveY(capTransform, capTransform.position().y + 20, 0.2f)
      .OnComplete([self, cap, glass, strawTarget, objectToActive, Straw] {
        cap->SetActive(true);
        self->scene()
            .tweens()
            .Move(cap->transform(), glass, 0.3f)
            .OnComplete([self, cap, strawTarget, objectToActive, Straw] {
              cap->SetActive(false);
              objectToActive->SetActive(true);
              self->ActivateGlassStraw(strawTarget, Straw);
              CopyPool(self->_spawnedGlassCaps, self->glassCapsCounter).Advance();
            });
      });
}

void ParticleManager::ActivateGlassStraw(Ref<Transform> StrawTarget, Ref<GameObject> strawObject) {
  Vec3 spot = StrawTarget->position();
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
              strawObject->SetActive(true);
              CopyPool(self->_spawnedglassStraws, self->glassStrawCounter).Advance();
            });
      });
}

void ParticleManager::Register(Registry& r) {
  using P = ParticleManager;
  r.Component<P>("ParticleManager")
      .Describe(
          "The pools of harvest pickups and floating texts: launches them from crops and flies "
          "them to the basket or a stack.")
      .Field("sugarCaneParticle", &P::sugarCaneParticle)
      .Private("_spawnedSugarCaneParticles", &P::_spawnedSugarCaneParticles)
      .Private("sugarCaneParticleCounter", &P::sugarCaneParticleCounter)
      .Field("cornParticle", &P::cornParticle)
      .Private("_spawnedCornParticles", &P::_spawnedCornParticles)
      .Private("cornParticleCounter", &P::cornParticleCounter)
      .Field("leaveParticles", &P::leaveParticles)
      .Private("_spawnedleaveParticless", &P::_spawnedleaveParticless)
      .Private("leaveParticlesCounter", &P::leaveParticlesCounter)
      .Field("cubeParticle", &P::cubeParticle)
      .Private("_spawnedcubeParticles", &P::_spawnedcubeParticles)
      .Field("cornCubeParent", &P::cornCubeParent)
      .Private("cubeParticleCounter", &P::cubeParticleCounter)
      .Field("glassCaps", &P::glassCaps)
      .Private("_spawnedGlassCaps", &P::_spawnedGlassCaps)
      .Field("glassCapsParent", &P::glassCapsParent)
      .Private("glassCapsCounter", &P::glassCapsCounter)
      .Field("glassStraw", &P::glassStraw)
      .Private("_spawnedglassStraws", &P::_spawnedglassStraws)
      .Field("glassStrawParent", &P::glassStrawParent)
      .Private("glassStrawCounter", &P::glassStrawCounter)
      .Field("textParticle", &P::textParticle)
      .Private("_spawnedTextParticles", &P::_spawnedTextParticles)
      .Private("textParticleCounter", &P::textParticleCounter)
      .Field("SpawnCounter", &P::SpawnCounter)
      .Field("SpawnCounterCubes", &P::SpawnCounterCubes)
      .Field("finalTarget", &P::finalTarget)
      .Field("_mainBag", &P::_mainBag)
      .Field("finalTargetsSugarCane", &P::finalTargetsSugarCane)
      .Field("finalTargetsCorn", &P::finalTargetsCorn)
      .Field("stack", &P::stack)
      .Computed("_instance",
                [](const P& m, ReadContext& ctx) -> Json {
                  Ref<P> i = P::instance(m.scene());
                  return i ? ctx.PathOf(i.handle(), SlotTable::Kind::Component) : Json(nullptr);
                })
      .Field("isStack", &P::isStack)
      .Private("localScale", &P::localScale)
      .Op("ActivateParticle", &P::ActivateParticle)
      .Params({"target", "cropType"})
      .Op("ActivateText", &P::ActivateText)
      .Params({"target"})
      .Op("ActivateCubeCornParticles", &P::ActivateCubeCornParticles)
      .Params({"target"})
      .Op("ActivateGlass", &P::ActivateGlass)
      .Params({"target", "strawTarget", "objectToActive", "Straw"})
      .Op("ActivateGlassStraw", &P::ActivateGlassStraw)
      .Params({"StrawTarget", "strawObject"})
      .Op("SpawnParticles", &P::SpawnParticles)
      .Params({"counter"})
      .Op("SpawnCornCubes", &P::SpawnCornCubes)
      .Params({"counter"})
      .Op("ScaleUpDown", &P::ScaleUpDown);
}

}  // namespace sc
