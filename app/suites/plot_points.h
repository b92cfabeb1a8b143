#pragma once
// A sweep's figure gathered by a varied value: the values in the order the grid makes them.
#include <string>
#include <vector>

namespace sc {

struct PlotPoint {
  std::string label;  // the varied value as written
  double mean = 0, least = 0, most = 0;
  size_t runs = 0;
};

struct PlotTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// False (with `why`) when a row cannot be read or a cell of `y` is not a number.
bool GatherPoints(const PlotTable& table, size_t x, size_t y, std::vector<PlotPoint>& points,
                  std::string& why);

// The SVG text: axes with ticks and labels, a point and an error bar for each value. Values
// that all read as numbers stand at their place on the x axis, other values evenly.
std::string PlotSvg(const std::vector<PlotPoint>& points, const std::string& xName,
                    const std::string& yName);

}  // namespace sc
