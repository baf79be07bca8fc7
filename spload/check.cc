#include "spload/check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <streambuf>

#include "common/error.h"
#include "common/number_form.h"
#include "common/printable.h"
#include "common/text_to_number.h"
#include "files/catalog_file.h"
#include "files/catalog_reader.h"
#include "files/file_kind.h"
#include "files/settings_file.h"
#include "files/text_file.h"
#include "gameguide/lvl_file.h"
#include "outputs/output_rule.h"
#include "spload/check_rules.h"
#include "spload/data_file.h"
#include "spload/text_positions.h"

namespace spload {

namespace {

using namespace check_rules;
using common::ErrorCode;
using common::ProgramError;

constexpr char kEndOfFile = 26;  // Ctrl-Z: the reader stops here
constexpr int kSettingsItems = 44;
constexpr int kFile = 1;  // the number the bytes are open under

// What the calculator does when it meets each fault: the second half of the messages.
constexpr std::string_view kStops62 = "spcalc stops with ERROR # 62";
constexpr std::string_view kShifted = "so it and all after it are read shifted";

}  // namespace

namespace {

// Ends a check early where the calculator would stop reading.
struct StopReading {};

class Checker {
 public:
  Checker(std::string_view bytes, FileKind kind, const ReadItems* read = nullptr)
      : read_(read),
        all_(bytes),
        bytes_(bytes.substr(0, std::min(bytes.find(kEndOfFile), bytes.size()))),
        positions_(bytes),
        kind_(kind) {
    files_.open_memory(kFile, bytes_);
    files_.reader(kFile).set_observer(
        [this](const files::ItemReader::ItemSpan& span) { seen(span); });
  }

  const CatalogLayout& layout() const { return layout_; }

  std::vector<Finding> run() {
    try {
      switch (kind_) {
        case FileKind::catalog:
          catalog();
          break;
        case FileKind::reference:
          reference_file();
          break;
        case FileKind::limits:
          limit_file();
          break;
        case FileKind::settings:
          settings_file();
          break;
        case FileKind::none:
        case FileKind::loads_csv:
          break;  // refused by check_bytes
      }
    } catch (const StopReading&) {
    }
    if (run_) close_run(false);
    end_of_file_marker();
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return findings_;
  }

 private:
  // --- reading -------------------------------------------------------------------------

  std::size_t skip_blanks(std::size_t at) const {
    while (at < bytes_.size() && bytes_[at] == ' ') ++at;
    return at;
  }

  // Runs one step of the calculator's readers; the items it reads go to `unit`. The end
  // of the file and the other errors the readers raise become findings that stop the check.
  void step(Unit& unit, const std::function<void()>& read) {
    current_ = &unit;
    try {
      read();
    } catch (const ProgramError& error) {
      stopped(unit, error);
    }
    current_ = nullptr;
  }

  // The reader raised `error` inside `unit`: the finding, and the end of the check.
  [[noreturn]] void stopped(Unit& unit, const ProgramError& error) {
    {
      const std::size_t at = skip_blanks(last_next_);
      if (error.code() == ErrorCode::input_past_end) {
        ends_inside(unit);
      } else if (error.code() == ErrorCode::subscript_out_of_range) {
        stop();
        add(Severity::error, unit.items.front().start,
            "the header lists " + plain(unit.items.front().value) +
                " ranges, a catalog holds at most " + count(files::kMaxRanges) +
                ": spcalc stops with ERROR # 9 when it " + "stores the twelfth");
      } else if (error.code() == ErrorCode::division_by_zero && kind_ == FileKind::settings) {
        stop();
        add(Severity::error, unit.items.at(1).start,
            "a wet-pack ratio of 0: spcalc stops with ERROR # 11 at start-up");
      } else if (error.code() == ErrorCode::overflow &&
                 unit.items.size() < static_cast<std::size_t>(unit.size)) {
        stop();
        const std::size_t end = bytes_.find_first_of(", \r\n", at);
        add(Severity::error, at,
            unit.name + ": the " + unit.field(unit.items.size()) + " '" + shown(raw(at, end)) +
                "' is beyond single precision: spcalc stops with ERROR # 6");
      } else {
        stop();
        add(Severity::error, at,
            unit.name + ": spcalc stops with ERROR # " + count(error.number()));
      }
      throw StopReading{};
    }
  }

