/*
 * Builds a load's range card, which sets the shot's flight beside the class of game that the
 * guide's figures reach at each range, and prints it as text or CSV. make_card does the computing:
 * it flies the shot as set up and again bore level, rates each range and stores lines, closing
 * sentence and hold in a Card. The printers below then read that Card with the same CardGuide.
 * Line i of a card belongs to setup.ranges[i], and the lines may stop before the ranges do, so
 * lookups by range walk both in step.
 */
#include "spload/card.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ballistics/units.h"
#include "common/csv_writer.h"
#include "common/printable.h"
#include "spload/columns.h"

namespace spload {

namespace {

constexpr std::size_t kLineWidth = 79;

// The text in lines of at most kLineWidth columns, broken at blanks but never between a
// number and its unit ("350 yd", "21 cm", "2.68 moa"); the lines after the first are
// indented by two.
std::string wrapped(const std::string& text) {
  // Splitting at single blanks makes an empty word of each extra one, and an empty text gives one
  // empty word, so the result is then a lone newline.
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // Closing punctuation is dropped only for the comparison, so "yd," and "moa)" still count as
    // units. For a word of nothing but punctuation, npos + 1 wraps to 0 and bare is empty.
    const std::string bare = word.substr(0, word.find_last_not_of(".,;:)") + 1);
    const bool unit = bare == "yd" || bare == "m" || bare == "cm" || bare == "in" ||
                      bare == "mil" || bare == "moa" || bare == "lb" || bare == "kg";
    // The digit test keeps "in" an ordinary word unless a number stands before it. Once joined,
    // "350 yd" ends in a letter, so a second unit is not attached to it.
    if (unit && !words.empty() && !words.back().empty() &&
        std::isdigit(static_cast<unsigned char>(words.back().back()))) {
      words.back() += ' ' + word;
    } else {
      words.push_back(word);
    }
    start = end + 1;
  }
  std::string out, line;
  for (const std::string& word : words) {
    // The test for an empty line lets a first word longer than the width stand as it is, without
    // an empty line before it. Longer words are never cut.
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
      out += line + '\n';
      line = "  " + word;
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
  }
  return out + line + '\n';
}

// A negative class means that not even the lowest class is reached; it has no code, so the guide
// is not asked about it.
std::string class_text(int cls, const CardGuide& guide) {
  return cls < 0 ? "below P" : guide.code_of(cls) + " " + guide.quarry_of(cls);
}

// The setup of the same load at the same ranges, bore level and without wind: the shot
// that catalogs compute velocities for.
Setup level(const Setup& setup) {
  // Only the shot options go back to their defaults, apart from units and sight height. The ranges
  // stay, so point i of this flight and point i of the real shot are at the same range.
  Setup s = setup;
  s.shot = ShotOptions{};
  s.shot.units = setup.shot.units;
  s.shot.shot.sight_height_in = setup.shot.shot.sight_height_in;
  return s;
}

// Counts bytes without the newline; a last line that lacks a newline is measured too.
std::size_t widest_line(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    widest = std::max(widest, end - start);
    start = end + 1;
  }
  return widest;
}

}  // namespace

