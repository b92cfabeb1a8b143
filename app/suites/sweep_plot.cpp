/*
 * Draws two columns of a sweep's CSV file against each other as an SVG file. ReadTable loads the
 * header and rows, Column turns the two chosen names into indexes, GatherPoints makes points from
 * them, and PlotSvg gives the text to write. The output file is opened after all of these succeed,
 * so bad input leaves an earlier plot as it was.
 */
#include "suites/sweep_plot.h"

#include <algorithm>
#include <fstream>
#include <ostream>

#include "suites/csv.h"
#include "suites/plot_points.h"

namespace sc {

namespace {

bool ReadTable(const std::string& path, PlotTable& table, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = path + ": cannot read the file";
    return false;
  }
  std::string line;
  std::vector<std::string> cells;
  for (size_t n = 1; std::getline(in, line); ++n) {
    if (!ParseCsvRow(line, cells)) {
      why = path + ":" + std::to_string(n) + ": not a CSV row (a quote left open)";
      return false;
    }
    if (n == 1) {
      table.header = cells;
    } else {
      table.rows.push_back(cells);
    }
  }
  // A header without rows is refused too.
  if (table.header.empty() || table.rows.empty()) {
    why = path + ": no rows to plot";
    return false;
  }
  return true;
}

bool Column(const PlotTable& table, const std::string& name, const char* option, size_t& at,
            std::string& why) {
  // Names must match exactly; if the header repeats a name, the first column wins.
  auto it = std::find(table.header.begin(), table.header.end(), name);
  if (it != table.header.end()) {
    at = static_cast<size_t>(it - table.header.begin());
    return true;
  }
  why = std::string(option) + " '" + name + "': no such column; the columns are:";
  for (const std::string& h : table.header) why += "\n  " + h;
  return false;
}

}  // namespace

int SweepPlot(const PlotOptions& o, std::ostream& err) {
  PlotTable table;
  std::vector<PlotPoint> points;
  size_t x = 0, y = 0;
  std::string why;
  // The chain stops at the first failure, so why holds that step's reason, and x and y are set
  // before GatherPoints uses them.
  if (!ReadTable(o.csv, table, why) || !Column(table, o.x, "--x", x, why) ||
      !Column(table, o.y, "--y", y, why) || !GatherPoints(table, x, y, points, why)) {
    err << "sugarcorn sweep-plot: " << why << "\n";
    return 2;
  }
  std::ofstream out(o.out, std::ios::binary);
  out << PlotSvg(points, o.x, o.y);
  // Closing flushes what is still buffered, so the test below sees late write errors as well as a
  // failed open.
  out.close();
  if (!out) {
    err << "sugarcorn sweep-plot: cannot write " << o.out << "\n";
    return 2;
  }
  return 0;
}

}  // namespace sc
