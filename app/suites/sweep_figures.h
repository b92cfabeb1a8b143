#pragma once
// What a sweep's row holds of a run: every figure of the autopilot's summary (its real-time
// speed aside, which no two runs share), named for the CSV's header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sc {

class Autopilot;

using Figures = std::vector<std::pair<std::string, std::string>>;

Figures RunFigures(const Autopilot& pilot, size_t faults, int64_t frames, double gameTime);

}  // namespace sc