Card make_card(const CardRequest& request, const CardGuide& guide) {
  // Refers to the caller's request, not to the copy that the card takes below, and is used
  // throughout the function.
  const Setup& setup = request.setup;
  // The sighting of the heading from the shot's own flight.
  ballistics::SightedTrajectory shot_flight =
      setup.shot.path() ? fly_sighted(setup) : ballistics::SightedTrajectory{fly(setup), {}};
  Card card{request, std::move(shot_flight.trajectory)};
  // Still valid after the move above, which took only the trajectory out of shot_flight.
  card.sighting = shot_flight.sighting;
  card.unit = std::string(range_unit(setup.shot.units));
  const Setup catalog = level(setup);
  const ballistics::Trajectory bore_level = fly(catalog);
  // Either flight may end before the last range. Taking the shorter one keeps every index below
  // valid in both, and makes the card's lines a leading part of setup.ranges.
  const std::size_t reached = std::min(bore_level.points.size(), card.flight.points.size());
  const std::vector<ShotLine> shot = shot_lines(setup, card.flight);
  std::vector<Verdict> verdicts;
  std::vector<std::string> ranges;
  for (std::size_t i = 0; i < reached; ++i) {
    CardLine line;
    line.range = range_text(setup.ranges[i], setup.shot.units);
    line.shot = card.flight.points[i];
    line.table = shot[i];
    // Velocity and energy are the catalog's: a record's own (--from), else those a catalog
    // gets for the load; the figures are rated at that velocity, as ggreport rates it.
    const std::optional<float> own =
        setup.record ? setup.record->velocity_at(setup.ranges[i].yd) : std::nullopt;
    const double velocity = own ? *own : bore_level.points[i].velocity_fps;
    line.table.velocity_fps = velocity;
    line.velocity_fps = ballistics::whole_fps(velocity);
    // A record's own velocity is rated as it stands, while a computed one is rated as the whole
    // number the card shows, so the classes agree with the printed velocity.
    const float rated = own ? *own : static_cast<float>(line.velocity_fps);
    guide.rate(rated, line.classes);
    // The guide may come without a values function; line.values then stays empty and the printers
    // put "-" or an empty cell in its place.
    if (guide.values) guide.values(rated, line.values);
    // Needs the classes that rate has just filled in. The verdict is kept twice, in the line for
    // the table and in verdicts for the closing sentence.
    line.verdict = judge(line.classes, request.quarry, request.figure);
    verdicts.push_back(line.verdict);
    ranges.push_back(line.range + " " + card.unit);
    card.lines.push_back(line);
  }
  // Has to follow the loop, as hold_line looks the asked range up among the finished lines and
  // uses card.unit.
  if (request.at) card.hold = hold_line(card);
  // With no line reached there is nothing to sum up, and closing stays empty, which card_text
  // takes as a sign to leave it out.
  if (!verdicts.empty()) {
    card.closing = closing_line(
        verdicts, ClosingText{request.quarry, ranges, request.figure_name, guide.quarry_of,
                              guide.code_of, setup.ranges.front().yd == 0});
  }
  return card;
}

namespace {

// The verdict's cells, each from a line of the card.
std::string figures_of(const CardTable&, const CardLine& l) {
  return std::to_string(l.verdict.reaching) + "/" + std::to_string(l.verdict.rated);
}
std::string reaching_of(const CardTable&, const CardLine& l) {
  return std::to_string(l.verdict.reaching);
}
std::string rated_of(const CardTable&, const CardLine& l) {
  return std::to_string(l.verdict.rated);
}
std::string enough_of(const CardTable&, const CardLine& l) {
  return l.verdict.enough ? "yes" : "no";
}
std::string majority_of(const CardTable& t, const CardLine& l) {
  return class_text(l.verdict.majority, *t.guide);
}
std::string majority_code_of(const CardTable& t, const CardLine& l) {
  return l.verdict.majority < 0 ? "" : t.guide->code_of(l.verdict.majority);
}

std::vector<CardRow> make_card_rows() {
  // The shot's columns are reused by handing each of them the ShotTable and ShotLine held inside
  // the card's own types. They therefore show the velocity that make_card wrote into line.table,
  // not that of the shot's flight.
  std::vector<CardRow> rows = lifted_rows<CardTable, CardLine, ShotTable, ShotLine>(
      shot_rows(), [](const CardTable& t) -> const ShotTable& { return t.shot; },
      [](const CardLine& l) -> const ShotLine& { return l.table; });
  // The verdict's columns, the same in both systems, kept together in the text.
  using Cell = std::string (*)(const CardTable&, const CardLine&);
  // A phone keeps the count and the verdict (narrow); the majority is words ("2M bear").
  enum Look { kNumber, kWords, kNarrow };
  auto row = [](std::string head, std::string unit, std::string csv, std::size_t width, Cell cell,
                unsigned printers, Look look) {
    // Unit and CSV name are given twice, once for each unit system, as a verdict reads the same in
    // both. The group "verdict" is what card_text goes by to keep these columns in one table.
    return CardRow{head,     {unit, unit}, {csv, csv},     width,          {}, cell, "",
                   printers, "verdict",    look == kWords, look == kNarrow};
  };
  // People read "5/8" in one cell, while the CSV gets 5 and 8 as two columns, and the bare class
  // code instead of code and quarry. Hence the separate rows for kShown and kCsvPrinter.
  constexpr unsigned kShown = kTextPrinter | kPagePrinter;
  // clang-format off
  const CardRow verdict[] = {
      row("figures",  "reach", "figures",          8, figures_of,       kShown,       kNarrow),
      row("figures",  "",      "figures_reaching", 0, reaching_of,      kCsvPrinter,  kNumber),
      row("figures",  "",      "figures_rated",    0, rated_of,         kCsvPrinter,  kNumber),
      row("enough",   "",      "enough",           7, enough_of,        kAllPrinters, kNarrow),
      row("majority", "class", "majority",         9, majority_of,      kShown,       kWords),
      row("majority", "",      "majority_class",   0, majority_code_of, kCsvPrinter,  kNumber),
  };
  // clang-format on
  rows.insert(rows.end(), std::begin(verdict), std::end(verdict));
  return rows;
}

}  // namespace

