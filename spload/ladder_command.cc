/*
 * Turns chronograph files and typed powder charges into a ladder, printed as an aligned table or
 * as CSV, with an HTML page on request. run() drives it: it reads the files, chooses the series,
 * has pair_charges() give each a charge, hands the rungs to work_out() and formats the steps that
 * come back. Charges are held in grains until their texts are written, whatever unit they were
 * typed in. Bad arguments are thrown as UsageError, and the page, the warnings and the text are
 * written in that order only once the text is complete.
 */
#include "spload/ladder_command.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ballistics/units.h"
#include "common/csv_writer.h"
#include "files/file_kind.h"
#include "outputs/output_rule.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/data_file.h"
#include "spload/ladder.h"
#include "spload/ladder_page.h"
#include "spload/load_options.h"

namespace spload {
namespace {

// The second string is the placeholder of the option's value. --csv and --force leave it empty:
// they take no value and are asked for with has().
const OptionSpec kOwn[] = {
    {"--charges", "C,C,...",
     "the charges of the series in their order, rising (grain, or g: 41.5, 2.69g)"},
    {"--charge", "S=C,...", "or each series with its charge: 4=41.0,5=41.5"},
    {"--powder", "TEXT", "the powder, for the heading"},
    {"--bullet", "TEXT", "the bullet, for the heading"},
    {"--csv", "", "CSV, one row a charge, instead of the text"},
    {"--html", "FILE", "also a page with the plot (inline SVG) and the table"},
    {"--force", "", "let --html replace a suite file, a chronograph export or a drag table"},
};

// The flat-spot rule and the 3 pairs restate the contract of work_out() and kFewestPairs, so a
// change there has to be made in this text too.
constexpr std::string_view kAbout =
    "Works up a load from a powder ladder: the series of the chronograph files, in\n"
    "file order and series order within a file, paired one to one with --charges,\n"
    "or by name with --charge. For each charge: shots, mean, sample SD and extreme\n"
    "spread, and the velocity gained from the charge before, per grain. A flat spot\n"
    "is a pair of neighbouring charges whose gain is at least 0 and less than half\n"
    "the median gain of all pairs (3 pairs at least); there small changes of charge\n"
    "or temperature matter least. A pair whose velocity falls with more powder is\n"
    "noise, not a node: it 'falls', never flat. The text ends with the 'spload add'\n"
    "command that puts the flattest band's middle charge (of two, the lower) in a\n"
    "catalog, with the shots the ladder left out of it; the page says the same.\n";

// Keeps empty items: "40,,41" gives three, the middle one empty, and an empty text gives one. A
// stray comma thus reaches the charge's parser instead of shifting the charges after it. The views
// point into `text`, which has to outlive them.
std::vector<std::string_view> split_list(std::string_view text) {
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    std::size_t comma = text.find(',', start);
    // With no comma left, npos as the length takes the rest of the text.
    items.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

// A charge as typed: grains, and the decimals it was typed with in the ladder's unit (none
// when it was typed in the other unit).
struct Charge {
  // Grains even when grams were typed: 2.69g is held as about 41.51.
  double gr;
  std::optional<int> decimals;
};

// Reads one charge, a bare number being in the unit of `system`, and rethrows the parser's
// complaint under the name of the option it was typed for.
Charge read_charge(std::string_view option, std::string_view text, UnitSystem system) {
  Measure m;
  try {
    m = parse_measure(text, kWeight, system);
  } catch (const UsageError& e) {
    throw UsageError(option, e.what());
  }
  // Grains are the base unit with scale 1, so dividing the value by the unit's scale below gives
  // back the number as typed.
  const bool typed_in_grains = m.unit->scale == 1;
  // What a cartridge holds, from a pistol's smallest charge to the largest rifle's, held in
  // the unit it was typed in: 0.5 to 300 gr, 0.03 to 19.44 g.
  const double typed = m.value / m.unit->scale;
  // The range is tested negated so that a NaN, for which each comparison is false, is refused too.
  if (typed_in_grains ? !(typed >= 0.5 && typed <= 300) : !(typed >= 0.03 && typed <= 19.44)) {
    throw UsageError(option, std::string(text) + " is outside " +
                                 (typed_in_grains ? "0.5 to 300 gr" : "0.03 to 19.44 g"));
  }
  // The two sides are equal when the units differ: grains typed for a metric ladder, or grams for
  // one in grains. The typed decimals mean nothing after conversion, so none are kept.
  if (typed_in_grains == (system == UnitSystem::metric)) return {m.value, std::nullopt};
  // "40.50" has 5 characters with the point at index 2, so 5 - 2 - 1 = 2 decimals; a number
  // without a point has 0.
  const std::size_t point = m.number.find('.');
  return {m.value,
          point == std::string_view::npos ? 0 : static_cast<int>(m.number.size() - point - 1)};
}

// The charges' texts in the ladder's unit, all to the most decimals typed (one at least; a
// charge typed in the other unit asks for 1 in grains, 3 in grams).
void write_charges(std::vector<Rung>& rungs, const std::vector<Charge>& charges, bool metric) {
  // rungs[i] must have been made from charges[i]: the two lists are read by the same index, so
  // this runs while both are still in typed order.
  int decimals = 1;
  // One precision serves the whole column: 40, 40.5 and 41.25 ask for 0, 1 and 2 decimals and are
  // written 40.00, 40.50 and 41.25.
  for (const Charge& c : charges)
    decimals = std::max(decimals, c.decimals.value_or(metric ? 3 : 1));
  for (std::size_t i = 0; i < rungs.size(); ++i) {
    rungs[i].charge_text =
        fixed(charges[i].gr * (metric ? ballistics::kGramsPerGrain : 1), decimals);
  }
}

// The series' names as `spload chrono` gives them; FILE:N where the number alone is not
// one series of the files.
std::vector<std::string> series_names(const Ladder& ladder) {
  // The names go index by index with ladder.steps, and the formatters rely on that.
  std::vector<std::string> names;
  for (const Step& s : ladder.steps) {
    bool unique = true;
    // The first comparison keeps a step from clashing with itself; what counts is another series
    // of the same name. Four files that each hold a series 1 all get FILE:1, while files holding
    // 11, 12, 13 and 14 keep the bare numbers.
    for (const Step& other : ladder.steps) {
      unique = unique && (other.rung.series.series == s.rung.series.series ||
                          other.rung.series.series->name != s.rung.series.series->name);
    }
    names.push_back(unique ? s.rung.series.series->name
                           : s.rung.series.file->name + ":" + s.rung.series.series->name);
  }
  return names;
}

// The series as the device names them, FILE:N among several files, runs of three numbers
// or more in a row as "1-5" (of a series seen again, "2#2-5#2"): "1-5, 6#2, 16-22".
std::string series_runs(const std::vector<const chrono::ChosenSeries*>& list, bool files) {
  // The list ends up in a warning on the terminal, so the file's name goes through chrono::shown()
  // as well.
  auto name = [&](const chrono::ChosenSeries* one) {
    return chrono::shown((files ? one->file->name + ":" : "") + one->series->name);
  };
  // A name's number and what follows it ("2#2": 2 and "#2"); none for a name of no number.
  struct Numbered {
    int number;
    std::string after;
  };
  auto number = [](const chrono::ChosenSeries* one) -> std::optional<Numbered> {
    const std::string& n = one->series->name;
    // For a name of digits alone the search gives npos, which min() turns into the name's length.
    const std::size_t digits = std::min(n.find_first_not_of("0123456789"), n.size());
    // Nine digits at most keep std::stoi within a 32-bit int. A name such as "12a", whose digits
    // are followed by something other than '#', counts as having no number and is listed by
    // itself.
    if (digits == 0 || digits > 9 || (digits < n.size() && n[digits] != '#')) return std::nullopt;
    return Numbered{std::stoi(n.substr(0, digits)), n.substr(digits)};
  };
  // Measures from the start of the run, not from the neighbour: in 3, 4, 6 the third would have to
  // be 3 + 2 = 5, so the run ends before 6. File and suffix must match too, so 5 and 2#2 never
  // join.
  auto follows = [&](std::size_t first, std::size_t at) {
    const std::optional<Numbered> a = number(list[first]), b = number(list[at]);
    return a && b && list[at]->file == list[first]->file && b->after == a->after &&
           b->number == a->number + static_cast<int>(at - first);
  };
  std::string text;
  for (std::size_t i = 0; i < list.size();) {
    // One past the last series of the run that starts at i.
    std::size_t end = i + 1;
    while (end < list.size() && follows(i, end)) ++end;
    text += text.empty() ? "" : ", ";
    if (end - i >= 3) {
      text += name(list[i]) + "-" + chrono::shown(list[end - 1]->series->name);
    } else {
      // A run of two is not shortened. Falling back to one series leaves the second for the next
      // round, so 8 and 9 give "8, 9".
      end = i + 1;
      text += name(list[i]);
    }
    i = end;
  }
  return text;
}

// Makes the rungs from whichever option was given. --charges pairs by position, so the count must
// match and the charges must rise; --charge looks each series up by name, in any order, and may
// leave some out. Those left out are named on `err`, which in run() is a buffer and not the
// terminal.
std::vector<Rung> pair_charges(const Arguments& args, std::vector<chrono::ChosenSeries> chosen,
                               const std::vector<chrono::ExportFile>& files, std::ostream& err) {
  const UnitSystem system = unit_system(args);
  std::optional<std::string_view> charges = args.value("--charges");
  std::optional<std::string_view> pairs = args.value("--charge");
  if (charges && pairs) throw UsageError("--charges", "not together with --charge");
  if (!charges && !pairs) {
    throw UsageError::missing("--charges", "the charges, or --charge SERIES=C,...");
  }
  std::vector<Rung> rungs;
  std::vector<Charge> typed;
  const bool metric = system == UnitSystem::metric;
  if (charges) {
    std::vector<std::string_view> items = split_list(*charges);
    if (items.size() != chosen.size()) {
      throw UsageError("--charges", std::to_string(items.size()) + " charges for " +
                                        std::to_string(chosen.size()) + " series (" +
                                        chrono::series_list(files) + ")");
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      Charge c = read_charge("--charges", items[i], system);
      // Written as "not greater" to refuse equal charges along with falling ones: a gain is per
      // unit of charge, so two equal charges would leave nothing to divide by.
      if (!rungs.empty() && !(c.gr > rungs.back().charge_gr)) {
        throw UsageError("--charges",
                         quoted(items[i]) + " does not rise from " + quoted(items[i - 1]));
      }
      rungs.push_back({c.gr, "", chosen[i]});
      typed.push_back(c);
    }
    write_charges(rungs, typed, metric);
    return rungs;
  }
  // Goes index by index with `chosen`; it catches a series named twice and afterwards tells which
  // were left out.
  std::vector<bool> taken(chosen.size(), false);
  for (std::string_view item : split_list(*pairs)) {
    // The last '=' parts the pair, so a file name may hold one itself: "a=b.csv:1=40" gives the
    // series "a=b.csv:1" the charge 40.
    std::size_t eq = item.rfind('=');
    if (eq == std::string_view::npos || eq == 0) {
      throw UsageError("--charge", quoted(item) + " is not SERIES=CHARGE");
    }
    const std::string name(item.substr(0, eq));
    Charge c = read_charge("--charge", item.substr(eq + 1), system);
    std::vector<chrono::ChosenSeries> named;
    try {
      // This lookup only identifies the series. The rung below is built from the matching entry of
      // `chosen`, so it carries the shots picked by the command's own options.
      named = chrono::choose(files, chrono::ShotChoice{name, {}, false}, nullptr);
    } catch (const chrono::ChoiceError& e) {
      throw UsageError("--charge", e.what());
    }
    if (named.size() > 1) {
      throw UsageError("--charge", quoted(name) + " is more than one series: name it FILE:SERIES");
    }
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      // Compared by the series itself and not by its name, since two files may each hold a series
      // 1.
      if (named.front().series == chosen[i].series) found = i;
    }
    if (!found) throw UsageError("--charge", quoted(name) + " is not among the series chosen");
    if (taken[*found]) throw UsageError("--charge", quoted(name) + " is given twice");
    taken[*found] = true;
    // Pairs may come in any order, so nothing has to rise here, but a new charge is held against
    // all earlier ones because equal charges give no gain.
    for (const Rung& r : rungs) {
      if (r.charge_gr == c.gr) {
        throw UsageError("--charge",
                         "two series at " + quoted(item.substr(eq + 1)) + ": charges must differ");
      }
    }
    rungs.push_back({c.gr, "", chosen[*found]});
    typed.push_back(c);
  }
  write_charges(rungs, typed, metric);
  // Pointers into `chosen`, which is this function's own parameter and is not changed any more.
  std::vector<const chrono::ChosenSeries*> left_out;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (!taken[i]) left_out.push_back(&chosen[i]);
  }
  if (!left_out.empty()) {
    report(err, std::to_string(left_out.size()) +
                    (left_out.size() == 1 ? " series has no --charge and is left out: "
                                          : " series have no --charge and are left out: ") +
                    series_runs(left_out, files.size() > 1));
  }
  return rungs;
}

// A step of one shot has no SD and no spread; its cell stays blank instead of showing a 0 that
// would read as a perfect series.
std::string text_of(const std::optional<chrono::Fixed>& value) {
  return value ? value->text() : "";
}

// The flat column: "yes" for a flat pair, "falls" for one that loses velocity.
std::string pair_word(const Step& s, const char* otherwise) {
  // `otherwise` fills the cell of an ordinary pair and of the first step: nothing in the table,
  // "no" in the CSV.
  return s.flat ? "yes" : s.falls ? "falls" : otherwise;
}

std::string aligned(const Ladder& ladder, const LadderHeading& heading,
                    const std::vector<std::string>& names) {
  const bool metric = ladder.metric;
  const std::string speed = metric ? "m/s" : "ft/s", mass = metric ? "g" : "gr";
  std::string text;
  if (!heading.powder.empty()) text += "Powder: " + chrono::shown(heading.powder) + "\n";
  if (!heading.bullet.empty()) text += "Bullet: " + chrono::shown(heading.bullet) + "\n";
  // The blank line parts the heading from the table, so it is added only if there is a heading.
  if (!text.empty()) text += "\n";
  text += "  charge  shots      mean  SD (n-1)      ES      gain  flat  series\n";
  // Shots have no unit, so the mean's unit is padded across both columns: 7 + 10 = 17.
  text += pad(mass, 8) + pad(speed, 17) + pad(speed, 10) + pad(speed, 8) +
          pad(speed + "/" + mass, 10) + "\n";
  for (std::size_t i = 0; i < ladder.steps.size(); ++i) {
    const Step& s = ladder.steps[i];
    // The columns before the name take 8 + 7 + 10 + 10 + 8 + 10 + 6 + 2 = 61 characters, which
    // leaves 19 of an 80-character line; within() keeps the end of a longer name. A change to a
    // width here has to reach the head lines and the 61 as well.
    text += pad(s.rung.charge_text, 8) + pad(std::to_string(s.stats.count()), 7) +
            pad(s.stats.mean(chrono::kMeanDecimals).text(), 10) +
            pad(text_of(s.stats.sd(chrono::kSdDecimals)), 10) +
            pad(text_of(s.stats.spread(ladder.spread_decimals)), 8) +
            pad(s.gain ? gain_text(*s.gain) : "", 10) + pad(pair_word(s, ""), 6) + "  " +
            within(chrono::shown(names[i]), 80 - 61) + "\n";
  }
  for (const LadderFinding& finding : findings(ladder, names)) {
    // A command belongs to the sentence before it, so it follows without a blank line and is
    // indented instead.
    if (!finding.command) text += "\n";
    for (const std::string& line : finding.lines) {
      text += (finding.command ? "  " : "") + line + "\n";
    }
  }
  return text;
}

// Holds the table alone: the heading and the findings are left out so that each row after the
// first is one charge.
std::string csv(const Ladder& ladder, const std::vector<std::string>& names) {
  const bool metric = ladder.metric;
  const std::string u = metric ? "_mps" : "_fps";
  std::string text;
  common::CsvWriter out(text);
  out.text(metric ? "charge_g" : "charge_gr");
  out.text("series");
  out.text("shots");
  for (std::string_view head : {"mean", "sd", "es"}) out.text(std::string(head) + u);
  out.text(metric ? "gain_mps_per_g" : "gain_fps_per_gr");
  out.text("flat");
  out.end_row();
  for (std::size_t i = 0; i < ladder.steps.size(); ++i) {
    const Step& s = ladder.steps[i];
    out.number_text(s.rung.charge_text);
    out.text(chrono::shown(names[i]));
    out.number(static_cast<long>(s.stats.count()));
    out.number_text(s.stats.mean(chrono::kMeanDecimals).text());
    out.number_text(text_of(s.stats.sd(chrono::kSdDecimals)));
    out.number_text(text_of(s.stats.spread(ladder.spread_decimals)));
    // A plain number: no sign before a gain.
    const std::string gain = s.gain ? gain_text(*s.gain) : "";
    // "+120.0" becomes "120.0", while "-100.0" keeps its sign.
    out.number_text(gain.starts_with('+') ? gain.substr(1) : gain);
    out.text(pair_word(s, "no"));
    out.end_row();
  }
  return text;
}

// Checks what it can before reading a file, and works everything out before writing. A refusal on
// the way is thrown, so it leaves neither a page nor half a table behind.
CommandResult run(const Invocation& call) {
  const std::vector<std::string_view>& operands = call.args.operands();
  if (operands.empty()) throw UsageError("no chronograph file given");
  const std::vector<std::string> names(operands.begin(), operands.end());
  std::optional<std::string_view> html = call.args.value("--html");
  if (html) {
    if (html->empty() || *html == "-") throw UsageError("--html", "names no file");
    // The input names are passed along so that the page is not written over a file the ladder is
    // about to read.
    outputs::check_output(std::string(*html), files::FileKind::none, names,
                          call.args.has("--force"));
  }
  const bool metric = unit_system(call.args) == UnitSystem::metric;
  const std::vector<chrono::ExportFile> files = read_chrono_files(names, call.args);
  // Warnings wait here until the ladder has succeeded, so that a refusal is not mixed with remarks
  // about series.
  std::ostringstream warnings;
  std::vector<chrono::ChosenSeries> chosen = chosen_series(files, call.args, &warnings);
  std::vector<Rung> rungs = pair_charges(call.args, chosen, files, warnings);
  // One charge has no neighbour, so there is no pair to take a gain from. With --charge this can
  // happen even when the files hold many series.
  if (rungs.size() < 2) {
    throw UsageError("--charges", "a ladder needs two charges at least");
  }
  const Ladder ladder = work_out(std::move(rungs), metric);
  // Taken from the finished ladder and not from the rungs: the steps are by rising charge, while
  // --charge may have named them in another order.
  const std::vector<std::string> names_of_series = series_names(ladder);
  LadderHeading heading;
  heading.powder = call.args.value("--powder").value_or("");
  heading.bullet = call.args.value("--bullet").value_or("");
  for (const chrono::ExportFile& file : files) heading.files.push_back({file.name, file.title});
  // Everything is worked out before the first byte is written.
  const std::string text = call.args.has("--csv") ? csv(ladder, names_of_series)
                                                  : aligned(ladder, heading, names_of_series);
  // The page comes before the text, so if writing it throws, nothing has been printed as though
  // the command had succeeded.
  if (html) {
    write_output_file(std::string(*html), ladder_page(ladder, heading, names_of_series),
                      call.notices);
  }
  report_warnings(call.err, files);
  call.err << warnings.str();
  call.out << text;
  return 0;
}

}  // namespace

// Both statics are built on the first call and shared by later ones. The array of groups is static
// like the command, so that a span the command keeps of it stays valid. The ladder's own options
// come last, after the shared groups.
const Command& ladder_command() {
  static const std::span<const OptionSpec> groups[] = {chrono_choice_group(), units_option_group(),
                                                       kOwn};
  static const Command command{"ladder",
                               "FILE... --charges C,C,... [--csv] [--html FILE]",
                               "velocity against powder charge, the flat spots, a plot",
                               kAbout,
                               groups,
                               run};
  return command;
}

}  // namespace spload
