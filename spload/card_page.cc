/*
 * Builds the hunter's card as one HTML string, styles and drawings included. The page grows from
 * top to bottom by appending: the verdict and heading paragraphs first, then the range table, the
 * two SVG pictures and the grid of figures. The table's columns come from card_columns, while the
 * pictures and the grid read the card's lines directly. A small linear scale turns ranges, lengths
 * and shares into drawing positions for both pictures. A card without lines has to stop after the
 * heading, because the pictures and the grid take the first line without checking for it.
 */
#include "spload/card_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ballistics/units.h"
#include "common/html_text.h"
#include "spload/columns.h"

namespace spload {

namespace {

using common::html_escaped;

// Both pictures are drawn in a box of this many units across; the page scales them.
constexpr double kWidth = 600;
constexpr double kPathHeight = 200;
constexpr double kVerdictHeight = 120;
// The left margin holds the scale's labels, which end 4 units before kLeft, and the bottom margin
// holds the range labels. The plot of the path is thus 600 - 48 - 22 = 530 units wide.
constexpr double kLeft = 48, kRight = 22, kTop = 10, kBottom = 24;

// The selectors match class names written by the functions below, so a rename has to be made in
// both places. Screens up to 600 px wide drop the `wide` columns of the card table, and print
// drops the `working` section. The sticky first column needs a background of its own, repeated in
// green for `yes` rows, or the cells scrolling under it would show through. The page test rejects
// "url(", "@import" and "//" anywhere in the page.
constexpr std::string_view kStyle = R"(
*{box-sizing:border-box}
body{margin:0;padding:12px;font:15px/1.4 system-ui,sans-serif;color:#111;background:#fff}
main{max-width:860px;margin:0 auto}
p.verdict{font-size:1.15em;font-weight:600;margin:0 0 6px}p.point-blank,p.hold{margin:0 0 2px}
p.signs{font-size:.85em;color:#333;margin:0 0 6px}
ul.heading{list-style:none;margin:8px 0;padding:0;color:#333;font-size:.9em}
.scroll{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-variant-numeric:tabular-nums;margin:8px 0}
th,td{padding:2px 6px;text-align:right;white-space:nowrap}
th{border-bottom:1px solid #888;font-weight:600}
td.class,th.class{text-align:left}
tr.yes td{background:#e3f2e1}
tr.no td{color:#555}
figure{margin:8px 0}
figcaption{font-size:.85em;color:#333}
svg{width:100%;height:auto;max-width:600px;display:block}
svg text{font:11px system-ui,sans-serif;fill:#333}
.band{fill:#f3d9a4}.sight{stroke:#555;stroke-dasharray:4 3}.path{fill:none;stroke:#1d4e89;stroke-width:2}
.dot{fill:#1d4e89}.bar-yes{fill:#3b8a3e}.bar-no{fill:#b9b9b9}.half{stroke:#111;stroke-dasharray:3 3}
@media screen{table.card th:first-child,table.card td:first-child{position:sticky;left:0;background:#fff}
table.card tr.yes td:first-child{background:#e3f2e1}}
h2{font-size:1em;margin:12px 0 4px}
table.grid td{text-align:center;padding:1px 4px}table.grid td.reach{background:#cfe8cc;font-weight:600}
table.grid th.figure{text-align:left;white-space:normal;min-width:11em;max-width:16em}
.meaning{display:block;font-weight:400;font-size:.8em;color:#444}
@media screen{table.grid th.figure{position:sticky;left:0;background:#fff}}
@media screen and (max-width:600px){table.card .wide{display:none}}
@media (max-width:480px){body{padding:6px;font-size:13px}th,td{padding:2px 3px}th{font-size:11px}
td.class{white-space:normal}}
@media print{body{padding:0;font-size:9pt;line-height:1.25}.working{display:none}td.class{white-space:normal}
.scroll{overflow:visible}th,td{padding:1px 5px}ul.heading{margin:4px 0}figure{margin:4px 0}
svg{max-width:125mm}tr.yes td{background:none;font-weight:600}@page{margin:10mm}}
)";

std::string number(double value) { return brief(value, 2); }

// The x of a range in a picture.
struct Scale {
  // `from` may be the larger value: the vertical scales pass the high value first, since y grows
  // downwards in SVG.
  double from, to;       // values at the two ends
  double start, length;  // where the ends are drawn
  // With one range on the card both ends are equal; its point is put at the start rather than
  // dividing by zero.
  double at(double value) const {
    return to == from ? start : start + (value - from) / (to - from) * length;
  }
};

std::string range_label(const Card& card, std::size_t i) { return card.lines[i].range; }

// Lengths of the picture in the card's unit: inch, or cm with --units metric.
double length(const Card& card, double inches) {
  const bool metric = card.request.setup.shot.units == UnitSystem::metric;
  return metric ? inches * ballistics::kCentimetresPerInch : inches;
}

std::string length_unit(const Card& card) {
  return card.request.setup.shot.units == UnitSystem::metric ? "cm" : "in";
}

// Labels under the ranges: every one, or fewer when they would crowd.
std::string range_axis(const Card& card, const Scale& x, double y) {
  // Above 13 ranges the step is n / 11 rounded up, which leaves at most 11 labels: 21 ranges give
  // (21 + 10) / 11 = 2, so places 0, 2, ... 20 are labelled.
  const std::size_t n = card.lines.size();
  const std::size_t every = n > 13 ? (n + 10) / 11 : 1;
  std::string svg;
  for (std::size_t i = 0; i < n; i += every) {
    svg += "<text x=\"" + number(x.at(card.lines[i].shot.range_yd)) + "\" y=\"" + number(y) +
           "\" text-anchor=\"middle\">" + range_label(card, i) + "</text>";
  }
  return svg;
}

// The extremes start at 0, so the line of sight is in the picture even when the whole path lies on
// one side of it.
std::string path_picture(const Card& card) {
  double low = 0, high = 0;
  for (const CardLine& line : card.lines) {
    low = std::min(low, length(card, line.shot.path_in));
    high = std::max(high, length(card, line.shot.path_in));
  }
  // A copy, converted to the card's unit. The zone is centred on the line of sight, half above and
  // half below, and widens the scale when the path stays inside it.
  std::optional<double> vital = card.request.vital_in;
  if (vital) {
    vital = length(card, *vital);
    low = std::min(low, -*vital / 2);
    high = std::max(high, *vital / 2);
  }
  // A nearly flat path still gets a scale one unit tall, which also keeps the two ends apart. As
  // `low` is at most 0 and `high` only grows here, 0 stays in the picture.
  if (high - low < 1) high = low + 1;
  const Scale x{card.lines.front().shot.range_yd, card.lines.back().shot.range_yd, kLeft,
                kWidth - kLeft - kRight};
  // High is drawn at 10 and low at 176. With high 2 and low -8, the line of sight falls at 10 + (0
  // - 2) / (-8 - 2) * 166 = 43.2.
  const Scale y{high, low, kTop, kPathHeight - kTop - kBottom};
  // Inline SVG in an HTML page needs no namespace attribute, and its address would break the page
  // test's ban on "http:".
  std::string svg = "<svg class=\"path-picture\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(kPathHeight) +
                    "\" role=\"img\" aria-label=\"path against the line of sight\">";
  // SVG paints in document order, so the band comes first and the sight line, path and dots lie
  // over it.
  if (vital) {
    svg += "<rect class=\"band\" x=\"" + number(kLeft) + "\" y=\"" + number(y.at(*vital / 2)) +
           "\" width=\"" + number(x.length) + "\" height=\"" +
           number(y.at(-*vital / 2) - y.at(*vital / 2)) + "\"/>";
  }
  svg += "<line class=\"sight\" x1=\"" + number(kLeft) + "\" x2=\"" + number(kWidth - kRight) +
         "\" y1=\"" + number(y.at(0)) + "\" y2=\"" + number(y.at(0)) + "\"/>";
  svg += "<polyline class=\"path\" points=\"";
  for (const CardLine& line : card.lines) {
    svg += number(x.at(line.shot.range_yd)) + "," + number(y.at(length(card, line.shot.path_in))) +
           " ";
  }
  svg += "\"/>";
  for (const CardLine& line : card.lines) {
    svg += "<circle class=\"dot\" r=\"3\" cx=\"" + number(x.at(line.shot.range_yd)) + "\" cy=\"" +
           number(y.at(length(card, line.shot.path_in))) + "\"/>";
  }
  // The line of sight, and the ends of the scale where they stand apart from it.
  for (double value : {high, 0.0, low}) {
    // With 2 and -8 as ends, the upper one is 33.2 units from the line of sight and gets its
    // label; nearer than 20, the two texts would crowd each other.
    if (value != 0 && std::abs(y.at(value) - y.at(0)) < 20) continue;
    svg += "<text x=\"" + number(kLeft - 4) + "\" y=\"" + number(y.at(value) + 4) +
           "\" text-anchor=\"end\">" + fixed(value, 1) + "</text>";
  }
  svg += range_axis(card, x, kPathHeight - 6) + "</svg>";
  return svg;
}

std::string verdict_picture(const Card& card) {
  // The plot is inset by 12 units on each side, half the widest bar, so that bars centred on the
  // first and last range stay within the margins.
  const Scale x{card.lines.front().shot.range_yd, card.lines.back().shot.range_yd, kLeft + 12,
                kWidth - kLeft - kRight - 24};
  const Scale y{1, 0, kTop, kVerdictHeight - kTop - kBottom};
  // A bar takes 0.7 of its share of the width, up to 24 units: 21 ranges give 506 / 21 * 0.7,
  // about 16.9, while 3 ranges reach the limit.
  const double bar = std::min(24.0, x.length / static_cast<double>(card.lines.size()) * 0.7);
  std::string svg = "<svg class=\"verdict-picture\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(kVerdictHeight) +
                    "\" role=\"img\" aria-label=\"share of the figures reaching the class\">";
  for (const CardLine& line : card.lines) {
    const Verdict& v = line.verdict;
    // No rated figures counts as a share of 0, avoiding a division by zero; the cast keeps the
    // fraction.
    const double share = v.rated == 0 ? 0 : static_cast<double>(v.reaching) / v.rated;
    // The colour follows the verdict's `enough`, not the bar's height against the half line. A
    // rect is placed by its top edge: a share of 0.5 starts at 53 and runs 43 units down to the
    // base at 96.
    svg += "<rect class=\"" + std::string(v.enough ? "bar-yes" : "bar-no") + "\" x=\"" +
           number(x.at(line.shot.range_yd) - bar / 2) + "\" y=\"" + number(y.at(share)) +
           "\" width=\"" + number(bar) + "\" height=\"" + number(y.at(0) - y.at(share)) +
           "\"><title>" + line.range + " " + card.unit + ": " + std::to_string(v.reaching) +
           " of " + std::to_string(v.rated) + "</title></rect>";
  }
  svg += "<line class=\"half\" x1=\"" + number(kLeft) + "\" x2=\"" + number(kWidth - kRight) +
         "\" y1=\"" + number(y.at(0.5)) + "\" y2=\"" + number(y.at(0.5)) + "\"/>";
  for (double value : {1.0, 0.5, 0.0}) {
    svg += "<text x=\"" + number(kLeft - 4) + "\" y=\"" + number(y.at(value) + 4) +
           "\" text-anchor=\"end\">" + std::to_string(static_cast<int>(value * 100)) + " %</text>";
  }
  svg += range_axis(card, x, kVerdictHeight - 6) + "</svg>";
  return svg;
}

// The class of a cell: "class" for words, "wide" for a column a narrow screen leaves out.
std::string cell_class(const ShotColumn& c) {
  const std::string words = c.words ? "class" : "";
  const std::string wide = c.narrow ? "" : "wide";
  // The result carries its own leading space so that it can follow "<td" or "<th" directly; a
  // column with neither class gets a bare tag.
  const std::string both = words + (words.empty() || wide.empty() ? "" : " ") + wide;
  return both.empty() ? "" : " class=\"" + both + "\"";
}

std::string table(const Card& card, const CardGuide& guide) {
  const std::vector<ShotColumn> columns = card_columns(card, guide, kPagePrinter);
  std::string html = "<div class=\"scroll\"><table class=\"card\"><thead><tr>";
  for (const ShotColumn& c : columns) {
    // Head and unit are separated only by the line break, so a script reads them run together, as
    // in "rangeyd", which is how the page test finds a column.
    html += "<th" + cell_class(c) + ">" + html_escaped(c.head) +
            (c.unit.empty() ? "" : "<br>" + html_escaped(c.unit)) + "</th>";
  }
  html += "</tr></thead><tbody>";
  for (std::size_t i = 0; i < card.lines.size(); ++i) {
    html += std::string("<tr class=\"") + (card.lines[i].verdict.enough ? "yes" : "no") + "\">";
    for (const ShotColumn& c : columns) {
      // The cells of a column are in the order of the card's lines; an empty one shows the
      // column's own filler.
      const std::string& cell = c.cells[i].empty() ? c.none : c.cells[i];
      html += "<td" + cell_class(c) + ">" + html_escaped(cell) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</tbody></table></div>\n";
}

// The figures by range: a row a rated figure (its key and what it stands for), a column a
// range, each cell its class code, shaded where it reaches the quarry's class.
std::string figure_grid(const Card& card, const CardGuide& guide) {
  // The first line sets the number of rows, so the other lines need at least as many classes.
  const std::size_t figures = card.lines.front().classes.size();
  std::string html =
      "<section class=\"working\"><h2>The figures by range</h2>\n<div class=\"scroll\">"
      "<table class=\"grid\"><thead><tr><th class=\"figure\">figure</th>";
  for (const CardLine& line : card.lines) {
    html += "<th>" + html_escaped(line.range) + "</th>";
  }
  html += "</tr></thead><tbody>";
  for (std::size_t f = 0; f < figures; ++f) {
    html += "<tr><th class=\"figure\">";
    // The guide may name fewer figures than were rated, or none; the rest are numbered from 1 and
    // get no meaning.
    html += html_escaped(f < guide.figures.size() ? guide.figures[f] : std::to_string(f + 1));
    if (guide.meaning_of && f < guide.figures.size()) {
      html += "<span class=\"meaning\">" + html_escaped(guide.meaning_of(f)) + "</span>";
    }
    html += "</th>";
    for (const CardLine& line : card.lines) {
      const int cls = line.classes[f];
      // Classes compare by number, a higher one also reaching the quarry's. A negative class means
      // none: it shows "-" and is not passed to code_of.
      html += std::string(cls >= card.request.quarry ? "<td class=\"reach\">" : "<td>") +
              (cls < 0 ? std::string("-") : html_escaped(guide.code_of(cls))) + "</td>";
    }
    html += "</tr>";
  }
  return html +
         "</tbody></table></div>\n<p class=\"signs\">Each cell: the class the figure "
         "reaches at the range, " +
         card.unit + "; shaded where it reaches class " +
         html_escaped(guide.code_of(card.request.quarry)) + ".</p></section>\n";
}

}  // namespace

// The guide's quarry_of and code_of are called unchecked and have to be set; meaning_of may be
// left empty.
std::string card_page(const Card& card, const CardGuide& guide) {
  const CardRequest& r = card.request;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      html_escaped(guide.quarry_of(r.quarry) + " (class " + guide.code_of(r.quarry) +
                   "): the hunter's card") +
      "</title>\n<style>" + std::string(kStyle) + "</style></head>\n<body><main>\n";
  html += "<p class=\"verdict\">" + html_escaped(card.closing) + "</p>\n";
  if (!card.hold.empty()) html += "<p class=\"hold\">" + html_escaped(card.hold) + "</p>\n";
  if (const std::optional<PointBlankRange>& pbr = r.point_blank) {
    const std::string lines = zone_lines(r.setup, *pbr, r.best_zero);
    // Each line has to end in a newline, the last included: without one `end` would be npos, and
    // npos + 1 wraps to 0, back to the start.
    for (std::size_t start = 0; start < lines.size();) {
      const std::size_t end = lines.find('\n', start);
      html +=
          "<p class=\"point-blank\">" + html_escaped(lines.substr(start, end - start)) + "</p>\n";
      start = end + 1;
    }
  }
  // One item a heading line, with the lines that continue it (indented on the card) joined
  // to it: the page wraps as its width allows.
  std::vector<std::string> items;
  const std::string heading = card_heading(card, guide);
  // The same walk as above, with the same need for a final newline.
  for (std::size_t start = 0; start < heading.size();) {
    const std::size_t end = heading.find('\n', start);
    const std::string line = heading.substr(start, end - start);
    const std::size_t text = line.find_first_not_of(' ');
    // A blank line has no text position and becomes an item of its own, as does an indented line
    // with nothing before it. Otherwise "Load" followed by "   165 gr" becomes "Load 165 gr".
    if (text != 0 && text != std::string::npos && !items.empty()) {
      items.back() += " " + line.substr(text);
    } else {
      items.push_back(line);
    }
    start = end + 1;
  }
  html += "<ul class=\"heading\">";
  for (const std::string& item : items) html += "<li>" + html_escaped(item) + "</li>";
  html += "</ul>\n";
  // This has to come before the pictures and the grid, which call front() on the lines.
  if (card.lines.empty()) return html + "</main></body></html>\n";
  html += table(card, guide);
  if (const std::string signs = sign_words(r.setup); !signs.empty()) {
    html += "<p class=\"signs\">" + html_escaped(signs) + "</p>\n";
  }
  html += "<figure>" + path_picture(card) +
          "<figcaption>Path above (+) and below (-) the line of sight, " + length_unit(card) +
          ", by range, " + card.unit +
          (r.vital_in ? std::string("; the band is the vital zone") : std::string()) +
          ".</figcaption></figure>\n";
  html += "<figure>" + verdict_picture(card) +
          "<figcaption>Share of the rated figures that reach the class, by range, " + card.unit +
          "; green: enough (" +
          (r.figure_name.empty() ? std::string("more than half")
                                 : "by " + html_escaped(r.figure_name)) +
          ").</figcaption></figure>\n";
  // Placed last, as working detail: the style sheet hides this section in print, which helps the
  // card stay on one sheet.
  html += figure_grid(card, guide);
  return html + "</main></body></html>\n";
}

}  // namespace spload