std::span<const CardRow> card_rows() {
  // Built on the first call and never changed afterwards, so the returned span stays valid for the
  // rest of the run.
  static const std::vector<CardRow> rows = make_card_rows();
  return rows;
}

std::vector<ShotColumn> card_columns(const Card& card, const CardGuide& guide, Printer printer) {
  const CardTable table{&card, &guide, ShotTable{&card.request.setup, card.spread_columns}};
  return columns_of(card_rows(), table, std::span<const CardLine>(card.lines),
                    card.request.setup.shot.units, printer);
}

namespace {

// One side of a hold: up and down, or right and left.
struct Side {
  double inches;              // where the bullet strikes: + high, + right
  std::string plus, minus;    // "high", "low"
  std::string toward, away;   // the hold for a strike on the minus side, and on the plus
  std::string angle, clicks;  // the cells of the columns: "-2.68", "11"; "" for none
};

// A length to 0.1 in or 1 cm, half away from zero, without its sign.
std::string hold_length(double inches, UnitSystem units) {
  // The sign is dropped because the caller puts it into words. std::round settles the half before
  // fixed prints: 7.25 in gives 72.5, then 73, then "7.3 in"; 8.3 in is 21.08 cm and gives "21
  // cm".
  const double value = std::abs(inches);
  if (units == UnitSystem::metric) {
    return fixed(std::round(value * ballistics::kCentimetresPerInch), 0) + " cm";
  }
  return fixed(std::round(value * 10) / 10, 1) + " in";
}

std::string joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

}  // namespace

