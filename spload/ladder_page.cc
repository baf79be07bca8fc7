/*
 * Turns a worked-out ladder into one HTML string: the chart, the table, a line about the load and
 * the findings are each built as text and joined at the end. A pass over the steps fixes the range
 * of values, and the two scales made from it place the data in the chart. The chart's parts are
 * appended in painting order, since SVG draws later elements over earlier ones. Names, titles,
 * charge texts and finding lines pass through escaped() on their way into the markup.
 */
#include "spload/ladder_page.h"

#include <algorithm>
#include <cmath>

#include "ballistics/units.h"
#include "common/html_text.h"
#include "spload/columns.h"

namespace spload {

namespace {

std::string escaped(std::string_view text) { return common::html_escaped(text); }

// The plot area within the picture, in its own pixels.
constexpr double kWidth = 720, kHeight = 400;
// The left and bottom margins are the wide ones because the tick labels and axis titles sit there.
// That leaves 630 by 330 pixels for the data.
constexpr double kLeft = 70, kRight = 20, kTop = 20, kBottom = 50;

// A step of ticks of about `count` over a span: 1, 2 or 5 times a power of ten.
double tick_step(double span, int count) {
  // The span must be above 0, as its logarithm is taken. A span of 130 with a count of 6 gives
  // 21.7, so the power is 10 and the step 50, the first candidate that reaches it.
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= rough) return m * power;
  }
  // Covers rounding in the logarithm or the power that leaves even 10 * power a hair below rough.
  return 10 * power;
}

// A linear map. low and high must differ, since their difference is the divisor; from may be
// larger than to, which turns the axis round.
struct Scale {
  double low, high, from, to;  // values low..high onto pixels from..to
  double at(double v) const { return from + (v - low) / (high - low) * (to - from); }
};

// These class names are the ones ladder_page writes into its markup, so a class renamed in one
// place must be renamed in the other.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "svg.ladder{max-width:100%;height:auto;background:#fff}"
    "svg .axis{stroke:#444;stroke-width:1}svg .grid{stroke:#ddd;stroke-width:1}"
    "svg .flat{fill:#cfe8cf}svg .sd{stroke:#a33;stroke-width:2}"
    "svg .means{fill:none;stroke:#236;stroke-width:2}svg .mean{fill:#236}"
    "svg text{font-size:12px;fill:#222}"
    "table.ladder{border-collapse:collapse;margin-top:1em}"
    "table.ladder th,table.ladder td{border:1px solid #bbb;padding:0.2em 0.6em;"
    "text-align:right}tr.flat td{background:#cfe8cf}tr.falls td{color:#a33}"
    ".findings{margin-top:1em}.findings h2{font-size:1.2em}.findings p{margin:0.3em 0}.findings "
    "p.item{margin-left:1.5em}"
    "pre.command{background:#f4f4f4;padding:0.5em;margin:0.3em 0}"
    // On a phone the table scrolls in its own box, not the page.
    ".scroll{overflow-x:auto;max-width:100%}"
    "@media (max-width:480px){body{margin:0.5em}"
    "table.ladder th,table.ladder td{padding:0.15em 0.3em;font-size:13px}}";

}  // namespace

