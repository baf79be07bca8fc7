#include "report/catalog_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "common/error.h"
#include "common/text_to_number.h"
#include "files/catalog_file.h"
#include "files/text_file.h"
#include "gameguide/cartridge_record.h"
#include "gameguide/lvl_file.h"
#include "gameguide/settings_file.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

using common::ErrorCode;
using common::ProgramError;

// The numbered files, as the calculator numbers them: the catalog and, before it, the
// settings file are file 1, the *.LVL file is file 2.
constexpr int kCatalogFile = 1;
constexpr int kSettingsFile = 1;
constexpr int kLimitFile = 2;

std::string what_went_wrong(const ProgramError& error) {
  switch (error.code()) {
    case ErrorCode::illegal_function_call:
      return "a value outside a formula's domain (error 5)";
    case ErrorCode::overflow:
      return "a value beyond single precision (error 6)";
    case ErrorCode::division_by_zero:
      return "a division by zero (error 11)";
    default:
      return "error " + whole(error.number());
  }
}

[[noreturn]] void cannot_open(const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) throw DataError(name + ": no such file");
  throw DataError(name + ": cannot be read");
}

void open_read(files::FileTable& files, int number, const std::string& name) {
  try {
    files.open_read(number, name);
  } catch (const ProgramError&) {
    cannot_open(name);
  }
}

// Runs a reading step; the end of the file and the other errors become messages about it.
void read_step(const std::string& name, const std::string& ends_early,
               const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramError& error) {
    if (error.code() == ErrorCode::input_past_end) throw DataError(name + ": " + ends_early);
    throw DataError(name + ": cannot be used: " + what_went_wrong(error));
  }
}

void read_settings(files::FileTable& files, const ReportInput& input, gameguide::Working& w) {
  const std::string& name = input.dft;
  const std::string ends_early = "the file ends before its 44 numbers";
  open_read(files, kSettingsFile, name);
  read_step(name, ends_early,
            [&] { gameguide::dft_read(files.reader(kSettingsFile), w.settings, w.guide); });
  files.close(kSettingsFile);
  if (!input.gell_mul) return;
  w.settings.gellmul = *input.gell_mul;
  open_read(files, kSettingsFile, name);
  read_step(name, ends_early, [&] {
    gameguide::dft_reread_penetration_limits(files.reader(kSettingsFile), w.settings, w.guide);
  });
  files.close(kSettingsFile);
  w.settings.gell_prev = w.settings.gellmul;
}

void apply_settings(const ReportInput& input, gameguide::Settings& s) {
  if (input.rsp) s.rsp = *input.rsp;
  if (input.mat_et) s.mat_et = *input.mat_et;
  if (input.wrem) {
    s.wrem = *input.wrem;
    gameguide::apply_weight_remaining(s);
  }
  if (input.bmf) s.bmf = *input.bmf;
  if (input.pmul) s.pmul = *input.pmul;
  if (input.gmin) s.gmin = *input.gmin;
  if (input.limit) s.limit = *input.limit;
}

void read_limits(files::FileTable& files, const std::string& name, gameguide::Working& w) {
  open_read(files, kLimitFile, name);
  read_step(name, "the file ends before its header and 16 rows of 28 limits",
            [&] { gameguide::lvl_read(files.reader(kLimitFile), w.guide); });
  files.close(kLimitFile);
}

// Where an item stands, for messages: "the header" or "record 12".
std::string place(int position) {
  return position == 0 ? "the header" : "record " + whole(position);
}

std::string field_name(std::string_view field, int slot, const gameguide::Working& w) {
  std::string name(field);
  if (field == "velocity") name += " at " + plain(w.header.rng[slot]) + " yd";
  if (field == "range") name += " " + whole(slot + 1);
  return name;
}