// Requires card.request.at to be set and the card's lines to be complete. For a path of -8.3 in
// with metric units, the angle cell "-2.68" in moa and the click cell "11", the sentence ends "the
// bullet strikes 21 cm low: hold 21 cm high (2.68 moa up), or dial 11 clicks up."
std::string hold_line(const Card& card) {
  const Setup& setup = card.request.setup;
  const UnitSystem units = setup.shot.units;
  const GivenRange at = *card.request.at;
  std::string line = "At " + range_text(at, units) + " " + card.unit;
  // A range the record's catalog lacks has the velocity of the load's BC.
  if (setup.record && setup.record->has_velocities() && !setup.record->velocity_at(at.yd)) {
    line += setup.record->fitted ? " (velocity from the fitted BC)" : " (velocity from the BC)";
  }
  line += ": ";
  // Yards are compared exactly, so the asked range must be in setup.ranges with the very same
  // value. Not finding it among the card's lines is read as the flight having ended before it.
  std::size_t i = 0;
  while (i < card.lines.size() && setup.ranges[i].yd != at.yd) ++i;
  if (i == card.lines.size()) return line + "the bullet is given up before it.";
  const ShotLine& l = card.lines[i].table;
  const ShotTable table{&setup, card.spread_columns};
  std::vector<Side> sides;
  if (setup.shot.path()) {
    sides.push_back({l.point.path_in, "high", "low", "up", "down",
                     setup.shot.angles ? path_angle(table, l) : "",
                     setup.shot.click ? up_clicks(table, l) : ""});
  }
  if (setup.shot.drift()) {
    sides.push_back({l.point.drift_in, "right", "left", "right", "left",
                     setup.shot.angles ? drift_angle(table, l) : "",
                     setup.shot.click ? right_clicks(table, l) : ""});
  }
  // One entry per side that is off the aim. Angles and dials can be shorter than strikes, since a
  // cell that is empty or rounds to zero adds nothing to them.
  std::vector<std::string> strikes, holds, angles, dials;
  for (const Side& side : sides) {
    const std::string length = hold_length(side.inches, units);
    // The set holds zero, point, blank and the letters of both units, so only a length with a
    // nonzero digit gets past it. "0.0 in" and "0 cm" skip the side together with its angle and
    // clicks.
    if (length.find_first_not_of("0. cmin") == std::string::npos) continue;  // on the aim
    const bool plus = side.inches > 0;
    strikes.push_back(length + " " + (plus ? side.plus : side.minus));
    // The hold is named by the opposite side: a strike 7.3 in low asks for a hold 7.3 in high.
    holds.push_back(length + " " + (plus ? side.minus : side.plus));
    if (!side.angle.empty() && side.angle.find_first_not_of("-0.") != std::string::npos) {
      // The angle carries the sign of the strike, so a minus means low or left and calls for
      // toward: "-2.68" becomes "2.68 moa up".
      const bool below = side.angle.starts_with('-');
      angles.push_back(
          (below ? side.angle.substr(1) : side.angle) + " " +
          std::string(setup.shot.angles == ballistics::AngleUnit::mil ? "mil" : "moa") + " " +
          (below ? side.toward : side.away));
    }
    if (!side.clicks.empty() && side.clicks != "0") {
      // Clicks carry the sign of the turn, the reverse of the angle's, so here a minus calls for
      // away: "-3" on the path side becomes "3 clicks down".
      const bool back = side.clicks.starts_with('-');
      const std::string count = back ? side.clicks.substr(1) : side.clicks;
      const std::string unit = count == "1" ? " click " : " clicks ";
      // Only the first count names its unit, as in "11 clicks up and 2 right".
      dials.push_back(count + (dials.empty() ? unit : " ") + (back ? side.away : side.toward));
    }
  }
  if (strikes.empty()) return line + "the bullet strikes where aimed: no hold.";
  line += "the bullet strikes " + joined(strikes, " and ") + ": hold " + joined(holds, " and ");
  if (!angles.empty()) line += " (" + joined(angles, ", ") + ")";
  if (!dials.empty()) line += ", or dial " + joined(dials, " and ");
  return line + ".";
}

// Explains only the signs that the chosen columns use. An empty result tells card_text to print no
// such line.
std::string sign_words(const Setup& setup) {
  std::string words;
  if (setup.shot.path() || setup.shot.drift()) {
    words = "Path and drift: where the bullet strikes, + high and + right";
  }
  if (setup.shot.click) words += "; clicks: the turn that brings it to the aim, + up and + right";
  return words.empty() ? words : words + ".";
}

namespace {

// "Quarry: elk, moose (class 3: game of 800 to 1600 lb), by the figures of DEFAULT.LVL"
std::string quarry_line(const Card& card, const CardGuide& guide) {
  const CardRequest& r = card.request;
  std::string band;
  // The band of weights is optional in the guide; without it the brackets hold the class alone.
  if (guide.band_of) {
    const gameguide::WeightBand b = guide.band_of(r.quarry);
    const UnitSystem units = r.setup.shot.units;
    band =
        ": game of " + weight_words(b.lower, units, false) + " to " + weight_words(b.upper, units);
  }
  std::string quarry =
      "Quarry: " + guide.quarry_of(r.quarry) + " (class " + guide.code_of(r.quarry) + band + "), ";
  // The limit file's name comes from outside the program, so bytes that cannot be printed are
  // shown in hex form.
  const std::string limits = common::printable(r.guide_name, common::BadByteForm::hex);
  return quarry + (r.figure_name.empty() ? "by the figures of " + limits
                                         : "by " + r.figure_name + " of " + limits);
}

}  // namespace