  // Every item the readers take, as they take it.
  void seen(const files::ItemReader::ItemSpan& span) {
    last_next_ = static_cast<std::size_t>(span.next);
    if (!current_) return;
    // One read that takes several units (a whole *.LVL file) moves on when one is full.
    if (sequence_ && current_->items.size() == static_cast<std::size_t>(current_->size) &&
        current_ + 1 < sequence_->data() + sequence_->size()) {
      ++current_;
    }
    if (current_->items.empty()) {
      current_->items.reserve(static_cast<std::size_t>(std::max(current_->size, 1)));
    }
    std::string field = current_->field(current_->items.size());
    Item& item = current_->items.emplace_back();
    item.field = std::move(field);
    item.number = span.number;
    item.start = static_cast<std::size_t>(span.start);
    item.end = static_cast<std::size_t>(span.end);
    item.next = last_next_;
    item.text.assign(span.text);
    if (item.number) item.value = span.value;
    item.quoted = !item.number && item.start < bytes_.size() && bytes_[item.start] == '"';
    if (item.quoted) item.closed = item.end - item.start >= 2 && bytes_[item.end - 1] == '"';
    if (current_->counted && current_->items.size() == 1) {
      current_->size = 1 + static_cast<int>(std::clamp(std::floor(current_->items[0].value), 0.0f,
                                                       static_cast<float>(files::kMaxRanges + 1)));
    }
  }

  std::string raw(std::size_t start, std::size_t end) const {
    return std::string(bytes_.substr(start, std::min(end, bytes_.size()) - start));
  }

  // The reader reached the end of the file inside a unit (or before its first item).
  void ends_inside(const Unit& unit) {
    const std::string shifted = stop();
    if (unit.items.empty() && !unit_is_record_) {
      add(Severity::error, last_end_, "the file ends before " + unit.name + ": " + end_message_);
      return;
    }
    if (unit.items.empty()) {
      add(Severity::error, last_end_,
          "no end record (a record with diameter 100) after " + previous_name_ + shifted + ": " +
              std::string(kStops62) + " after the last record");
      return;
    }
    const Item& last = unit.items.back();
    if (last.quoted && !last.closed) {
      add(Severity::error, last.start,
          unit.name + ": the quote opened here is not closed: the " + last.field +
              " runs to the end of the file, and " + end_message_);
      return;
    }
    add(Severity::error, unit.items.front().start,
        "the file ends inside " + unit.name + ", after " +
            count(static_cast<int>(unit.items.size())) + " of its " + count(unit.size) + " items" +
            shifted + ": " + end_message_);
  }

  // --- units and their line layout -----------------------------------------------------

  bool starts_line(std::size_t at) const { return positions_.starts_line(at); }

  // Called once a unit has all its items. A unit that ends inside a line, with the next
  // one starting there, opens a run: the findings of the units read after it are held
  // back until a unit starts a line again or the file ends. When they hold an error the
  // units were read shifted, and the unit that began it is the error; otherwise that unit
  // is only laid out unusually and gets a warning. After the last unit the calculator
  // reads (the end record, the sixteenth row) nothing more is read; of an end record only
  // the diameter is used. Returns false when the unit's values are not to be trusted.
  enum class Place { inside, last, end_record };
  bool finish(Unit& unit, const std::function<void(Unit&)>& rules, Place place = Place::inside) {
    last_end_ = unit.items.back().end;
    previous_name_ = unit.name;
    if (run_ && starts_line(unit.items.front().start)) close_run(false);
    const std::size_t next_start = skip_blanks(unit.items.back().next);
    const bool continues =
        place == Place::inside && next_start < bytes_.size() && !starts_line(next_start);
    if (continues && !run_) {
      open_run(unit, next_start, rules);
      return false;
    }
    item_rules(unit, 0, place == Place::end_record ? 1 : unit.items.size());
    rules(unit);
    return !run_;
  }

