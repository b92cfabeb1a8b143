#pragma once
// The one tween the dissolve pieces run: a float goes linearly to a target for its owner (the
// tween ends with the owner), and after each step the new value is shown on the materials.
#include <functional>

#include "platform/core/component.h"

namespace sc {

void TweenLinear(const Component& owner, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration, std::function<void()> afterStep);

// The piece's own fromValue runs to `to`; `show(piece)` follows each step. A destroyed piece
// reads as 0 and takes no writes.
template <class Piece, class Show>
void TweenFromValue(Piece& piece, float to, float duration, Show show) {
  Ref<Piece> self(&piece);
  TweenLinear(
      piece, [self] { return self ? self->fromValue : 0.0f; },
      [self](float v) {
        if (self) self->fromValue = v;
      },
      to, duration,
      [self, show] {
        if (self) show(*self);
      });
}

}  // namespace sc