std::string weight_words(float lb, UnitSystem units, bool unit) {
  if (units == UnitSystem::imperial) return gameguide::weight_text(lb) + (unit ? " lb" : "");
  const double kg = lb * ballistics::kKilogramsPerPound;
  // Keeps about three significant digits: 800 lb is 362.9 kg and gets no decimals, 25 lb is 11.34
  // kg and gets one, 5 lb is 2.268 kg and gets two, and anything under 1 kg gets three.
  const int decimals = kg >= 100 ? 0 : kg >= 10 ? 1 : kg >= 1 ? 2 : 3;
  return brief(kg, decimals) + (unit ? " kg" : "");
}

// The same heading as in card_text, but with the quarry line left unwrapped.
std::string card_heading(const Card& card, const CardGuide& guide) {
  return shot_heading(card.request.setup, &card.sighting) + quarry_line(card, guide) + '\n';
}

std::string card_text(const Card& card, const CardGuide& guide) {
  // The installed limit file's long name goes on a line of its own.
  std::string text =
      shot_heading(card.request.setup, &card.sighting) + wrapped(quarry_line(card, guide));
  const std::vector<ShotColumn> all = card_columns(card, guide, kTextPrinter);
  // The layout is tried in full first and measured as it would be printed, so the choice below
  // rests on real widths.
  const std::string side_by_side = columns_aligned(all);
  if (widest_line(side_by_side) <= kLineWidth) {
    text += side_by_side;
  } else {
    // Too wide with the angles, clicks or path spread: tables one under the other, each
    // by range, with as many of the columns in their order as fit, those of one group (path
    // and drift in mil, up and right in clicks, the verdict's three) kept together.
    std::vector<std::vector<ShotColumn>> tables{{all[0]}};
    // Takes the table by value, so the trial does not change the one being filled.
    auto fits = [](std::vector<ShotColumn> table, const std::vector<ShotColumn>& more) {
      table.insert(table.end(), more.begin(), more.end());
      return widest_line(columns_aligned(table)) <= kLineWidth;
    };
    auto place = [&](const std::vector<ShotColumn>& group) {
      // A table that holds only the range column accepts a group even when it is too wide. Without
      // the size test such a group would leave a table with nothing but ranges behind it. Each new
      // table starts with the range column again.
      if (tables.back().size() > 1 && !fits(tables.back(), group)) tables.push_back({all[0]});
      tables.back().insert(tables.back().end(), group.begin(), group.end());
    };
    // A column without a group goes by its unit, so neighbours that share a unit are treated as
    // one group.
    auto group_of = [](const ShotColumn& c) { return c.group.empty() ? c.unit : c.group; };
    // Starts at 1 because column 0, the range, already heads each table. Only adjacent columns are
    // gathered, so their order is kept.
    for (std::size_t c = 1; c < all.size();) {
      std::vector<ShotColumn> group{all[c++]};
      while (c < all.size() && group_of(all[c]) == group_of(group.front())) {
        group.push_back(all[c++]);
      }
      place(group);
    }
    for (const std::vector<ShotColumn>& table : tables) text += columns_aligned(table);
  }
  if (const std::string signs = sign_words(card.request.setup); !signs.empty()) {
    text += wrapped(signs);
  }
  if (card.request.why) text += '\n' + why_text(card, guide);
  const std::string notes = shot_notes(card.request.setup, card.flight);
  if (!notes.empty()) text += '\n' + notes;
  if (!card.closing.empty()) text += '\n' + wrapped(card.closing);
  if (!card.hold.empty()) text += wrapped(card.hold);
  // The last character, the line's own newline, is cut off because wrapped adds one.
  if (!card.spread.empty()) text += wrapped(card.spread.substr(0, card.spread.size() - 1));
  if (const std::optional<PointBlankRange>& pbr = card.request.point_blank) {
    const std::string zone = zone_lines(card.request.setup, *pbr, card.request.best_zero);
    text += '\n';
    // Wraps line by line, since wrapped breaks only at blanks and would count a newline as part of
    // a word. The loop relies on each line of zone, the last included, ending in a newline.
    for (std::size_t start = 0; start < zone.size();) {
      const std::size_t end = zone.find('\n', start);
      text += wrapped(zone.substr(start, end - start));
      start = end + 1;
    }
  }
  return text;
}