// The steps must not be empty, and series_names needs an entry for each step at the same index.
std::string ladder_page(const Ladder& ladder, const LadderHeading& heading,
                        const std::vector<std::string>& series_names) {
  const std::string& powder = heading.powder;
  const bool metric = ladder.metric;
  const std::string speed = metric ? "m/s" : "ft/s";
  const std::string mass = metric ? "g" : "gr";
  // Only the charge is converted here. The speeds are plotted as the statistics give them, so they
  // must already be in the unit that ladder.metric names.
  const double per_unit = metric ? ballistics::kGramsPerGrain : 1;
  auto charge = [&](const Step& s) { return s.rung.charge_gr * per_unit; };
  // One shot has no SD; 0 shrinks the step's range to its mean.
  auto sd = [](const Step& s) { return s.stats.count() > 1 ? s.stats.sd_value() : 0.0; };

  // The ends of the charge axis are taken without a search, so the steps must stand in rising
  // order of charge.
  double cl = charge(ladder.steps.front()), ch = charge(ladder.steps.back());
  double vl = 1e300, vh = -1e300;
  for (const Step& s : ladder.steps) {
    vl = std::min(vl, s.stats.mean_value() - sd(s));
    vh = std::max(vh, s.stats.mean_value() + sd(s));
  }
  // The floors keep both spans above zero: a lone step of one shot still gets a charge axis 0.1
  // wide and a velocity axis 2 high. Charges from 40 to 42 get a pad of 0.1, so the axis runs from
  // 39.9 to 42.1.
  const double cpad = std::max((ch - cl) * 0.05, 0.05), vpad = std::max((vh - vl) * 0.08, 1.0);
  const Scale x{cl - cpad, ch + cpad, kLeft, kWidth - kRight};
  // Pixel rows count downwards, so the lowest velocity maps to 350, the bottom of the plot, and
  // the highest to 20.
  const Scale y{vl - vpad, vh + vpad, kHeight - kBottom, kTop};

  std::string title = "Powder ladder" + (powder.empty() ? "" : ": " + powder);
  std::string svg = "<svg class=\"ladder\" viewBox=\"0 0 " + fixed(kWidth, 0) + " " +
                    fixed(kHeight, 0) + "\" width=\"" + fixed(kWidth, 0) + "\" height=\"" +
                    fixed(kHeight, 0) + "\" role=\"img\" aria-label=\"" +
                    escaped("mean velocity against charge") + "\">\n";
  // first and last are indexes into steps, both inside the band. The shading is written before the
  // rest so that grid, bars and points lie over it.
  for (const FlatBand& band : ladder.bands) {
    const double a = x.at(charge(ladder.steps[band.first]));
    const double b = x.at(charge(ladder.steps[band.last]));
    svg += "<rect class=\"flat\" x=\"" + fixed(a, 1) + "\" y=\"" + fixed(kTop, 1) + "\" width=\"" +
           fixed(b - a, 1) + "\" height=\"" + fixed(kHeight - kTop - kBottom, 1) +
           "\"><title>flat spot " + escaped(ladder.steps[band.first].rung.charge_text) + "-" +
           escaped(ladder.steps[band.last].rung.charge_text) + " " + mass + "</title></rect>\n";
  }
  const double vstep = tick_step(y.low < y.high ? y.high - y.low : 1, 6);
  // Starts at the first multiple of vstep on the axis. From 2713 to 2843 the step is 50 and the
  // lines stand at 2750 and 2800.
  for (double v = std::ceil(y.low / vstep) * vstep; v <= y.high; v += vstep) {
    svg += "<line class=\"grid\" x1=\"" + fixed(kLeft, 1) + "\" x2=\"" + fixed(kWidth - kRight, 1) +
           "\" y1=\"" + fixed(y.at(v), 1) + "\" y2=\"" + fixed(y.at(v), 1) + "\"/>" + "<text x=\"" +
           fixed(kLeft - 6, 1) + "\" y=\"" + fixed(y.at(v) + 4, 1) + "\" text-anchor=\"end\">" +
           brief(v, 1) + "</text>\n";
  }
  for (const Step& s : ladder.steps) {
    svg += "<text x=\"" + fixed(x.at(charge(s)), 1) + "\" y=\"" + fixed(kHeight - kBottom + 18, 1) +
           "\" text-anchor=\"middle\">" + escaped(s.rung.charge_text) + "</text>\n";
  }
  svg += "<line class=\"axis\" x1=\"" + fixed(kLeft, 1) + "\" x2=\"" + fixed(kLeft, 1) +
         "\" y1=\"" + fixed(kTop, 1) + "\" y2=\"" + fixed(kHeight - kBottom, 1) + "\"/>" +
         "<line class=\"axis\" x1=\"" + fixed(kLeft, 1) + "\" x2=\"" + fixed(kWidth - kRight, 1) +
         "\" y1=\"" + fixed(kHeight - kBottom, 1) + "\" y2=\"" + fixed(kHeight - kBottom, 1) +
         "\"/>\n<text x=\"" + fixed((kLeft + kWidth - kRight) / 2, 1) + "\" y=\"" +
         fixed(kHeight - 10, 1) + "\" text-anchor=\"middle\">charge, " + mass + "</text>" +
         "<text x=\"16\" y=\"" + fixed((kTop + kHeight - kBottom) / 2, 1) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
         fixed((kTop + kHeight - kBottom) / 2, 1) + ")\">mean velocity, " + speed + "</text>\n";
  // Gathered in the same pass as the bars but written after them, so the line lies over the bars.
  std::string points;
  for (const Step& s : ladder.steps) {
    const double cx = x.at(charge(s)), cy = y.at(s.stats.mean_value());
    if (s.stats.count() > 1) {
      svg += "<line class=\"sd\" x1=\"" + fixed(cx, 1) + "\" x2=\"" + fixed(cx, 1) + "\" y1=\"" +
             fixed(y.at(s.stats.mean_value() - sd(s)), 1) + "\" y2=\"" +
             fixed(y.at(s.stats.mean_value() + sd(s)), 1) + "\"/>\n";
    }
    points += (points.empty() ? "" : " ") + fixed(cx, 1) + "," + fixed(cy, 1);
  }
  svg += "<polyline class=\"means\" points=\"" + points + "\"/>\n";
  // A pass of its own puts the dots on top of the line.
  for (const Step& s : ladder.steps) {
    svg += "<circle class=\"mean\" cx=\"" + fixed(x.at(charge(s)), 1) + "\" cy=\"" +
           fixed(y.at(s.stats.mean_value()), 1) + "\" r=\"4\"><title>" +
           escaped(s.rung.charge_text) + " " + mass + ": " +
           s.stats.mean(chrono::kMeanDecimals).text() + " " + speed + "</title></circle>\n";
  }
  svg += "</svg>\n";

  std::string table = "<div class=\"scroll\"><table class=\"ladder\">\n<thead><tr><th>charge, " +
                      mass + "</th><th>series</th><th>shots</th><th>mean, " + speed +
                      "</th><th>SD (n-1)</th><th>ES</th><th>gain, " + speed + " per " +
                      (metric ? "gram" : "grain") + "</th><th>flat</th></tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < ladder.steps.size(); ++i) {
    const Step& s = ladder.steps[i];
    // A step that is both flat and falling shows as flat, here and in the last column. The SD and
    // ES cells stay empty below two shots, and the same count test guards the dereference of those
    // results.
    table += std::string(s.flat    ? "<tr class=\"flat\">"
                         : s.falls ? "<tr class=\"falls\">"
                                   : "<tr>") +
             "<td>" + escaped(s.rung.charge_text) + "</td><td>" + escaped(series_names[i]) +
             "</td><td>" + std::to_string(s.stats.count()) + "</td><td>" +
             s.stats.mean(chrono::kMeanDecimals).text() + "</td><td>" +
             (s.stats.count() > 1 ? s.stats.sd(chrono::kSdDecimals)->text() : "") + "</td><td>" +
             (s.stats.count() > 1 ? s.stats.spread(ladder.spread_decimals)->text() : "") +
             "</td><td>" + (s.gain ? gain_text(*s.gain) : "") + "</td><td>" +
             (s.flat    ? "yes"
              : s.falls ? "falls"
                        : "") +
             "</td></tr>\n";
  }
  table += "</tbody>\n</table></div>\n";

  // What the ladder is of: the powder, the bullet, the files.
  std::string about = "<p class=\"about\">";
  if (!heading.bullet.empty()) about += "Bullet: " + escaped(heading.bullet) + ". ";
  about += heading.files.size() == 1 ? "File: " : "Files: ";
  for (std::size_t i = 0; i < heading.files.size(); ++i) {
    const LadderHeading::File& file = heading.files[i];
    about += (i ? ", " : "") + std::string("<code>") + escaped(file.name) + "</code>" +
             (file.title.empty() ? "" : " (" + escaped(file.title) + ")");
  }
  about += ".</p>\n";
  const std::string bars =
      "<p class=\"bars\">Each point is the mean velocity of a charge; its bar reaches one SD "
      "(n-1) of its shots below and above the mean. Shaded: the flat spots.</p>\n";
  // The findings, as the text says them.
  std::string found = "<div class=\"findings\">\n<h2>What the ladder says</h2>\n";
  for (const LadderFinding& finding : findings(ladder, series_names)) {
    // The lines of a command share one block, joined by newlines, so that it can be copied whole.
    if (finding.command) {
      found += "<div class=\"scroll\"><pre class=\"command\">";
      for (std::size_t i = 0; i < finding.lines.size(); ++i) {
        found += (i ? "\n" : "") + escaped(finding.lines[i]);
      }
      found += "</pre></div>\n";
      continue;
    }
    for (const std::string& line : finding.lines) {
      // HTML collapses leading spaces, so the text's indent of two becomes a class that indents by
      // margin.
      const bool item = line.starts_with("  ");
      found += std::string(item ? "<p class=\"item\">" : "<p>") +
               escaped(item ? line.substr(2) : line) + "</p>\n";
    }
  }
  found += "</div>\n";
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         escaped(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
         escaped(title) + "</h1>\n" + about + svg + bars + table + found + "</body>\n</html>\n";
}

}  // namespace spload
