#pragma once
// The pickup manager with only its corn cube pool, for the corn station's tests: `count`
// cubes tagged "CornCubes", each with a kinematic body and a small box, made under "Cubes".
#include "harvest/particle_manager.h"
#include "platform/physics/physics.h"
#include "support/test_world.h"

namespace sc::test {

inline ParticleManager& AddCubePool(TestWorld& world, int count) {
  auto& pm = world.AddTo<ParticleManager>("Particles");
  pm.transform().SetPosition({0, -50, 0});
  GameObject& cube = world.scene->CreateTemplate("CornCube");
  cube.SetTag("CornCubes");
  world.Add<RigidBody>(cube).isKinematic = true;
  world.Add<BoxCollider>(cube).size = {0.2f, 0.2f, 0.2f};
  pm.cubeParticle = &cube;
  pm.cornCubeParent = &world.Object("Cubes").transform();
  pm.SpawnCounterCubes = count;
  return pm;
}

}  // namespace sc::test