namespace {

// The line the figures are asked at: that of --at, else the last.
std::size_t asked_line(const Card& card) {
  if (const std::optional<GivenRange>& at = card.request.at) {
    for (std::size_t i = 0; i < card.lines.size(); ++i) {
      if (card.request.setup.ranges[i].yd == at->yd) return i;
    }
  }
  // Also the answer when the flight ended before the asked range. The card must have at least one
  // line, which why_text checks before it calls.
  return card.lines.size() - 1;
}

// The farthest line at which figure `f` reaches the class; none when it reaches it at none.
std::optional<std::size_t> farthest_reach(const Card& card, std::size_t f) {
  // Runs from the far end and stops at the first hit, so a nearer line that misses the class does
  // not matter. Testing before the decrement lets the unsigned index end at 0 without wrapping.
  for (std::size_t i = card.lines.size(); i-- > 0;) {
    if (card.lines[i].classes[f] >= card.request.quarry) return i;
  }
  return std::nullopt;
}

std::string left(const std::string& text, std::size_t width) {
  // A text that fills its column still gets one blank, so it cannot run into the next cell.
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string why_text(const Card& card, const CardGuide& guide) {
  if (card.lines.empty()) return "";
  const CardRequest& r = card.request;
  const std::size_t at = asked_line(card);
  const CardLine& asked = card.lines[at];
  const std::string where = asked.range + " " + card.unit;
  std::string text = wrapped("The figures at " + where +
                             ", and the farthest range at which each "
                             "reaches class " +
                             guide.code_of(r.quarry) + ":");
  struct Row {
    std::size_t figure;
    std::optional<std::size_t> reach;
  };
  std::vector<Row> rows;
  for (std::size_t f = 0; f < asked.classes.size(); ++f)
    rows.push_back({f, farthest_reach(card, f)});
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.reach.has_value() && (!b.reach || *a.reach > *b.reach);
  });
  if (r.figure) {
    // Brings the deciding figure to the top and leaves the others sorted; this is why the "not
    // deciding:" heading belongs before row 1.
    std::stable_partition(rows.begin(), rows.end(),
                          [&](const Row& row) { return row.figure == *r.figure; });
  }
  text += "  " + left("figure", 14) + pad("value", 14) + "  " + left("class", 6) + "farthest\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (r.figure && i == 1) text += "not deciding:\n";
    const std::size_t f = rows[i].figure;
    // A figure the guide has no name for is shown by its number, counted from 1.
    const std::string name = f < guide.figures.size() ? guide.figures[f] : std::to_string(f + 1);
    const std::string value =
        f < asked.values.size() ? common::shortest_text(asked.values[f]) : std::string("-");
    const std::string reach =
        rows[i].reach ? card.lines[*rows[i].reach].range + " " + card.unit : "-";
    text += "  " + left(name, 14) + pad(value, 14) + "  " +
            left(asked.classes[f] < 0 ? "-" : guide.code_of(asked.classes[f]), 6) + reach + "\n";
  }
  return text;
}

// Gives one row for each pair of range and figure. A missing name or value, or a class below the
// lowest, leaves its cell empty, and "reaches" uses the same comparison as farthest_reach.
std::string by_figure_csv(const Card& card, const CardGuide& guide) {
  std::string csv =
      std::string(card.unit == "m" ? "range_m" : "range_yd") + ",figure,value,class,reaches\n";
  for (const CardLine& line : card.lines) {
    for (std::size_t f = 0; f < line.classes.size(); ++f) {
      const int cls = line.classes[f];
      csv += line.range + "," +
             common::csv_text_cell(f < guide.figures.size() ? guide.figures[f] : "") + "," +
             (f < line.values.size() ? common::shortest_text(line.values[f]) : "") + "," +
             (cls < 0 ? "" : common::csv_text_cell(guide.code_of(cls))) + "," +
             (cls >= card.request.quarry ? "yes" : "no") + "\n";
    }
  }
  return csv;
}

std::string card_csv(const Card& card, const CardGuide& guide) {
  return columns_csv(card_columns(card, guide, kCsvPrinter));
}

}  // namespace spload
