#include "spload/check_rules.h"

#include <cmath>

#include "common/error.h"
#include "common/printable.h"
#include "files/catalog_file.h"
#include "files/text_file.h"
#include "gameguide/quarry.h"
#include "gameguide/rate.h"
#include "gameguide/working.h"

namespace spload::check_rules {

namespace {

// A class with its quarry, as a reader outside the calculator's screens sees it.
std::string class_name(int row) {
  if (row >= kLimitRows) return "the top of class " + gameguide::class_text(kLimitRows - 1);
  return "class " + gameguide::class_text(row);
}

}  // namespace

std::string plain(float value) { return files::number_item(value); }

std::string count(int n) { return std::to_string(n); }

std::string shown(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string out = common::printable(text, common::BadByteForm::mark, kLongest);
  if (text.size() > kLongest) out += "...";
  return out;
}

void header_rules(const Unit& header, const Report& report) {
  const Item& declared = header.items.front();
  if (declared.value < 1) {
    report(Severity::warning, declared.start,
           "the header lists no ranges: the records hold no velocities");
  } else if (declared.value != std::floor(declared.value)) {
    report(Severity::warning, declared.start,
           "the number of ranges " + plain(declared.value) + " is not whole: spcalc reads " +
               count(static_cast<int>(header.items.size()) - 1));
  }
  // One rule for every catalog spload reads or writes (check, import, add): whole yards,
  // the first at the muzzle, none beyond kFarthestRange, each beyond the one before; the
  // first fault is named.
  for (std::size_t i = 1; i < header.items.size(); ++i) {
    const Item& range = header.items[i];
    if (!files::is_number_text(range.text)) return;  // an error of its own already
    std::string problem;
    if (range.value != std::floor(range.value)) {
      problem = "the range " + plain(range.value) + " yd is not a whole number of yards";
    } else if (i == 1 && range.value != 0) {
      problem = "the first range is " + plain(range.value) + " yd, not 0 (the muzzle)";
    } else if (range.value > kFarthestRange) {
      problem =
          "the range " + plain(range.value) + " yd is beyond " + plain(kFarthestRange) + " yd";
    } else if (i > 1 && range.value <= header.items[i - 1].value) {
      problem = "the ranges do not rise: " + plain(range.value) + " yd after " +
                plain(header.items[i - 1].value) + " yd";
    }
    if (!problem.empty()) {
      report(Severity::error, range.start, problem);
      return;
    }
  }
}

namespace {

// A load whose figures pass single precision (a weight of 1e30 gr, say) cannot be rated:
// ggreport stops at it. Only a load outside what firearms use is worked out, at each of
// its velocities, with the figures' own start values; a fault of another kind (a
// multiplier the game guide would give) is left to the guide.
void beyond_single_precision(const Unit& record, const RecordContext& context,
                             const Report& report) {
  const Item& dia = record.items[0];
  const Item& weight = record.items[5];
  if (!files::is_number_text(dia.text) || !files::is_number_text(weight.text) || !(dia.value > 0) ||
      !(weight.value > 0)) {
    return;
  }
  bool ordinary = dia.value <= kHighestDiameter && weight.value <= kHeaviestWeight;
  for (std::size_t i = 0; i < context.ranges.size() && 6 + i < record.items.size(); ++i) {
    if (!(record.items[6 + i].value <= kFastestVelocity)) ordinary = false;
  }
  if (ordinary) return;
  static const gameguide::Working start;
  gameguide::Rater rater(start.guide, start.settings);
  for (std::size_t i = 0; i < context.ranges.size() && 6 + i < record.items.size(); ++i) {
    const Item& velocity = record.items[6 + i];
    if (!files::is_number_text(velocity.text)) return;
    try {
      rater.rate({dia.value, weight.value, velocity.value});
    } catch (const common::ProgramError& error) {
      if (error.code() != common::ErrorCode::overflow) continue;
      report(Severity::error, weight.start,
             record.name + ": the figures of this load at " + plain(context.ranges[i]) +
                 " yd pass single precision (error 6): no figure can rate it");
      return;
    }
  }
}

}  // namespace

void record_rules(const Unit& record, RecordContext& context, const Report& report) {
  const std::string where = record.name + ": ";
  const Item& dia = record.items[0];
  const Item& weight = record.items[5];
  // A double quote inside a text reads back in spcalc, but export and import cannot carry
  // it through a CSV and add cannot write one: refused alike by all of them.
  for (std::size_t i = 1; i <= 4 && i < record.items.size(); ++i) {
    const Item& text = record.items[i];
    if (!text.number && text.text.find('"') != std::string::npos) {
      report(Severity::error, text.start,
             where + "the " + text.field +
                 " holds a double quote, which a catalog cannot hold there (write '' or in.)");
    }
  }
  // Every figure of a load needs a weight above 0 (ggreport stops at one that has none).
  if (files::is_number_text(weight.text) && !(weight.value > 0)) {
    report(Severity::error, weight.start,
           where + "the weight " + shown(weight.text) + " gr is not above 0");
  }
  if (dia.value == 0) {
    report(Severity::error, dia.start,
           where + "a diameter of 0: spcalc stops with ERROR # 11 when the " +
               (context.kind == FileKind::reference ? "file" : "catalog") +
               " is browsed from minimum diameter 0");
  } else if (files::is_number_text(dia.text) &&
             (dia.value < kLowestDiameter || dia.value > kHighestDiameter)) {
    report(
        Severity::warning, dia.start,
        where + "a diameter of " + plain(dia.value) +
            " in. is outside what firearms use (0.1 to 2 in.)" +
            (dia.value < kLowestDiameter ? "; spcalc skips it from the start diameter 0.1" : ""));
  }
  // A text where a number belongs is an error already; its value says nothing more.
  if (files::is_number_text(weight.text) && weight.value > 0 &&
      !(weight.value >= kLightestWeight && weight.value <= kHeaviestWeight)) {
    report(Severity::warning, weight.start,
           where + "a weight of " + plain(weight.value) +
               " gr is outside what firearms use (5 to 5000 gr)");
  }
  if (context.kind == FileKind::reference) {
    const Item& game_weight = record.items[7];
    if (dia.value >= kLowestDiameter && context.last_game_weight &&
        game_weight.value <= *context.last_game_weight) {
      report(Severity::warning, game_weight.start,
             where + "the game weight " + plain(game_weight.value) +
                 " lb does not rise above the " + plain(*context.last_game_weight) +
                 " lb of the reference before it");
    }
    if (dia.value >= kLowestDiameter) {
      context.last_game_weight = game_weight.value;
    }
    return;
  }
  beyond_single_precision(record, context, report);
  for (std::size_t i = 1; i < context.ranges.size(); ++i) {
    const Item& before = record.items[5 + i];
    const Item& after = record.items[6 + i];
    const bool numbers = files::is_number_text(before.text) && files::is_number_text(after.text);
    if (numbers && context.ranges[i] > context.ranges[i - 1] && after.value > before.value) {
      report(Severity::warning, after.start,
             where + "the velocity rises from " + plain(before.value) + " ft/s at " +
                 plain(context.ranges[i - 1]) + " yd to " + plain(after.value) + " ft/s at " +
                 plain(context.ranges[i]) + " yd");
      break;
    }
  }
}

void reference_count(const Unit& end_record, int references, const Report& report) {
  const std::size_t at = end_record.items.front().start;
  if (references < kLimitRows) {
    report(Severity::warning, at,
           count(references) + " reference cartridges (diameter 0.1 in. or more) before the " +
               "end record: menu (6) writes a *.LVL file of " + count(references) +
               " rows, and spcalc stops with ERROR # 62 when it loads a *.LVL file of fewer " +
               "than 16 rows");
  } else if (references > kLimitRows) {
    report(Severity::warning, at,
           count(references) + " reference cartridges before the end record: spcalc loads " +
               "only the first 16 rows of the *.LVL file that menu (6) writes from them");
  }
}

void limit_column_rules(const std::vector<Unit>& rows, const Report& report) {
  for (int c = 0; c < kLimitColumns; ++c) {
    for (int r = 1; r < kLimitRows; ++r) {
      const Item& low = rows[r - 1].items[c];
      const Item& high = rows[r].items[c];
      if (high.value <= low.value) {
        report(Severity::warning, high.start,
               "the " + std::string(kColumnKeys[c]) + " limits do not rise from row " + count(r) +
                   " (" + class_name(r) + ": " + plain(low.value) + ") to row " + count(r + 1) +
                   " (" + class_name(r + 1) + ": " + plain(high.value) + ")");
        break;
      }
    }
  }
}

void rising(const Unit& items, std::size_t first, std::string_view what, const Report& report) {
  for (std::size_t i = first + 1; i < first + 16; ++i) {
    if (items.items[i].value <= items.items[i - 1].value) {
      report(Severity::warning, items.items[i].start,
             "the " + std::string(what) + " do not rise: " + plain(items.items[i].value) +
                 " after " + plain(items.items[i - 1].value));
      return;
    }
  }
}

}  // namespace spload::check_rules