void check_record(const std::string& name, int position, const gameguide::Working& w) {
  const gameguide::Cartridge& c = w.cartridge;
  const std::string where = name + ": " + place(position) + ": ";
  if (!(c.dia > 0)) throw DataError(where + "the diameter " + plain(c.dia) + " is not above 0");
  if (!(c.wgt > 0)) throw DataError(where + "the weight " + plain(c.wgt) + " is not above 0");
  for (int i = 0; i < w.header.nrng; ++i) {
    if (c.v[i] < 0) {
      throw DataError(where + "the velocity at " + plain(w.header.rng[i]) + " yd is below 0");
    }
  }
}

// The bytes of a file around an offset, through a window that follows a reader moving
// forward, so that the file is never held whole. Only a regular file is read: the open
// does not wait for a FIFO's writer (the catalog itself is refused then).
class FileBytes {
 public:
  explicit FileBytes(const std::string& name) : name_(name) {}
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() {
    if (fd_ >= 0) close(fd_);
  }

  // The bytes from `from` up to `to` that the file holds; fewer at its end.
  std::string_view view(std::uint64_t from, std::uint64_t to) {
    if (from < base_ || to > base_ + window_.size()) load(from, to);
    const std::uint64_t end = std::min<std::uint64_t>(to, base_ + window_.size());
    if (from >= end) return {};
    return std::string_view(window_).substr(from - base_, end - from);
  }

 private:
  static constexpr std::uint64_t kChunk = 64 * 1024;