  // The unit read after `unit`: "record 1" after a catalog's header, "row 3" after row 2.
  std::string next_name(const Unit& unit) const {
    const std::string first = kind_ == FileKind::limits ? "row" : "record";
    const std::size_t blank = unit.name.rfind(' ');
    if (unit.name == "the header") return first + " 1";
    return unit.name.substr(0, blank + 1) + count(std::stoi(unit.name.substr(blank + 1)) + 1);
  }

  void open_run(Unit& unit, std::size_t next_start, const std::function<void(Unit&)>& rules) {
    const Item& first = unit.items.front();
    const int line = positions_.at(first.start).line;
    std::size_t on_line = 0;
    while (on_line < unit.items.size() && positions_.at(unit.items[on_line].start).line == line) {
      ++on_line;
    }
    std::size_t at = next_start;
    std::string cause;
    if (on_line == 1 && first.text.empty() && first.end == positions_.line_end(first.start)) {
      on_line = 0;
      at = first.start;
      cause = "line " + count(line) + " is empty: spcalc reads it as an item (the " + first.field +
              " of " + unit.name + ")";
    } else if (on_line < unit.items.size()) {
      at = unit.items[on_line - 1].start;
      cause = unit.name + " has " + count(static_cast<int>(on_line)) + " of its " +
              count(unit.size) + " items on line " + count(line) +
              ", and spcalc takes the rest from the next line";
    } else if (next_start == positions_.line_end(next_start)) {
      at = unit.items.back().next - 1;
      cause =
          "the comma at the end of line " + count(line) + " adds an empty item after " + unit.name;
    } else {
      cause = "line " + count(line) + " holds more than the " + count(unit.size) + " items of " +
              unit.name + ", and the rest begin " + next_name(unit);
    }
    item_rules(unit, 0, on_line);
    const TextPosition p = positions_.at(at);
    run_ = Run{Finding{Severity::error, p.line, p.column, cause + ", " + std::string(kShifted)},
               cause + "; all after it still reads without a fault",
               {}};
    item_rules(unit, on_line, unit.items.size());
    rules(unit);
  }

  // Ends a run: `failed` when the calculator stops inside it.
  void close_run(bool failed) {
    Run run = std::move(*run_);
    run_.reset();
    if (failed || has_errors(run.held)) {
      findings_.push_back(run.cause);
      return;
    }
    run.cause.severity = Severity::warning;
    run.cause.message = run.sound;
    findings_.push_back(run.cause);
    findings_.insert(findings_.end(), run.held.begin(), run.held.end());
  }

  // The calculator stops reading: a run still open was read shifted.
  std::string stop() {
    if (!run_) return "";
    close_run(true);
    return " (its items are shifted, see above)";
  }

  // Findings about single items, for the items from `first` up to `limit` of a unit.
  void item_rules(const Unit& unit, std::size_t first, std::size_t limit) {
    for (std::size_t i = first; i < limit; ++i) {
      const Item& item = unit.items[i];
      const auto where = [&unit] { return unit.name + ": "; };  // in a finding only
      const std::string_view separator =
          bytes_.substr(item.end, std::min(item.next, bytes_.size()) - item.end);
      const bool ends_item =
          item.next >= bytes_.size() || separator.find_first_of(",\r\n") != std::string::npos;
      if (item.number) {
        if (item.text.empty() && item.start == item.end) {
          add(Severity::error, item.start,
              where() + "an empty item where the " + item.field + " belongs reads as 0");
        } else if (!files::is_number_text(item.text)) {
          add(Severity::error, item.start,
              where() + "text where the " + item.field + " belongs: '" +
                  shown(raw(item.start, item.end)) + "' reads as " + plain(item.value));
        }
        if (!ends_item && i + 1 < unit.items.size() && !unit.items[i + 1].number) {
          const Item& after = unit.items[i + 1];
          add(Severity::error, item.start,
              where() + "the " + item.field + " ends at the blank: spcalc reads " +
                  plain(item.value) + " and takes '" + shown(after.text) + "' as the " +
                  after.field);
        }
        continue;
      }
      if (item.quoted && !item.closed) {
        add(Severity::error, item.start,
            where() + "the quote opened here is not closed: the " + item.field +
                " runs to the end of the file");
      } else if (item.quoted && item.text.find_first_of("\r\n") != std::string::npos) {
        add(Severity::warning, item.start,
            where() + "the quoted " + item.field + " runs over a line end");
      }
      if (item.quoted && item.closed && !ends_item) {
        add(Severity::error, item.end,
            where() + "text after the closing quote of the " + item.field +
                " is read as the next item");
      }
    }
  }

