#pragma once
// Where a crusher blade is heading; None is a blade that stands still.
namespace sc {

enum class BladeState { MovingUp = 0, MovingDown = 1, None = 2 };

}  // namespace sc
