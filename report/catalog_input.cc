/*
 * Reads a catalog record by record, checks each one and hands it on, rated or raw. The constructor
 * loads the settings and tables, opens the catalog and copies its ranges into the frame that the
 * rater works from. `next` calls `read` for the cartridge and then rates it, and both share
 * `frame_`, the open files and `ended_`. Reader errors leave as DataError with the file and mostly
 * the record named.
 */
#include "report/catalog_input.h"

#include <algorithm>

#include "common/error.h"
#include "files/catalog_file.h"
#include "files/catalog_reader.h"
#include "files/text_file.h"
#include "gameguide/cartridge_record.h"
#include "report/data_error.h"
#include "report/number_items.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

using common::ErrorCode;
using common::ProgramError;

// The catalog is file 1, as the calculator numbers it.
constexpr int kCatalogFile = 1;

void check_record(const std::string& name, int position, const gameguide::Working& w) {
  const gameguide::Cartridge& c = w.cartridge;
  const std::string where = name + ": " + place(position) + ": ";
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  if (!(c.dia > 0)) throw DataError(where + "the diameter " + plain(c.dia) + " is not above 0");
  if (!(c.wgt > 0)) throw DataError(where + "the weight " + plain(c.wgt) + " is not above 0");
  for (int i = 0; i < w.header.nrng; ++i) {
    if (c.v[i] < 0) {
      throw DataError(where + "the velocity at " + plain(w.header.rng[i]) + " yd is below 0");
    }
  }
}

// Gives the reader's error codes a message that names the file. A DataError is no ProgramError, so
// one raised inside `open` passes through unchanged.
void open_catalog(files::CatalogReader& catalog, const std::string& name,
                  files::CatalogHeader& header) {
  try {
    catalog.open(files::CatalogKind::catalog, name, header);
  } catch (const ProgramError& error) {
    if (error.code() == ErrorCode::file_not_found) cannot_open(name);
    if (error.code() == ErrorCode::input_past_end) {
      throw DataError(name + ": the file ends inside its header");
    }
    throw DataError(name + ": the header cannot be used: " + what_went_wrong(error));
  }
}

}  // namespace

struct CatalogInput::Files {
  Files(const std::vector<float>& ranges, const std::string& name)
      : catalog(table, kCatalogFile), numbers(name, catalog, ranges) {}

  // Members are built in this order: `catalog` takes `table`, and `numbers` takes `catalog`, so
  // neither may move up.
  files::FileTable table;
  files::CatalogReader catalog;
  files::CatalogHeader header;
  files::CatalogRecord record;
  NumberItems numbers;
};

CatalogInput::CatalogInput(const ReportInput& input) {
  frame_.input = input;
  gameguide::Working& w = frame_.working;
  files_ = std::make_unique<Files>(frame_.ranges, input.catalog);
  read_inputs(input, w);
  // The list depends on the guide, so it has to wait until `read_inputs` has filled it.
  frame_.figures = report_figures(w.guide);
  NumberItems& numbers = files_->numbers;
  // Set before the catalog is opened, so that it is in place when the header is read. The captured
  // reference stays good because `files_` keeps the object on the heap.
  files_->catalog.set_number_check(
      [&numbers](std::string_view field, int slot, const std::string& text) {
        numbers(field, slot, text);
      });
  open_catalog(files_->catalog, input.catalog, files_->header);
  const std::vector<float>& ranges = files_->header.ranges;
  // Both copies of the ranges come from the same header, so slot i means the same range in the
  // working header, in `frame_.ranges` and in the cartridge's velocities.
  std::copy(ranges.begin(), ranges.end(), w.header.rng.begin());
  w.header.nrng = static_cast<int>(ranges.size());
  frame_.ranges = ranges;
}

// Defined here because unique_ptr needs the complete type of `Files` to delete it.
CatalogInput::~CatalogInput() = default;

bool CatalogInput::read(Load& load) {
  if (ended_) return false;
  const std::string& name = frame_.input.catalog;
  gameguide::Working& w = frame_.working;
  files::CatalogReader& catalog = files_->catalog;
  const int position = catalog.position() + 1;
  if (catalog.items().at_end()) {
    // `position` is the record about to be read, so a file that stops when it is 13 ends after
    // record 12, and at 1 nothing but the header was there.
    const std::string last = position == 1 ? "its header" : place(position - 1);
    throw DataError(name + ": the file ends after " + last +
                    " without the end record (a record with diameter 100)");
  }
  try {
    catalog.read_record(files_->record);
  } catch (const ProgramError& error) {
    if (error.code() == ErrorCode::input_past_end) {
      throw DataError(name + ": " + place(position) + ": the file ends inside the record");
    }
    throw DataError(name + ": " + place(position) + ": " + what_went_wrong(error));
  }
  gameguide::copy_record(files_->record, w.cartridge);
  // Tested before `check_record`, so the end record's own values are not held to the rules for
  // loads. `load` stays untouched here, and later calls stop at `ended_` without using the closed
  // file.
  if (files::is_end_record(files_->record)) {
    ended_ = true;
    files_->table.close(kCatalogFile);
    return false;
  }
  check_record(name, position, w);
  load.position = position;
  load.cartridge = w.cartridge;
  return true;
}

bool CatalogInput::next(Load& load) {
  if (!read(load)) return false;
  // Built at the first load, when the constructor has completed the frame, and kept for the later
  // ones. A caller that uses `read` alone never builds it.
  if (!rater_) rater_ = std::make_unique<LoadRater>(frame_);
  rater_->rate(load);
  return true;
}

}  // namespace ggreport
