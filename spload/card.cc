#include "spload/card.h"

#include <cmath>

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
    std::string word = text.substr(start, end - start);
    const bool unit = word.starts_with("yd") || word.starts_with("m)") || word == "m" ||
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

// A number right-aligned in its column, with at least one blank before it, so that a
// number wider than its column never runs into the one before.
std::string cell(const std::string& text, std::size_t width) {
  return text.size() >= width ? " " + text : pad(text, width);
}

std::string class_text(int cls, const CardGuide& guide) {
  return cls < 0 ? "below P" : guide.code_of(cls) + " " + guide.quarry_of(cls);
}

}  // namespace

Card make_card(const CardRequest& request, const CardGuide& guide) {
  Card card{request, ballistics::air_of(request.weather), {}, {}, {}};
  card.flight = fly(request.load, card.air, request.ranges, request.shot);
  const std::vector<int> velocities =
      ballistics::velocities_at(request.load.load, card.air, request.ranges);
  const std::size_t reached = std::min(velocities.size(), card.flight.points.size());
  std::vector<int> classes;
  std::vector<Verdict> verdicts;
  for (std::size_t i = 0; i < reached; ++i) {
    CardLine line;
    line.range_yd = request.ranges[i];
    line.shot = card.flight.points[i];
    line.velocity_fps = velocities[i];
    line.energy_ftlbf =
        std::floor(ballistics::energy_ftlbf(*request.load.weight_gr, velocities[i]) + 0.5);
    guide.rate(static_cast<float>(velocities[i]), classes);
    line.verdict = judge(classes, request.quarry, request.figure);
    verdicts.push_back(line.verdict);
    card.lines.push_back(line);
  }
  if (!verdicts.empty()) {
    const std::vector<std::string> ranges = card_ranges(card);
    card.closing = closing_line(verdicts, ClosingText{request.quarry, ranges, request.figure_name,
                                                      guide.quarry_of, guide.code_of});
  }
  return card;
}

std::vector<std::string> card_ranges(const Card& card) {
  std::vector<std::string> ranges;
  for (const CardLine& line : card.lines) ranges.push_back(std::to_string(line.range_yd) + " yd");
  return ranges;
}

std::string card_heading(const Card& card, const CardGuide& guide) {
  const CardRequest& r = card.request;
  std::string text = shot_heading(r.load, r.weather, card.air, r.shot);
  text += "Quarry: " + guide.quarry_of(r.quarry) + " (class " + guide.code_of(r.quarry) + "), ";
  text += r.figure_name.empty() ? "by the figures of " + r.guide_name
                                : "by " + r.figure_name + " of " + r.guide_name;
  return text + '\n';
}

std::string card_text(const Card& card, const CardGuide& guide) {
  std::string text = card_heading(card, guide);
  text +=
      "\n range velocity  energy    time    path   drift figures enough majority\n"
      "    yd     ft/s   ft-lb       s      in      in\n";
  for (const CardLine& line : card.lines) {
    const Verdict& v = line.verdict;
    text += cell(std::to_string(line.range_yd), 6) + cell(std::to_string(line.velocity_fps), 9) +
            cell(fixed(line.energy_ftlbf, 0), 8) + cell(fixed(line.shot.time_s, 3), 8) +
            cell(fixed(line.shot.path_in, 2), 8) + cell(fixed(line.shot.drift_in, 2), 8) +
            cell(std::to_string(v.reaching) + "/" + std::to_string(v.rated), 8) +
            cell(v.enough ? "yes" : "no", 7) + " " + class_text(v.majority, guide) + '\n';
  }
  const std::string notes = flight_notes(card.flight);
  if (!notes.empty()) text += '\n' + notes;
  if (!card.closing.empty()) text += '\n' + wrapped(card.closing);
  return text;
}

std::string card_csv(const Card& card, const CardGuide& guide) {
  std::string text =
      "range_yd,velocity_fps,energy_ftlbf,time_s,path_in,drift_in,"
      "figures_reaching,figures_rated,enough,majority_class\n";
  for (const CardLine& line : card.lines) {
    const Verdict& v = line.verdict;
    text += std::to_string(line.range_yd) + ',' + std::to_string(line.velocity_fps) + ',' +
            fixed(line.energy_ftlbf, 0) + ',' + fixed(line.shot.time_s, 3) + ',' +
            fixed(line.shot.path_in, 2) + ',' + fixed(line.shot.drift_in, 2) + ',' +
            std::to_string(v.reaching) + ',' + std::to_string(v.rated) + ',' +
            (v.enough ? "yes" : "no") + ',' + (v.majority < 0 ? "" : guide.code_of(v.majority)) +
            '\n';
  }
  return text;
}

}  // namespace spload
