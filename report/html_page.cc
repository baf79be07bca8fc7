/*
 * Builds the report as one HTML string, with its style and script written into it. `html_page`
 * calls the writers in document order, and each appends to the same string: head, introduction,
 * summary table, charts. The table and the list of chart colours carry the same record numbers,
 * and cells, class list and legend speak of the same classes. Text from files or the command line
 * has to be escaped before it is appended.
 */
#include "report/html_page.h"

#include <algorithm>

#include "gameguide/classes.h"
#include "gameguide/guide_reader.h"
#include "gameguide/quarry.h"
#include "report/legend.h"
#include "report/page_style.h"
#include "report/selection.h"
#include "report/summary_text.h"
#include "report/svg_chart.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

// The screens of spcalc, as the summary table groups its figures.
struct ScreenName {
  std::string_view screen;
  std::string_view title;
};

// The keys must match the `screen` values of the figure list; one without an entry is shown under
// its own key by `screen_title`.
constexpr ScreenName kScreens[] = {
    {"MAIN", "Main screen"},
    {"ADDITIONAL", "Additional screen (E)"},
    {"G", "Game-guide index screen (G)"},
    {"C", "Penetration screen (C)"},
};

std::string_view screen_title(std::string_view screen) {
  for (const ScreenName& name : kScreens) {
    if (name.screen == screen) return name.title;
  }
  return screen;
}

// Short because nearly every writer below needs it. Text that is already markup must not go
// through it, or its tags would show as text.
std::string e(std::string_view text) { return html_escaped(text); }

// A catalog text on the page: a long one is cut, so that the page stays small whatever
// the catalog holds.
std::string shown(std::string_view text) { return e(shortened_for_page(text, kLongestText)); }

void write_notice(std::string& out, const Report& report, int cls, const PageNotice& notice) {
  out += "<p class=\"notice\">" + e(loads_notice(report, cls, notice, "the page")) +
         " A click on a column's header sorts the table by it.</p>\n";
}

// Returns plain text, which `write_intro` escapes as a whole; escaping `s.limit` here as well
// would escape it twice.
std::string settings_text(const Report& report) {
  const gameguide::Settings& s = report.working.settings;
  return "RSP " + plain(s.rsp) + ", MATUNAS ET " + plain(s.mat_et) + ", BULLET WEIGHT REMAINING " +
         plain(s.wrem) + " %, BEKKER MUSHROOM FACTOR " + plain(s.bmf) + ", PEN_IDX MUL " +
         plain(s.pmul) + ", GELL MUL " + plain(s.gellmul) + ", MIN " + plain(s.gmin) + ", LIMIT " +
         s.limit;
}

void write_head(std::string& out, const Report& report, int cls, const PageNotice& notice) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // The title is escaped, but the style sheet goes in as it is, since character references are not
  // decoded inside a style element.
  out += "<title>" + e(report_title(report, notice.game)) + ", class " +
         e(gameguide::class_text(cls)) + "</title>\n<style>" + std::string(page_style()) +
         "</style>\n";
  out += "</head>\n<body>\n";
}

void write_intro(std::string& out, const Report& report, int cls, const PageNotice& notice) {
  out += "<h1>" + e(report_title(report, notice.game)) + "</h1>\n";
  write_notice(out, report, cls, notice);
  out +=
      "<p class=\"meta\">" + whole(static_cast<long>(report.loads.size())) + " loads at the ranges";
  for (float range : report.ranges) out += " " + plain(range);
  out += " yd. Limit file " + e(report.input.lvl) + ", settings file " + e(report.input.dft) +
         ". " + e(settings_text(report)) + ".</p>\n";
  out += "<p>Classes, their quarry and their game weights:</p>\n<ul class=\"classes\">";
  for (int k = 0; k < gameguide::kClassCount; ++k) {
    // The names c0, c1 and so on are also given to the cells of the summary table, so a class is
    // styled alike in both. `goal` marks the class the page is about.
    out += "<li class=\"c" + whole(k) + (k == cls ? " goal" : "") + "\"><b>" + e(class_code(k)) +
           "</b> " + e(gameguide::quarry_names(k)) + " " + class_weights(report.working.guide, k) +
           "</li>";
  }
  out += "</ul>\n";
}

