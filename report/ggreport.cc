#include "report/ggreport.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "common/error.h"
#include "common/file_notice.h"
#include "files/file_kind.h"
#include "outputs/output_rule.h"
#include "report/catalog_report.h"
#include "report/csv_table.h"
#include "report/html_page.h"
#include "report/options.h"
#include "report/outputs.h"
#include "report/rating.h"
#include "report/selection.h"
#include "report/summary_text.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

// The CSV goes out in pieces of about this size.
constexpr std::size_t kCsvPiece = 1 << 20;

// An argument that turns out to be wrong once the files are read.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An output must not take the place of a file the report reads, of the other output, of a
// file you may not write or of a file any reader of the suite knows (unless --force).
void check_outputs(const Options& o) {
  const std::vector<std::string> inputs{o.input.catalog, o.input.lvl, o.input.dft};
  std::vector<std::string> targets;
  for (const std::string* output : {&o.csv, &o.html}) {
    if (!output->empty() && *output != "-") targets.push_back(*output);
  }
  outputs::check_outputs(targets, files::FileKind::none, inputs, o.force);
}

std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The rated figure that --sort names, in any case.
std::size_t sort_figure(const std::vector<Figure>& figures, const std::string& key) {
  for (std::size_t f = 0; f < figures.size(); ++f) {
    if (upper_case(figures[f].key) != upper_case(key)) continue;
    if (!figures[f].rated()) throw UsageError("--sort: " + figures[f].key + " is not rated");
    return f;
  }
  throw UsageError("--sort: '" + key + "' is not a figure of the report (TLR, GRAYS, \"WGT_IDX " +
                   "1.40\" ...: the CSV's header names them)");
}

// The place in the catalog's header of the range that --range names.
std::size_t range_slot(const Report& frame, float range) {
  for (std::size_t slot = 0; slot < frame.ranges.size(); ++slot) {
    if (frame.ranges[slot] == range) return slot;
  }
  std::string ranges;
  for (float r : frame.ranges) ranges += (ranges.empty() ? "" : ", ") + plain(r);
  throw UsageError("--range: " + plain(range) + " yd is not a range of " + frame.input.catalog +
                   "; its ranges are " + ranges + " yd");
}

// The quarry's class: --class or --game, or the one whose band holds --game-weight.
int quarry_class(const Options& o, const gameguide::GameGuide& guide) {
  if (!o.game_weight) return o.cls;
  const std::optional<float> lb = game_weight_lb(*o.game_weight);
  if (lb && *lb > 0) {
    if (std::optional<int> cls = gameguide::class_of_weight(guide, *lb)) return *cls;
  }
  throw UsageError("--game-weight: '" + *o.game_weight + "' " +
                   (lb ? "is in no class's band" : "is not a weight (650, 650lb, 300kg)") +
                   " (lower <= W < upper): " + weight_bands(guide));
}

int make_report(const Options& o, std::ostream& out, common::FileNotices& notices) {
  check_outputs(o);
  CatalogInput reader(o.input);
  const Report& frame = reader.frame();
  const int cls = quarry_class(o, frame.working.guide);
  Ranking ranking{cls, std::nullopt, std::nullopt};
  if (!o.sort.empty()) ranking.figure = sort_figure(frame.figures, o.sort);
  if (o.range) ranking.range_slot = range_slot(frame, *o.range);

  Outputs outputs(out, &notices);
  std::optional<std::size_t> csv_output, html_output;
  if (!o.csv.empty()) csv_output = outputs.add(o.csv);
  if (!o.html.empty()) html_output = outputs.add(o.html);
  const CsvTable table(frame.figures);
  std::string csv;
  if (csv_output) table.header(csv);
  // Neither file asked for: the page's summary table as text on standard output.
  const bool text = !csv_output && !html_output;
  const std::size_t shown = html_output         ? o.max_loads
                            : !text             ? 0
                            : o.max_loads_given ? o.max_loads
                                                : kDefaultTextLoads;
  Selection selection(shown, ranking, frame.figures, frame.ranges);
  // The rows go out in pieces; the header waits for the first, so that nothing reaches
  // standard output when no load matches.
  auto take = [&](RatedLoads& rated) {
    for (const Load& load : rated.loads) selection.offer(load);
    if (!csv_output) return;
    csv += rated.csv;
    if (csv.size() >= kCsvPiece) {
      outputs.write(*csv_output, csv);
      csv.clear();
    }
  };
  const long catalog_loads =
      rate_catalog(reader, o.filters, csv_output ? &table : nullptr, rating_threads(), take);
  if (o.filters.any() && selection.offered() == 0) {
    throw DataError("no load of " + o.input.catalog + " (" + whole(catalog_loads) +
                    (catalog_loads == 1 ? " load" : " loads") +
                    ") matches the filters: " + o.filters.text());
  }
  if (csv_output) outputs.write(*csv_output, csv);
  if (html_output || text) {
    PageNotice notice{
        catalog_loads,  selection.offered(), o.filters.text(),
        ranking.figure, ranking.range_slot,  o.csv == "-" ? "on standard output" : o.csv,
        o.game};
    Report report = frame;
    report.loads = selection.take();
    if (html_output) outputs.write(*html_output, html_page(report, cls, notice));
    if (text && !(out << summary_text(report, cls, notice)).flush()) {
      throw DataError("cannot write to standard output");
    }
  }
  outputs.commit();
  return common::kExitNormal;
}

int run_line(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
             common::FileNotices& notices) {
  CommandLine line = parse_command_line(args);
  if (!line.run) {
    if (line.status != 0) {
      // One line, which may quote an argument.
      std::string_view message = line.message;
      if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
      err << printable_message(message) << "\n";
      return line.status;
    }
    out << line.message;
    if (!out.flush()) {
      err << "ggreport: cannot write to standard output\n";
      return common::kExitError;
    }
    return line.status;
  }
  return make_report(line.options, out, notices);
}

}  // namespace

int run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  // What the writers have to say about the user's files (a temporary a killed run left).
  common::FileNotices notices("ggreport", err, false);
  // The command line's reading too ends in one line, whatever it throws.
  return guarded(err, [&] { return run_line(args, out, err, notices); });
}

int guarded(std::ostream& err, const std::function<int()>& work) {
  try {
    return work();
  } catch (const UsageError& error) {
    err << "ggreport: " << printable_message(error.what()) << "; " << usage_line() << "\n";
    return common::kExitUsage;
  } catch (const files::OutputRefused& refused) {
    err << "ggreport: " << printable_message(refused.what()) << "\n";
    return common::kExitUsage;
  } catch (const DataError& error) {
    err << "ggreport: " << printable_message(error.what()) << "\n";
    return common::kExitError;
  } catch (const std::bad_alloc&) {
    // The temporaries went with the outputs as the stack unwound.
    err << "ggreport: out of memory: nothing is written\n";
    return common::kExitError;
  } catch (const std::exception& error) {
    // A library's refusal no part turned into its own words: one line, never an abort.
    err << "ggreport: internal error: " << printable_message(error.what())
        << "; nothing is written\n";
    return common::kExitError;
  } catch (...) {
    err << "ggreport: internal error; nothing is written\n";
    return common::kExitError;
  }
}

}  // namespace ggreport
