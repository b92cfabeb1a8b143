#pragma once
// The rim light of the highlight shader: its strength and its on (1) / off (0) switch. The
// highlight and the bomb write these on material assets, so every object sharing one glows.
namespace sc {

inline constexpr const char* kRimScaleProperty = "_Rimlightscale";
inline constexpr const char* kRimEnableProperty = "_Enablerimlight";

}  // namespace sc
