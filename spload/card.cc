#include "spload/card.h"

#include <algorithm>
#include <cmath>

#include "common/printable.h"
#include "spload/columns.h"

namespace spload {

namespace {

constexpr std::size_t kLineWidth = 79;

// The text in lines of at most kLineWidth columns, broken at blanks but never between a
// number and its unit ("350 yd"); the lines after the first are indented by two.
std::string wrapped(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const bool unit = word.starts_with("yd") || word == "m" || word.starts_with("m)") ||
                      word.starts_with("m:") || word.starts_with("m;");
    if (unit && !words.empty()) {
      words.back() += ' ' + word;
    } else {
      words.push_back(word);
    }
    start = end + 1;
  }
  std::string out, line;
  for (const std::string& word : words) {
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
      out += line + '\n';
      line = "  " + word;
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
  }
  return out + line + '\n';
}

std::string class_text(int cls, const CardGuide& guide) {
  return cls < 0 ? "below P" : guide.code_of(cls) + " " + guide.quarry_of(cls);
}

// The setup of the same load at the same ranges, bore level and without wind: the shot
// that catalogs compute velocities for.
Setup level(const Setup& setup) {
  Setup s = setup;
  s.shot = ShotOptions{};
  s.shot.units = setup.shot.units;
  s.shot.shot.sight_height_in = setup.shot.shot.sight_height_in;
  return s;
}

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
  const Setup& setup = request.setup;
  Card card{request, fly(setup), {}, {}, setup.shot.units == UnitSystem::metric ? "m" : "yd",
            {},      {}};
  const Setup catalog = level(setup);
  const ballistics::Trajectory bore_level = fly(catalog);
  const std::size_t reached = std::min(bore_level.points.size(), card.flight.points.size());
  card.columns = shot_columns(setup, card.flight);
  const std::vector<ShotColumn> at_level = shot_columns(catalog, bore_level);
  // Velocity and energy are the catalog's: the columns in the places of the shot's.
  for (ShotColumn& column : card.columns) {
    for (const ShotColumn& same : at_level) {
      if (same.csv == column.csv && same.csv.find("time") == std::string::npos) {
        column.cells = same.cells;
      }
    }
    column.cells.resize(reached);
  }
  std::vector<int> classes;
  std::vector<Verdict> verdicts;
  std::vector<std::string> ranges;
  for (std::size_t i = 0; i < reached; ++i) {
    CardLine line;
    line.range = card.columns[0].cells[i];
    line.shot = card.flight.points[i];
    line.velocity_fps = ballistics::whole_fps(bore_level.points[i].velocity_fps);
    guide.rate(static_cast<float>(line.velocity_fps), classes);
    line.verdict = judge(classes, request.quarry, request.figure);
    verdicts.push_back(line.verdict);
    ranges.push_back(line.range + " " + card.unit);
    card.lines.push_back(line);
  }
  if (!verdicts.empty()) {
    card.closing = closing_line(verdicts, ClosingText{request.quarry, ranges, request.figure_name,
                                                      guide.quarry_of, guide.code_of});
  }
  return card;
}

namespace {

// "Quarry: elk, moose (class 3), by the figures of DEFAULT.LVL"
std::string quarry_line(const Card& card, const CardGuide& guide) {
  const CardRequest& r = card.request;
  std::string quarry =
      "Quarry: " + guide.quarry_of(r.quarry) + " (class " + guide.code_of(r.quarry) + "), ";
  const std::string limits = common::printable(r.guide_name, common::BadByteForm::mark);
  return quarry + (r.figure_name.empty() ? "by the figures of " + limits
                                         : "by " + r.figure_name + " of " + limits);
}

}  // namespace

std::string card_heading(const Card& card, const CardGuide& guide) {
  return shot_heading(card.request.setup) + quarry_line(card, guide) + '\n';
}

std::vector<ShotColumn> verdict_columns(const Card& card, const CardGuide& guide) {
  std::vector<ShotColumn> c;
  c.push_back({"figures", "figures", "reach", 8, {}});
  c.push_back({"enough", "enough", "", 7, {}});
  c.push_back({"majority", "majority", "class", 9, {}});
  for (const CardLine& line : card.lines) {
    const Verdict& v = line.verdict;
    c[0].cells.push_back(std::to_string(v.reaching) + "/" + std::to_string(v.rated));
    c[1].cells.push_back(v.enough ? "yes" : "no");
    c[2].cells.push_back(class_text(v.majority, guide));
  }
  return c;
}

std::string card_text(const Card& card, const CardGuide& guide) {
  // The installed limit file's long name goes on a line of its own.
  std::string text = shot_heading(card.request.setup) + wrapped(quarry_line(card, guide));
  std::vector<ShotColumn> all = card.columns;
  const std::vector<ShotColumn> verdict = verdict_columns(card, guide);
  all.insert(all.end(), verdict.begin(), verdict.end());
  const std::string side_by_side = columns_aligned(all);
  if (widest_line(side_by_side) <= kLineWidth) {
    text += side_by_side;
  } else {
    // Too wide with the angles, clicks or path spread: tables one under the other, each
    // by range, with as many of the shot's columns in their order as fit, those of one unit
    // (path and drift in mil, up and right in clicks) kept together, and the verdict's
    // three beside the last of them when they fit there.
    std::vector<std::vector<ShotColumn>> tables{{card.columns[0]}};
    auto fits = [](std::vector<ShotColumn> table, const std::vector<ShotColumn>& more) {
      table.insert(table.end(), more.begin(), more.end());
      return widest_line(columns_aligned(table)) <= kLineWidth;
    };
    auto place = [&](const std::vector<ShotColumn>& group) {
      if (tables.back().size() > 1 && !fits(tables.back(), group)) {
        tables.push_back({card.columns[0]});
      }
      tables.back().insert(tables.back().end(), group.begin(), group.end());
    };
    for (std::size_t c = 1; c < card.columns.size();) {
      std::vector<ShotColumn> group{card.columns[c++]};
      while (c < card.columns.size() && card.columns[c].unit == group.front().unit) {
        group.push_back(card.columns[c++]);
      }
      place(group);
    }
    place(verdict);
    for (const std::vector<ShotColumn>& table : tables) text += columns_aligned(table);
  }
  const std::string notes = shot_notes(card.request.setup, card.flight);
  if (!notes.empty()) text += '\n' + notes;
  if (!card.closing.empty()) text += '\n' + wrapped(card.closing);
  if (!card.spread.empty()) text += wrapped(card.spread.substr(0, card.spread.size() - 1));
  if (const std::optional<PointBlankRange>& pbr = card.request.point_blank) {
    text += point_blank_text(card.request.setup, *pbr);
  }
  return text;
}

std::string card_csv(const Card& card, const CardGuide& guide) {
  std::vector<ShotColumn> all = card.columns;
  ShotColumn reaching{"figures_reaching", "", "", 0, {}}, rated{"figures_rated", "", "", 0, {}},
      enough{"enough", "", "", 0, {}}, majority{"majority_class", "", "", 0, {}};
  for (const CardLine& line : card.lines) {
    const Verdict& v = line.verdict;
    reaching.cells.push_back(std::to_string(v.reaching));
    rated.cells.push_back(std::to_string(v.rated));
    enough.cells.push_back(v.enough ? "yes" : "no");
    majority.cells.push_back(v.majority < 0 ? "" : guide.code_of(v.majority));
  }
  for (ShotColumn* c : {&reaching, &rated, &enough, &majority}) all.push_back(*c);
  return columns_csv(all);
}

}  // namespace spload
