/*
 * Draws one figure of a report as an HTML figure element with an SVG chart of value against range,
 * one line or dot per load. svg_chart picks the limit table and the goal, make_scale derives the
 * axes from the report, and the draw functions append to one string using that shared Scale. SVG
 * paints later elements over earlier ones, so the order of the calls sets what lies on top: bands,
 * ticks, frame, goal, then loads. Values are placed by their logarithm, so only positive ones can
 * be drawn.
 */
#include "report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gameguide/classes.h"
#include "gameguide/quarry.h"
#include "report/page_style.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

// The drawing, in pixels: the plot area and the margins for tick and class labels.
constexpr double kWidth = 600, kHeight = 300;
constexpr double kLeft = 58, kRight = 34, kTop = 12, kBottom = 36;
// The plot area runs from x 58 to 566 and from y 12 to 264, which is 508 by 252.
constexpr double kPlotLeft = kLeft, kPlotRight = kWidth - kRight;
constexpr double kPlotTop = kTop, kPlotBottom = kHeight - kBottom;
constexpr double kLabelHeight = 11;  // a band narrower than this gets no label

// Rounds to whole pixels, halves away from zero.
std::string at(double pixel) { return whole(std::lround(pixel)); }

// The axes of one chart: linear in range, logarithmic in value.
struct Scale {
  // The log fields are exponents of ten, not values: 2 stands for 100.
  double range_low, range_high;
  double log_low, log_high;

  double x(double range) const {
    // A single range would divide by zero below, so it is placed in the middle, at 312.
    if (range_high == range_low) return (kPlotLeft + kPlotRight) / 2;
    return kPlotLeft + (range - range_low) / (range_high - range_low) * (kPlotRight - kPlotLeft);
  }
  // Pixels count downward, hence the subtraction from the bottom edge. With exponents 0 to 2, the
  // value 10 lies halfway, at 264 - 126 = 138. The value must be above 0.
  double y(double value) const {
    return kPlotBottom -
           (std::log10(value) - log_low) / (log_high - log_low) * (kPlotBottom - kPlotTop);
  }
  double value_low() const { return std::pow(10.0, log_low); }
  double value_high() const { return std::pow(10.0, log_high); }
};