// A header of the table's lower row: a click sorts by its column (`sort` "text" or
// "number", `first` the order of the first click); `order` is the order the rows are in
// when the page opens, "" for none.
std::string sort_header(std::string_view css, std::string_view title, const std::string& text,
                        std::string_view sort, std::string_view first, std::string_view order) {
  // Escapes `title` but not `text`, so the caller must pass `text` ready for the page. The other
  // arguments are fixed words that go straight into attributes.
  std::string th = "<th";
  if (!css.empty()) th += " class=\"" + std::string(css) + "\"";
  if (!title.empty()) th += " title=\"" + e(title) + "\"";
  th += " data-sort=\"" + std::string(sort) + "\" data-first=\"" + std::string(first) + "\"";
  if (!order.empty()) th += " aria-sort=\"" + std::string(order) + "\"";
  th += "><span class=\"k\">" + text + "</span><span class=\"dir\">";
  // The arrow shows the order the rows already have when the page opens; with an empty `order` the
  // span stays empty but is still there.
  if (order == "ascending") th += "&#9650;";
  if (order == "descending") th += "&#9660;";
  return th + "</span></th>";
}

// The range that ranked the loads, if one did, has its count of figures as a column.
void write_summary(std::string& out, const Report& report, int cls, const PageNotice& notice) {
  const std::vector<Figure>& figures = report.figures;
  const std::optional<std::size_t> range_slot = notice.range_slot;
  const float last = last_range(report);
  // Escaped once here, so it is appended below without `e`. The same holds for `asked`, which
  // stays empty when no game was named.
  const std::string goal = e(goal_text(cls, notice.game));
  const std::string asked = notice.game.empty() ? "" : e(notice.game) + ": ";
  out += "<h2>How far each load reaches " + asked + "class " + e(gameguide::class_text(cls)) +
         " (" + class_weights(report.working.guide, cls) + ")</h2>\n";
  out += "<p>Each cell gives the longest range in yards out to which the load reaches " + goal +
         " or a higher class by that figure, at every listed range from the first on; the legend "
         "under the table says what the marks, the colours and the column names mean. Click a "
         "load to mark it in the charts.</p>\n";
  // The record numbers' column is as wide as the longest of them (the sort mark beside).
  int digits = 2;
  // Starts at 2 as the least width; a record number of 1234 raises it to 4. The result reaches the
  // style sheet through the `--digits` property.
  for (const Load& load : report.loads) {
    digits = std::max(digits, static_cast<int>(whole(load.position).size()));
  }
  out += "<div class=\"scroll\"><table class=\"summary\" style=\"--digits:" + whole(digits) +
         "\">\n<thead><tr class=\"screens\">";
  out += "<th class=\"pos\"></th><th class=\"name\"></th><th class=\"bullet\"></th>";
  std::string at;  // "at 300 yd" of the count's column
  // The count column needs a cell in both header rows and in each body row. All three places test
  // `range_slot`, and leaving one out would shift the columns after it.
  if (range_slot) {
    at = "at " + plain(report.ranges[*range_slot]) + " yd";
    out += "<th class=\"count\"></th>";
  }
  // Makes one heading for each run of neighbouring figures with the same screen. The span counts
  // the rated ones, as the others have no column: rated, unrated, rated gives 2. Figures of one
  // screen must stand together in the list, or the screen gets a second heading.
  for (std::size_t i = 0; i < figures.size();) {
    std::size_t span = 0;
    for (std::size_t j = i; j < figures.size() && figures[j].screen == figures[i].screen; ++j) {
      if (figures[j].rated()) ++span;
    }
    out += "<th colspan=\"" + whole(static_cast<long>(span)) + "\">" +
           e(screen_title(figures[i].screen)) + "</th>";
    // Kept apart because the loop below moves `i`, and the comparison must stay with the screen
    // the run began with.
    const std::string_view screen = figures[i].screen;
    while (i < figures.size() && figures[i].screen == screen) ++i;
  }
  out += "</tr>\n<tr class=\"keys\">";
  // Marked as sorted unless a range ranked the loads; then the count column carries the mark, from
  // the highest count down.
  out += sort_header("pos", "record number in the catalog", "#", "number", "ascending",
                     range_slot ? "" : "ascending");
  out += sort_header("name", "", "Load", "text", "ascending", "");
  out += sort_header("bullet", "", "Bullet", "text", "ascending", "");
  if (range_slot) {
    out += sort_header("key count",
                       "rated figures that reach class " + gameguide::class_text(cls) + " " + at,
                       at, "number", "descending", "descending");
  }
  for (const Figure& figure : figures) {
    if (figure.rated())
      out += sort_header("key", figure.label, e(figure.key), "number", "descending", "");
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const Load& load : report.loads) {
    const gameguide::Cartridge& c = load.cartridge;
    const std::string position = whole(load.position);
    // `data-load` holds the catalog's record number, the same value the list in `write_charts`
    // uses, so a load can be matched between the two.
    out += "<tr data-load=\"" + position + "\"><td class=\"pos\">" + position +
           "</td><td class=\"name\" title=\"" + shown(c.name) + "\">" + shown(c.name) +
           "</td><td class=\"bullet\" title=\"" + shown(c.desc) + "\">" + plain(c.wgt) + " gr " +
           shown(c.desc) + "</td>";
    if (range_slot) {
      out += "<td class=\"r count\">" + whole(figures_reaching(load, *range_slot, cls)) + "</td>";
    }
    // The shortest range decides the colour.
    std::size_t first = 0;
    // Looks for the smallest range because the header need not list them in order. The strict
    // comparison keeps the earlier of two equal ranges.
    for (std::size_t r = 1; r < load.ranges.size(); ++r) {
      if (load.ranges[r].range < load.ranges[first].range) first = r;
    }
    for (std::size_t f = 0; f < figures.size(); ++f) {
      if (!figures[f].rated()) continue;
      // Class at the shortest range, used for the colour and the tooltip, while the number in the
      // cell answers for `cls`. A load without ranges is given class 0 so that the index is not
      // used on an empty list.
      const int reached = load.ranges.empty() ? 0 : load.ranges[first].figures[f].cls;
      const std::optional<float> range = longest_range(load, f, cls);
      // Three cases: short at the shortest range already, so the cell is empty; reaching as far as
      // `last`, marked `all`; anything between, unmarked. With `last` at 300, a result of 200
      // shows 200 without a mark.
      const char* mark = !range ? " short" : *range == last ? " all" : "";
      // `f` counts unrated figures too, so the ids follow the full figure list and may skip
      // numbers: figure 3 of record 12 is s12-3.
      out += "<td id=\"s" + position + "-" + whole(static_cast<long>(f)) + "\" class=\"r c" +
             whole(reached) + mark + "\" title=\"" + e(figures[f].key) + ": " +
             e(gameguide::class_text(reached)) + " at the first range\">" +
             (range ? plain(*range) : "") + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n";
  out += summary_legend(report, cls, range_slot);
}

void write_charts(std::string& out, const Report& report, int cls) {
  out += "<h2>Each figure against range</h2>\n";
  out +=
      "<p>One line per load, the value on a logarithmic scale; the bands are the classes "
      "of the figure's limit table, the dashed line the lowest value of class " +
      e(gameguide::class_text(cls)) +
      ". Point at a line for its load and values; click a load to mark it.</p>\n";
  out += "<details><summary>The loads and the colours of their lines</summary><ul class=\"loads\">";
  // The colour is asked for by the load's place in `report.loads`, not by its record number, so
  // another order of the loads gives them other colours.
  for (std::size_t i = 0; i < report.loads.size(); ++i) {
    const Load& load = report.loads[i];
    out += "<li data-load=\"" + whole(load.position) +
           "\"><i style=\"background:" + load_colour(i) + "\"></i>" + whole(load.position) + " " +
           e(load_title(load)) + "</li>";
  }
  out += "</ul></details>\n<div class=\"charts\">\n";
  // Goes through unrated figures as well, which the summary table leaves out, and passes the same
  // index `f` that the table's cell ids use.
  for (std::size_t f = 0; f < report.figures.size(); ++f) out += svg_chart(report, f, cls);
  out += "</div>\n";
}

}  // namespace

std::string html_page(const Report& report, int cls, const PageNotice& notice) {
  std::string out;
  write_head(out, report, cls, notice);
  write_intro(out, report, cls, notice);
  write_summary(out, report, cls, notice);
  write_charts(out, report, cls);
  // Stands at the end of the body so that the table and the charts are already parsed when the
  // script runs. It also closes the body and html elements that `write_head` opened.
  out += "<script>" + std::string(page_script()) + "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace ggreport