  // --- catalogs and reference files ----------------------------------------------------

  void catalog() {
    end_message_ = std::string(kStops62) + " when it opens the catalog";
    Unit header{"the header", 1, [](std::size_t i) {
                  return i == 0 ? std::string("number of ranges") : "range " + count(int(i));
                }};
    header.counted = true;
    files::CatalogHeader ranges;
    step(header, [&] { reader_.start(files::CatalogKind::catalog, ranges); });
    finish(header, [&](Unit& unit) { header_rules(unit, report_); });
    range_ = ranges.ranges;
    layout_.content.ranges = range_;
    records(static_cast<int>(range_.size()) + 6);
  }

  void reference_file() {
    end_message_ = std::string(kStops62) + " in menu (6)";
    files::CatalogHeader none;
    step(none_unit_, [&] { reader_.start(files::CatalogKind::reference, none); });
    records(8);
  }

  std::string record_field(std::size_t i) const {
    static constexpr std::string_view kFields[] = {
        "diameter", "cartridge name", "game-guide class", "bullet CXP", "description", "weight"};
    if (i < std::size(kFields)) return std::string(kFields[i]);
    i -= std::size(kFields);
    if (kind_ == FileKind::reference) return i == 0 ? "velocity" : "game weight";
    return i < range_.size() ? "velocity at " + plain(range_[i]) + " yd" : "item";
  }

  // Reads records up to the end record (diameter 100).
  void records(int size) {
    unit_is_record_ = true;
    if (kind_ == FileKind::catalog) {
      end_message_ = std::string(kStops62) + " when it reaches this record";
    }
    int references = 0;
    for (int n = 1;; ++n) {
      Unit record{"record " + count(n), size, [this](std::size_t i) { return record_field(i); }};
      files::CatalogRecord read;
      step(record, [&] { reader_.read_record(read); });
      const Item& dia = record.items.front();
      const bool end = files::is_end_record(read);
      const bool trusted = finish(
          record,
          [&](Unit& unit) {
            if (!end) record_rules(unit, record_context_, report_);
          },
          end ? Place::end_record : Place::inside);
      if (end) {
        layout_.end_record = dia.start;
        layout_.records = n - 1;
        if (kind_ == FileKind::reference) reference_count(record, references, report_);
        after_end(record);
        return;
      }
      if (trusted && read.diameter >= kLowestDiameter) ++references;
      layout_.record_starts.push_back(dia.start);
      layout_.content.records.push_back(std::move(read));
    }
  }

  // Anything but blanks and line ends after the last item read is never looked at.
  void after_end(const Unit& last) {
    std::size_t at = last.items.back().next;
    at = std::min(bytes_.find_first_not_of(" \t\r\n", at), bytes_.size());
    if (at < bytes_.size()) {
      add(Severity::warning, at,
          "text after " + last.name + " is never read: spcalc stops reading before it");
    }
  }

  // --- limit files ---------------------------------------------------------------------

