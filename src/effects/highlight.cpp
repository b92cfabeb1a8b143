/*
 * Drives the rim light strength of the listed materials along a sine of game time. Start fixes the
 * distance between the two strengths, then each Update works out the current strength in scale and
 * setValue copies it to the materials. The on/off switch is a separate material property, so the
 * pulse keeps running whichever way the switch stands.
 */
#include "effects/highlight.h"

#include <cmath>

#include "effects/rim_light_material.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"
#include "platform/view/material.h"

namespace sc {

void Highlight::Register(Registry& r) {
  r.Component<Highlight>("Highlight")
      .Describe("Pulses the rim light of shared materials, and switches it on and off with Space.")
      .Field("minValue", &Highlight::minValue)
      .Doc("The rim light strength at the bottom of a pulse.")
      .Field("maxValue", &Highlight::maxValue)
      .Doc("The rim light strength at the top of a pulse.")
      .Field("freq", &Highlight::freq)
      .Doc("Pulse speed in radians per second of game time.")
      .Field("mat", &Highlight::mat)
      .Doc("The material assets pulsed; every object using them pulses with them.")
      .Private("scale", &Highlight::scale)
      .Doc("The current strength.")
      .Private("range", &Highlight::range)
      .Doc("The distance between the two strengths.")
      .Op("keyPressed", &Highlight::keyPressed)
      .Doc("Flips the rim light switch (_Enablerimlight) of every material; Space does it too.")
      .Op("setValue", &Highlight::setValue)
      .Doc("Writes the current strength to every material.")
      .NeedsNothing();
}

void Highlight::Start() {
  setValue();
  range = maxValue - minValue;
}

void Highlight::Update() {
  if (scene().input().GetKeyDown(Key::Space)) keyPressed();
  double now = scene().time().time;
  // The sine plus 1 runs from 0 to 2, and half the range scales that to 0..range. With strengths 0
  // and 1, a sine of 0 gives 0.5 and a sine of -1 gives 0. The range is the one taken at Start, so
  // a later change of maxValue alone does not alter the pulse.
  scale = minValue + range * 0.5f * static_cast<float>(std::sin(freq * now) + 1.0);
  setValue();
}

void Highlight::setValue() {
  for (int i = 0; i < mat.Count(); ++i) mat[i]->SetFloat(kRimScaleProperty, scale);
}

void Highlight::keyPressed() {
  for (int i = 0; i < mat.Count(); ++i) {
    Material& m = *mat[i];
    // Each material flips its own value, 0 to 1 or 1 to 0, so materials that start out different
    // stay opposite.
    m.SetFloat(kRimEnableProperty, 1.0f - m.GetFloat(kRimEnableProperty));
  }
}

// The assets outlive the run: the rim light is left off for the next one.
void Highlight::OnApplicationQuit() {
  for (int i = 0; i < mat.Count(); ++i) mat[i]->SetFloat(kRimEnableProperty, 0.0f);
}

}  // namespace sc