// The value axis covers the positive values of every load and the goal, so the goal line falls
// inside the plot even when no load comes near it.
Scale make_scale(const Report& report, std::size_t figure, double goal) {
  Scale s{0, 0, 0, 1};
  if (!report.ranges.empty()) {
    auto [low, high] = std::minmax_element(report.ranges.begin(), report.ranges.end());
    s.range_low = *low;
    s.range_high = *high;
  }
  // The first positive value replaces both starting points; a `high` still at 0 afterwards means
  // that none was found.
  double low = std::numeric_limits<double>::infinity(), high = 0;
  for (const Load& load : report.loads) {
    for (const RangeFigures& r : load.ranges) {
      const double v = r.figures[figure].value;
      if (v > 0) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
  }
  if (goal > 0) {
    low = std::min(low, goal);
    high = std::max(high, goal);
  }
  // With nothing to plot the axis runs from 1 to 10, since the logarithms of infinity and 0 would
  // give no usable scale.
  if (high == 0) {
    low = 1;
    high = 10;
  }
  double log_low = std::log10(low), log_high = std::log10(high);
  // At least a third of a decade, and a little room above and below.
  if (log_high - log_low < 0.3) {
    // Widens evenly about the middle, which also keeps the divisor in y() above 0 when all values
    // are equal. If each is 100, the exponents become 1.85 and 2.15, then 1.835 and 2.165 with the
    // padding.
    const double middle = (log_high + log_low) / 2;
    log_low = middle - 0.15;
    log_high = middle + 0.15;
  }
  const double pad = (log_high - log_low) * 0.05;
  s.log_low = log_low - pad;
  s.log_high = log_high + pad;
  return s;
}

// The top class, "4H": its band in a limit table has no upper end.
constexpr int kTopClass = gameguide::kClassCount - 1;

// The lower and upper value of class k in a limit table; the top class has no upper end.
std::pair<double, double> class_span(const gameguide::LimitTable& table, int k) {
  // The lowest class starts at 0 whatever the table holds for it, and each class below the top
  // ends where the next begins.
  const double lower = k == 0 ? 0 : table[k];
  const double upper = k == kTopClass ? std::numeric_limits<double>::infinity() : table[k + 1];
  return {lower, upper};
}

void draw_bands(std::string& svg, const gameguide::LimitTable& table, const Scale& s) {
  svg += "<g class=\"band\">";
  for (int k = 0; k < gameguide::kClassCount; ++k) {
    auto [lower, upper] = class_span(table, k);
    // Clipping to the axis also replaces the infinite upper end and the lower end of 0, neither of
    // which has a place on a logarithmic scale. The title below still gives the unclipped limits.
    const double top_value = std::min(upper, s.value_high());
    const double bottom_value = std::max(lower, s.value_low());
    // Leaves out bands that lie wholly off the axis and those with equal limits.
    if (!(top_value > bottom_value)) continue;
    const double top = s.y(top_value), bottom = s.y(bottom_value);
    svg += "<rect class=\"band c" + whole(k) + "\" x=\"" + at(kPlotLeft) + "\" y=\"" + at(top) +
           "\" width=\"" + at(kPlotRight - kPlotLeft) + "\" height=\"" + at(bottom - top) +
           "\"><title>" + html_escaped(gameguide::class_text(k)) + ": " +
           plain(static_cast<float>(lower)) +
           (k == kTopClass ? " and more" : " to " + plain(static_cast<float>(upper))) +
           "</title></rect>";
    // The label sits in the right margin. Its y is the text's baseline, so 3.5 is added to bring
    // the letters to about the middle of the band.
    if (bottom - top >= kLabelHeight) {
      svg += "<text x=\"" + at(kPlotRight + 4) + "\" y=\"" + at((top + bottom) / 2 + 3.5) + "\">" +
             html_escaped(class_code(k)) + "</text>";
    }
  }
  svg += "</g>";
}

void draw_value_ticks(std::string& svg, const Scale& s) {
  // Rounding outward can take in decades that are only partly visible; the check on `l` drops
  // ticks beyond the axis. For exponents 1.8 to 3.1 the loop runs from 10 to 10000 and keeps 100,
  // 200, 500 and 1000.
  const int first = static_cast<int>(std::floor(s.log_low));
  const int last = static_cast<int>(std::ceil(s.log_high));
  // Within three decades, 2 and 5 get ticks of their own.
  const bool fine = s.log_high - s.log_low < 3;
  for (int decade = first; decade <= last; ++decade) {
    for (int step : {1, 2, 5}) {
      if (step != 1 && !fine) continue;
      const float value = static_cast<float>(step * std::pow(10.0, decade));
      const double l = std::log10(static_cast<double>(value));
      if (l < s.log_low || l > s.log_high) continue;
      const std::string y = at(s.y(value));
      svg += "<line class=\"tick\" x1=\"" + at(kPlotLeft) + "\" x2=\"" + at(kPlotRight) +
             "\" y1=\"" + y + "\" y2=\"" + y + "\"/><text x=\"" + at(kPlotLeft - 4) + "\" y=\"" +
             at(s.y(value) + 3.5) + "\" text-anchor=\"end\">" + plain(value) + "</text>";
    }
  }
}

// Ticks stand at the report's own ranges rather than at round steps.
void draw_range_ticks(std::string& svg, const Report& report, const Scale& s) {
  for (float range : report.ranges) {
    const std::string x = at(s.x(range));
    svg += "<line class=\"tick\" x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + at(kPlotTop) +
           "\" y2=\"" + at(kPlotBottom) + "\"/><text x=\"" + x + "\" y=\"" + at(kPlotBottom + 13) +
           "\" text-anchor=\"middle\">" + plain(range) + "</text>";
  }
  svg += "<text x=\"" + at((kPlotLeft + kPlotRight) / 2) + "\" y=\"" + at(kHeight - 6) +
         "\" text-anchor=\"middle\">range, yd</text>";
}

// Needs a goal above 0 that make_scale has already taken into the axis.
void draw_goal(std::string& svg, double goal, int cls, const Scale& s) {
  const std::string y = at(s.y(goal));
  svg += "<line class=\"goal\" x1=\"" + at(kPlotLeft) + "\" x2=\"" + at(kPlotRight) + "\" y1=\"" +
         y + "\" y2=\"" + y + "\"/><text x=\"" + at(kPlotLeft + 4) + "\" y=\"" + at(s.y(goal) - 3) +
         "\" font-weight=\"600\">class " + html_escaped(gameguide::class_text(cls)) + " from " +
         plain(static_cast<float>(goal)) + "</text>";
}

// The value and class of a load at each range, for the line's title.
std::string line_title(const Load& load, std::size_t figure, bool rated) {
  std::string title = whole(load.position) + " " + load_title(load) + ":";
  // Lists each range in stored order, including values of 0 or less that the line itself leaves
  // out.
  for (const RangeFigures& r : load.ranges) {
    const Rated& f = r.figures[figure];
    title += " " + plain(r.range) + " yd " + plain(f.value);
    if (rated) title += " (" + gameguide::class_text(f.cls) + ")";
    title += ";";
  }
  // Removes the last ";", or the ":" when the load has no ranges.
  title.pop_back();
  return html_escaped(title);
}

// `index` is the load's place in the report and picks the colour, while data-load carries its
// record number.
void draw_load(std::string& svg, const Load& load, std::size_t index, std::size_t figure,
               bool rated, const Scale& s) {
  std::vector<const RangeFigures*> shown;
  for (const RangeFigures& r : load.ranges) {
    if (r.figures[figure].value > 0) shown.push_back(&r);
  }
  // Values of 0 or less have no place on the logarithmic axis.
  if (shown.empty()) return;
  // A polyline joins its points in the order given, so they must run from left to right. Sorting
  // pointers leaves the report's own order alone.
  std::stable_sort(shown.begin(), shown.end(), [](const RangeFigures* a, const RangeFigures* b) {
    return a->range < b->range;
  });
  // Begins with the quote that closes the attribute both shapes leave open, cy or points, then
  // ends the start tag and adds the title.
  const std::string style = "\" data-load=\"" + whole(load.position) +
                            "\" style=\"stroke:" + load_colour(index) + "\"><title>" +
                            line_title(load, figure, rated) + "</title>";
  // A line needs two points, so a lone value is drawn as a dot.
  if (shown.size() == 1) {
    const RangeFigures& r = *shown.front();
    svg += "<circle class=\"ln\" r=\"3\" cx=\"" + at(s.x(r.range)) + "\" cy=\"" +
           at(s.y(r.figures[figure].value)) + style + "</circle>";
    return;
  }
  svg += "<polyline class=\"ln\" points=\"";
  for (const RangeFigures* r : shown) {
    svg += at(s.x(r->range)) + "," + at(s.y(r->figures[figure].value)) + " ";
  }
  // Drops the blank after the last point.
  svg.pop_back();
  svg += style + "</polyline>";
}

}  // namespace

