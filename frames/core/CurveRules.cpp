/*
 * Does the arithmetic of the dimmer curve pages. It interpolates 256 curve bytes from set points
 * (-1 for none) and maps widget pixels to curve positions and values through a chart geometry. It
 * also keeps every dimmer's left and right curve index in step when curves are removed or
 * reordered, setting the project's Modified flag only when an index changed.
 */
#include "frames/core/CurveRules.h"

#include "model/Modul.h"
#include "model/base/TextUtils.h"
#include "project/Projekt.h"

#include <algorithm>

namespace zyn {

TSetPoints NoSetPoints() {
  TSetPoints p;
  p.fill(-1);
  return p;
}

bool IsBlankCurve(const std::array<uint8_t, 256>& curve) {
  for (const uint8_t v : curve)
    if (v != 0) return false;
  return true;
}

void InterpolateCurve(const TSetPoints& points, std::array<uint8_t, 256>& curve, bool fillTail) {
  int a = 0;
  for (int i = 1; i <= 255; ++i) {
    // a is the last set point seen; each pair of consecutive set points is joined by a line, and
    // positions without a point are skipped. Example: 0 at 0 and 100 at 4 give slope 25 and bytes
    // 0, 25, 50, 75, 100.
    if (points[static_cast<size_t>(a)] == -1 || points[static_cast<size_t>(i)] == -1) continue;
    const int pa = points[static_cast<size_t>(a)];
    const double slope = static_cast<double>(points[static_cast<size_t>(i)] - pa) / (i - a);
    for (int j = a; j <= i; ++j) curve[static_cast<size_t>(j)] = static_cast<uint8_t>(RoundEven((j - a) * slope) + pa);
    a = i;
  }
  // Behind the last set point a blank curve holds the point's value: a new curve would otherwise fall
  // back to 0 there (the dimmer off at the top positions). A drawn curve keeps its bytes there, so
  // reshaping its start leaves the rest as the user had it.
  if (!fillTail || points[0] == -1) return;
  // a now holds the last set point, so every later byte takes its value; with a set point at 255
  // the loop does nothing.
  for (int j = a + 1; j <= 255; ++j) curve[static_cast<size_t>(j)] = static_cast<uint8_t>(points[static_cast<size_t>(a)]);
}

TChartGeometry ChartGeometry(int width, int height, int leftMargin, int rightMargin, int topMargin, int bottomMargin,
                             double xMax, double xStep, double yMax, double yStep) {
  TChartGeometry g;
  g.Left = leftMargin;
  g.Top = topMargin;
  g.Right = width - rightMargin;
  g.Bottom = height - bottomMargin;
  const double w = g.Right - g.Left;
  const double h = g.Bottom - g.Top;
  if (xMax > 0) {
    g.XScale = w / xMax;
    // XGrid is the pixel distance between grid lines: a 200-pixel plot with xMax 255 and xStep 51
    // has 5 steps of 40 pixels.
    if (xStep > 0) g.XGrid = w / (xMax / xStep);
  }
  if (yMax > 0) {
    g.YScale = h / yMax;
    if (yStep > 0) g.YGrid = h / (yMax / yStep);
  }
  return g;
}

int CursorPosition(const TChartGeometry& g, int x) {
  if (x < g.Left) return 0;
  if (x > g.Right) return 255;
  return g.XScale > 0 ? static_cast<int>(RoundEven((x - g.Left) / g.XScale)) : 0;
}

int CursorValue(const TChartGeometry& g, double yMax, int y) {
  if (y < g.Top) return 255;
  if (y > g.Bottom) return 0;
  // y grows downward, so the value is yMax minus the scaled distance from the top; above the plot
  // it is 255, below it 0.
  return g.YScale > 0 ? static_cast<int>(RoundEven(yMax - (y - g.Top) / g.YScale)) : 0;
}

bool InPlot(const TChartGeometry& g, int x, int y) {
  return x >= g.Left && x <= g.Right && y >= g.Top && y <= g.Bottom;
}

namespace {
template <class F>
void ForEachDimmer(const TZYNProjekt& projekt, F f) {
  for (int s = 0; s < projekt.Steuermodule.Count(); ++s) {
    const TSteuermodul& stm = *projekt.Steuermodule.GetSteuermodul(s);
    for (int m = 0; m < stm.Module.Count(); ++m) {
      TModul& modul = *stm.Module.GetModul(m);
      if (modul.Dimmerzusatz) f(modul.DimmerDaten);
    }
  }
}
}  // namespace

bool CurveInUse(const TZYNProjekt& projekt, int index) {
  bool used = false;
  ForEachDimmer(projekt,
                [&](const TDimmerDaten& d) { used = used || d.LeftKennlinie == index || d.RightKennlinie == index; });
  return used;
}

bool CurveRemoved(TZYNProjekt& projekt, int index) {
  bool changed = false;
  ForEachDimmer(projekt, [&](TDimmerDaten& d) {
    for (int32_t* ref : {&d.LeftKennlinie, &d.RightKennlinie})
      if (*ref > index) {
        --*ref;
        changed = true;
      }
  });
  if (changed) projekt.Modified = true;
  return changed;
}

bool CurvesReplaced(TZYNProjekt& projekt, const std::vector<std::string>& before,
                    const std::vector<std::string>& after) {
  bool changed = false;
  ForEachDimmer(projekt, [&](TDimmerDaten& d) {
    for (int32_t* ref : {&d.LeftKennlinie, &d.RightKennlinie}) {
      // The old index finds the curve's name in before, and that name's position in after becomes
      // the new index; out-of-range, unnamed or vanished curves keep their index.
      if (*ref < 0 || static_cast<size_t>(*ref) >= before.size()) continue;
      const std::string& name = before[static_cast<size_t>(*ref)];
      if (name.empty()) continue;
      const auto found = std::find(after.begin(), after.end(), name);
      if (found == after.end()) continue;
      const auto place = static_cast<int32_t>(found - after.begin());
      if (place == *ref) continue;
      *ref = place;
      changed = true;
    }
  });
  if (changed) projekt.Modified = true;
  return changed;
}

}  // namespace zyn
