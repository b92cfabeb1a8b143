#pragma once
// `sugarcorn sweep-merge A.csv B.csv ...`: the shards of one sweep joined into the bytes one
// whole run writes: the header once, the rows in grid order (by their run number).
#include <iosfwd>
#include <string>
#include <vector>

namespace sc {

// 0 merged; 2 when a file cannot be read, the headers differ, or two files hold the same run
// with other figures.
int SweepMerge(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace sc