  void limit_file() {
    end_message_ = std::string(kStops62) + " when it loads the file";
    unit_is_record_ = false;
    // The header and the 16 rows, read in one go by the calculator's own reader.
    std::array<std::string, kLimitColumns> keys, limits;  // the names of the items
    for (std::size_t c = 0; c < keys.size(); ++c) {
      keys[c] = std::string(kColumnKeys[c]) + " key";
      limits[c] = std::string(kColumnKeys[c]) + " limit";
    }
    std::vector<Unit> units;
    units.emplace_back("the header", kLimitColumns, [&keys](std::size_t i) { return keys[i]; });
    for (int r = 1; r <= kLimitRows; ++r) {
      units.emplace_back("row " + count(r), kLimitColumns,
                         [&limits](std::size_t i) { return limits[i]; });
    }
    sequence_ = &units;
    current_ = &units.front();
    std::optional<ProgramError> failed;
    try {
      if (read_) {
        (*read_)(files_.reader(kFile));
      } else {
        gameguide::GameGuide guide;
        gameguide::lvl_read(files_.reader(kFile), guide);
      }
    } catch (const ProgramError& error) {
      failed = error;
    }
    Unit* stopped_in = current_;
    if (stopped_in->items.size() == static_cast<std::size_t>(stopped_in->size) &&
        stopped_in != &units.back()) {
      ++stopped_in;  // the file ended before the next unit's first item
    }
    current_ = nullptr;
    bool trusted = true;
    for (Unit& unit : units) {
      if (unit.items.size() < static_cast<std::size_t>(unit.size)) break;
      const Place place = &unit == &units.back() ? Place::last : Place::inside;
      trusted = finish(
                    unit, [](Unit&) {}, place) &&
                trusted;
    }
    if (failed) stopped(*stopped_in, *failed);
    std::vector<Unit> rows(std::make_move_iterator(units.begin() + 1),
                           std::make_move_iterator(units.end()));
    // Numbers read into the wrong columns raise no error: rows read out of line with
    // items left over after the sixteenth are an extra item, and a fault.
    const std::size_t rest = bytes_.find_first_not_of(" \t\r\n", rows.back().items.back().next);
    if (run_ && rest != std::string_view::npos) close_run(true);
    after_end(rows.back());
    if (!trusted) return;
    limit_column_rules(rows, report_);
  }

  // --- the settings file ---------------------------------------------------------------

  static std::string settings_field(std::size_t i) {
    auto numbered = [](std::string_view what, std::size_t n) {
      return std::string(what) + " " + count(static_cast<int>(n));
    };
    if (i == 0) return "gel multiplier";
    if (i == 1) return "wet-pack ratio";
    if (i < 18) return numbered("wet-pack limit", i - 1);
    if (i == 18) return "diameter-weight constant";
    if (i == 19) return "penetration constant";
    if (i < 28) return numbered("diameter multiplier", i - 19);
    return numbered("class weight", i - 27);
  }

  void settings_file() {
    end_message_ = std::string(kStops62) + " at start-up";
    unit_is_record_ = false;
    Unit items{"the settings", kSettingsItems, settings_field};
    files::DefaultSettings settings;
    step(items, [&] {
      if (read_) {
        (*read_)(files_.reader(kFile));
      } else {
        files::read_default_settings(files_.reader(kFile), settings);
      }
    });
    if (items.items.size() != static_cast<std::size_t>(kSettingsItems)) {
      throw std::invalid_argument("a read of the settings file that takes not its 44 items");
    }
    item_rules(items, 0, items.items.size());
    rising(items, 2, "wet-pack limits", report_);
    rising(items, 28, "class weights", report_);
    after_end(items);
  }

  // --- the end of the file -------------------------------------------------------------

  void end_of_file_marker() {
    const std::size_t at = all_.find(kEndOfFile);
    if (at == std::string_view::npos) return;
    if (all_.find_first_not_of(" \t\r\n\x1a", at) == std::string_view::npos) return;
    add(Severity::warning, at,
        "spcalc stops reading at this Ctrl-Z character: the rest of the file is ignored");
  }

  void add(Severity severity, std::size_t at, std::string message) {
    const TextPosition p = positions_.at(at);
    (run_ ? run_->held : findings_)
        .push_back(Finding{severity, p.line, p.column, std::move(message)});
  }

