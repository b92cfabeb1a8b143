#pragma once
// `sugarcorn sweep-plot results.csv --y FIGURE --x VARIED -o plot.svg`: one figure of a sweep
// against one varied value: for each value the mean over its runs as a point, the least and
// the most as an error bar. A plain SVG file written by hand.
#include <iosfwd>
#include <string>

namespace sc {

struct PlotOptions {
  std::string csv, x, y, out;
};

// 0 written; 2 when the file is not a sweep's, a column is missing or a figure is not a number.
int SweepPlot(const PlotOptions& options, std::ostream& err);

}  // namespace sc
