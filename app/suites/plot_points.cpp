#include "suites/plot_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "suites/junit.h"

namespace sc {

namespace {

constexpr double kWidth = 640, kHeight = 420;
constexpr double kLeft = 80, kRight = 30, kTop = 40, kBottom = 70;
constexpr int kYTicks = 5;

bool ReadNumber(const std::string& text, double& v) {
  if (text.empty()) return false;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(v);
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string Px(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Where each value stands on the x axis, from 0 to 1.
std::vector<double> XPlaces(const std::vector<PlotPoint>& points) {
  std::vector<double> xs;
  bool numeric = true;
  for (const PlotPoint& p : points) {
    double v = 0;
    numeric = numeric && ReadNumber(p.label, v);
    xs.push_back(v);
  }
  double lo = xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end());
  double hi = xs.empty() ? 0 : *std::max_element(xs.begin(), xs.end());
  for (size_t i = 0; i < xs.size(); ++i) {
    if (numeric && hi > lo) {
      xs[i] = (xs[i] - lo) / (hi - lo);
    } else {
      xs[i] =
          points.size() > 1 ? static_cast<double>(i) / static_cast<double>(points.size() - 1) : 0.5;
    }
  }
  return xs;
}

std::string Text(double x, double y, const std::string& anchor, const std::string& text,
                 const std::string& extra = "") {
  return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + anchor + "\"" + extra +
         ">" + XmlEscape(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) +
         "\" " + style + "/>\n";
}

}  // namespace

bool GatherPoints(const PlotTable& table, size_t x, size_t y, std::vector<PlotPoint>& points,
                  std::string& why) {
  points.clear();
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const std::vector<std::string>& row = table.rows[r];
    double v = 0;
    if (row.size() != table.header.size() || !ReadNumber(row[y], v)) {
      why = "row " + std::to_string(r + 2) + ": expected " + std::to_string(table.header.size()) +
            " cells with a number under \"" + table.header[y] + "\"";
      return false;
    }
    auto it = std::find_if(points.begin(), points.end(),
                           [&](const PlotPoint& p) { return p.label == row[x]; });
    if (it == points.end()) {
      points.push_back({row[x], 0, v, v, 0});
      it = points.end() - 1;
    }
    it->mean += v;
    it->least = std::min(it->least, v);
    it->most = std::max(it->most, v);
    ++it->runs;
  }
  for (PlotPoint& p : points) p.mean /= static_cast<double>(p.runs);
  return true;
}

std::string PlotSvg(const std::vector<PlotPoint>& points, const std::string& xName,
                    const std::string& yName) {
  double lo = 0, hi = 1;
  for (const PlotPoint& p : points) {
    lo = std::min(lo, p.least);
    hi = std::max(hi, p.most);
  }
  hi += (hi - lo) * 0.05;
  double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  auto sx = [&](double f) { return kLeft + plotW * (0.05 + 0.9 * f); };
  auto sy = [&](double v) { return kTop + plotH * (1 - (v - lo) / (hi - lo)); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) +
                    "\" height=\"" + Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " +
                    Num(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += Text(kWidth / 2, 22, "middle", yName + " by " + xName, " font-size=\"14\"");
  std::string axis = "stroke=\"black\" stroke-width=\"1\"";
  svg += Line(kLeft, kTop, kLeft, kTop + plotH, axis);
  svg += Line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, axis);
  for (int t = 0; t <= kYTicks; ++t) {
    double v = lo + (hi - lo) * t / kYTicks;
    svg += Line(kLeft - 5, sy(v), kLeft, sy(v), axis);
    svg += Line(kLeft, sy(v), kLeft + plotW, sy(v), "stroke=\"#ddd\" stroke-width=\"1\"");
    svg += Text(kLeft - 8, sy(v) + 4, "end", Num(v));
  }
  std::vector<double> xs = XPlaces(points);
  std::string bar = "stroke=\"#1f5fa8\" stroke-width=\"1.5\"";
  for (size_t i = 0; i < points.size(); ++i) {
    const PlotPoint& p = points[i];
    double x = sx(xs[i]);
    svg += Line(x, kTop + plotH, x, kTop + plotH + 5, axis);
    svg += Text(x, kTop + plotH + 20, "middle", p.label);
    svg += Line(x, sy(p.least), x, sy(p.most), bar);
    svg += Line(x - 5, sy(p.least), x + 5, sy(p.least), bar);
    svg += Line(x - 5, sy(p.most), x + 5, sy(p.most), bar);
    svg += "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(sy(p.mean)) +
           "\" r=\"4\" fill=\"#1f5fa8\"><title>" +
           XmlEscape(p.label + ": mean " + Num(p.mean) + ", " + Num(p.least) + " to " +
                     Num(p.most) + " over " + std::to_string(p.runs) + " runs") +
           "</title></circle>\n";
  }
  svg += Text(kLeft + plotW / 2, kHeight - 20, "middle", xName);
  svg += Text(18, kTop + plotH / 2, "middle", yName,
              " transform=\"rotate(-90 18 " + Px(kTop + plotH / 2) + ")\"");
  svg += Text(kWidth - kRight, kHeight - 6, "end", "points: the mean; bars: the least to the most",
              " font-size=\"10\" fill=\"#555\"");
  return svg + "</svg>\n";
}

}  // namespace sc