  const ReadItems* read_;  // the program's read of a limit or settings file, else check's own
  std::string_view all_;
  std::string_view bytes_;
  TextPositions positions_;
  files::FileTable files_;
  files::CatalogReader reader_{files_, kFile};
  Unit none_unit_{"the file", 0, [](std::size_t) { return std::string("item"); }};
  Unit* current_ = nullptr;
  std::vector<Unit>* sequence_ = nullptr;  // the units one read goes through, in order
  std::size_t last_next_ = 0;              // where the last item read ended, its separator included
  FileKind kind_;
  std::vector<Finding> findings_;
  CatalogLayout layout_;
  std::vector<float> range_;
  std::string end_message_;
  std::string previous_name_ = "the header";
  std::size_t last_end_ = 0;
  bool unit_is_record_ = false;
  // Units read after one that ended inside a line.
  struct Run {
    Finding cause;      // as an error: the units after it were read shifted
    std::string sound;  // its message when nothing after it went wrong
    std::vector<Finding> held;
  };
  std::optional<Run> run_;
  RecordContext record_context_{kind_, range_, {}};
  Report report_ = [this](Severity severity, std::size_t at, std::string message) {
    add(severity, at, std::move(message));
  };
};

}  // namespace

std::optional<FileKind> kind_of(std::string_view name) {
  const FileKind kind = files::kind_to_read(std::string(name));
  if (kind == FileKind::none || kind == FileKind::loads_csv) return std::nullopt;
  return kind;
}

std::vector<Finding> check_bytes(std::string_view bytes, FileKind kind, CatalogLayout* layout) {
  if (kind == FileKind::none || kind == FileKind::loads_csv) {
    throw std::invalid_argument("check reads no file of this kind");
  }
  Checker checker(bytes, kind);
  std::vector<Finding> findings = checker.run();
  if (layout) *layout = checker.layout();
  return findings;
}

std::vector<Finding> check_bytes(std::string_view bytes, FileKind kind, const ReadItems& read) {
  if (kind != FileKind::limits && kind != FileKind::settings) {
    throw std::invalid_argument("check takes a program's read of a limit or settings file only");
  }
  return Checker(bytes, kind, &read).run();
}

std::string format_finding(std::string_view name, const Finding& finding) {
  return common::printable(name, common::BadByteForm::hex) + ":" + count(finding.line) + ":" +
         count(finding.column) + ": " +
         (finding.severity == Severity::error ? "error" : "warning") + ": " +
         common::printable(finding.message, common::BadByteForm::hex);
}

bool has_errors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::error; });
}

void print_findings(std::ostream& out, std::string_view name,
                    const std::vector<Finding>& findings) {
  for (const Finding& f : findings) out << format_finding(name, f) << '\n';
}

std::string read_checked_catalog(const std::string& name, CatalogLayout& layout,
                                 std::ostream& err) {
  return read_checked_file(name, FileKind::catalog, err, &layout);
}

namespace {

// The bytes of `name` when they are a file of `kind` and `check` finds no error in them.
std::string checked(const std::string& name, FileKind kind, std::ostream& err,
                    const std::function<std::vector<Finding>(std::string_view)>& check) {
  std::string bytes = read_data_file(name);
  // A file that its first bytes show to be of another kind is that, not a faulty one of
  // this kind: "is a catalog, not a limit file".
  const FileKind found =
      files::kind_by_content(std::string_view(bytes).substr(0, files::kKindHeadBytes));
  std::string other;
  if (found != FileKind::none && found != kind) {
    other = files::kind_noun(found);
  } else if (found == FileKind::none) {
    const outputs::Recognised known = outputs::recognise(name);
    if (known.known() && known.kind == FileKind::none) other = known.name;
  }
  if (!other.empty()) {
    throw DataFileError(name + ": is " + other + ", not " + std::string(files::kind_noun(kind)));
  }
  std::vector<Finding> findings = check(bytes);
  if (has_errors(findings)) {
    print_findings(err, name, findings);
    throw DataFileError(name + ": not used: it has errors (spload check lists them)");
  }
  return bytes;
}

}  // namespace

std::string read_checked_file(const std::string& name, FileKind kind, std::ostream& err,
                              CatalogLayout* layout) {
  return checked(name, kind, err,
                 [&](std::string_view bytes) { return check_bytes(bytes, kind, layout); });
}

void read_checked_items(const std::string& name, FileKind kind, std::ostream& err,
                        const ReadItems& read) {
  checked(name, kind, err, [&](std::string_view bytes) { return check_bytes(bytes, kind, read); });
}

}  // namespace spload