  void load(std::uint64_t from, std::uint64_t to) {
    if (fd_ < 0 && !opened_) open_file();
    // Some bytes before the requested ones stay, for a look back at the item just read.
    base_ = from > kChunk / 4 ? from - kChunk / 4 : 0;
    window_.resize(std::max<std::uint64_t>(to - base_, kChunk));
    std::size_t got = 0;
    while (fd_ >= 0 && got < window_.size()) {
      const ssize_t n =
          pread(fd_, window_.data() + got, window_.size() - got, static_cast<off_t>(base_ + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    window_.resize(got);
  }

  void open_file() {
    opened_ = true;
    do {
      fd_ = open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    struct stat info;
    if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
      close(fd_);
      fd_ = -1;
    }
  }

  std::string name_;
  int fd_ = -1;
  bool opened_ = false;
  std::string window_;
  std::uint64_t base_ = 0;
};

// The check of a catalog's number items: each must be a number in full, up to the comma
// or line end that ends it. The calculator's reader ends a number at a blank, so that
// "308 WIN" would read as 308 and a text; the check looks at the item as it stands in the
// file. The items of the end record after its diameter are not used and not checked.
class NumberItems {
 public:
  NumberItems(const std::string& name, files::CatalogReader& catalog, const gameguide::Working& w)
      : name_(name), catalog_(catalog), w_(w), bytes_(name) {}

  void operator()(std::string_view field, int slot, const std::string& text) {
    if (end_record_ && field != "diameter") return;
    const std::string item = item_in_file(text);
    if (item != text || !is_number_text(text)) {
      throw DataError(name_ + ": " + place(catalog_.position()) + ": the " +
                      field_name(field, slot, w_) + " '" + item + "' is not a number");
    }
    const float value = common::text_to_number(text);
    if (field == "diameter") end_record_ = value == 100;
    if (field == "number of ranges" && (value != std::floor(value) || value < 1 || value > 11)) {
      throw DataError(name_ + ": the header: the number of ranges " + text +
                      " is not a whole number from 1 to 11");
    }
  }

 private:
  // The item just read as the file holds it: the number text, and a text that follows it
  // after a blank up to the next comma or line end.
  std::string item_in_file(const std::string& text) const {
    const std::uint64_t at = catalog_.items().offset();
    if (at == 0) return text;
    const std::string_view around = bytes_.view(at - 1, at + 1);
    if (around.size() < 2 || around[1] == kEndOfFile) return text;
    const char before = around[0];
    if (before == ',' || before == '\r' || before == '\n') return text;
    // Numbers may stand apart by blanks alone: "2820 2533 2263" are three items.
    const char next = around[1];
    if ((next >= '0' && next <= '9') || next == '.' || next == '+' || next == '-') return text;
    std::uint64_t end = at;
    for (;;) {
      const std::string_view rest = bytes_.view(end, end + kLook);
      const std::size_t found = rest.find_first_of(",\r\n\x1a");
      if (found != std::string_view::npos) {
        end += found;
        break;
      }
      end += rest.size();
      if (rest.size() < kLook) break;
    }
    // The number's text stands before the blanks that ended it.
    const std::uint64_t back = std::min<std::uint64_t>(at, text.size() + kLook);
    const std::string_view before_at = bytes_.view(at - back, at + text.size());
    std::uint64_t start = at;
    if (text.empty()) {
      start = at;
    } else if (std::size_t found = before_at.rfind(text, back); found != std::string_view::npos) {
      start = at - back + found;
    }
    std::string item(bytes_.view(start, end));
    while (!item.empty() && item.back() == ' ') item.pop_back();
    return item;
  }

  static constexpr char kEndOfFile = 26;  // Ctrl-Z ends a file
  static constexpr std::uint64_t kLook = 4096;

  std::string name_;
  files::CatalogReader& catalog_;
  const gameguide::Working& w_;
  mutable FileBytes bytes_;
  bool end_record_ = false;
};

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

struct CatalogReader::Files {
  Files(const gameguide::Working& w, const std::string& name)
      : catalog(table, kCatalogFile), numbers(name, catalog, w) {}

  files::FileTable table;
  files::CatalogReader catalog;
  files::CatalogHeader header;
  files::CatalogRecord record;
  NumberItems numbers;
};

CatalogReader::CatalogReader(const ReportInput& input) {
  frame_.input = input;
  gameguide::Working& w = frame_.working;
  files_ = std::make_unique<Files>(w, input.catalog);
  read_settings(files_->table, input, w);
  apply_settings(input, w.settings);
  read_limits(files_->table, input.lvl, w);
  frame_.figures = report_figures(w.guide);
  NumberItems& numbers = files_->numbers;
  files_->catalog.set_number_check(
      [&numbers](std::string_view field, int slot, const std::string& text) {
        numbers(field, slot, text);
      });
  open_catalog(files_->catalog, input.catalog, files_->header);
  const std::vector<float>& ranges = files_->header.ranges;
  std::copy(ranges.begin(), ranges.end(), w.header.rng.begin());
  w.header.nrng = static_cast<int>(ranges.size());
  frame_.ranges = ranges;
}

CatalogReader::~CatalogReader() = default;

bool CatalogReader::read(Load& load) {
  if (ended_) return false;
  const std::string& name = frame_.input.catalog;
  gameguide::Working& w = frame_.working;
  files::CatalogReader& catalog = files_->catalog;
  const int position = catalog.position() + 1;
  if (catalog.items().at_end()) {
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

bool CatalogReader::next(Load& load) {
  if (!read(load)) return false;
  if (!rater_) rater_ = std::make_unique<LoadRater>(frame_);
  rater_->rate(load);
  return true;
}

LoadRater::LoadRater(const Report& frame) : frame_(frame), w_(frame.working) {}

void LoadRater::rate(Load& load) {
  w_.cartridge = load.cartridge;
  try {
    load.ranges.resize(static_cast<std::size_t>(w_.header.nrng));
    for (int slot = 0; slot < w_.header.nrng; ++slot) {
      compute_range(w_, slot, load.ranges[static_cast<std::size_t>(slot)]);
    }
  } catch (const ProgramError& error) {
    throw DataError(frame_.input.catalog + ": " + place(load.position) + " (" +
                    load.cartridge.name +
                    "): the figures cannot be worked out: " + what_went_wrong(error));
  }
}

Report build_report(const ReportInput& input) {
  CatalogReader reader(input);
  Report report = reader.frame();
  Load load;
  while (reader.next(load)) report.loads.push_back(load);
  return report;
}

}  // namespace ggreport