std::string svg_chart(const Report& report, std::size_t figure, int cls) {
  const Figure& f = report.figures[figure];
  const gameguide::LimitTable* table = bounds_of(f, report.working);
  // A goal of 0 means no goal line: either the figure has no limit table, or the class is the
  // lowest, which has no limit to reach.
  const double goal = table != nullptr && cls > 0 ? (*table)[cls] : 0;
  const Scale s = make_scale(report, figure, goal);
  std::string svg = "<figure class=\"chart\" id=\"chart-" + whole(static_cast<long>(figure)) +
                    "\"><figcaption>" + html_escaped(f.label);
  // The key is added only where it tells the reader more than the label.
  if (f.key != f.label) svg += " (" + html_escaped(f.key) + ")";
  if (!f.rated()) svg += ", not rated";
  svg += "</figcaption><svg class=\"chart\" viewBox=\"0 0 " + at(kWidth) + " " + at(kHeight) +
         "\" role=\"img\" aria-label=\"" + html_escaped(f.label) + " against range\">";
  if (table != nullptr) draw_bands(svg, *table, s);
  draw_value_ticks(svg, s);
  draw_range_ticks(svg, report, s);
  svg += "<rect class=\"plot\" x=\"" + at(kPlotLeft) + "\" y=\"" + at(kPlotTop) + "\" width=\"" +
         at(kPlotRight - kPlotLeft) + "\" height=\"" + at(kPlotBottom - kPlotTop) + "\"/>";
  if (goal > 0) draw_goal(svg, goal, cls, s);
  svg += "<g>";
  for (std::size_t i = 0; i < report.loads.size(); ++i) {
    draw_load(svg, report.loads[i], i, figure, f.rated(), s);
  }
  svg += "</g></svg></figure>\n";
  return svg;
}

}  // namespace ggreport
