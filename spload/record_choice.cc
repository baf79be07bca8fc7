/*
 * Turns --record N or --name TEXT into the place of one record in a list already read.
 * read_record_choice checks the options without seeing the records; chosen_record then looks the
 * choice up and throws when it finds none or several. The two share one mark: a number above 0
 * means choice by number, and 0 means choice by name. record_text and record_label word a record
 * for messages and headings.
 */
#include "spload/record_choice.h"

#include <charconv>

#include "spload/data_file.h"

namespace spload {

RecordChoice read_record_choice(const Arguments& args) {
  const std::optional<std::string_view> number = args.value("--record");
  const std::optional<std::string_view> name = args.value("--name");
  if (number && name) throw UsageError("--record", "not together with --name: give one");
  if (!number && !name) throw UsageError("--record N or --name TEXT must be given");
  RecordChoice choice;
  if (name) {
    if (name->empty()) throw UsageError("--name", "names no text");
    choice.name = std::string(*name);
    return choice;
  }
  const char* end = number->data() + number->size();
  // from_chars stops at the first character it cannot use, so stop must reach the end: "12x" is
  // refused. "0" and "-3" fail the check below 1, and a number too large for long fails by fault.
  const auto [stop, fault] = std::from_chars(number->data(), end, choice.number);
  if (number->empty() || (*number)[0] == '+' || fault != std::errc() || stop != end ||
      choice.number < 1) {
    throw UsageError("--record", quoted(*number) + " is not a record number (1 the first)");
  }
  return choice;
}

std::string record_text(const files::CatalogRecord& record) {
  return record.name + ", " + (record.description.empty() ? "" : record.description + ", ") +
         files::number_item(record.weight) + " gr";
}

std::string record_label(std::size_t number, const files::CatalogRecord& record) {
  return "record " + std::to_string(number) + ": " + record_text(record);
}

std::size_t chosen_record(std::string_view file, const std::vector<files::CatalogRecord>& records,
                          const RecordChoice& choice, bool catalog) {
  const std::string shown(file);
  if (choice.number > 0) {
    const auto number = static_cast<std::size_t>(choice.number);
    // Numbers count from 1 and places from 0, so 122 gives place 121.
    if (number <= records.size()) return number - 1;
    const std::string held = records.empty() ? "it holds no record"
                             : records.size() == 1
                                 ? "it holds record 1 only"
                                 : "it holds records 1 to " + std::to_string(records.size());
    // A catalog's end record sits one past the loads: with 215 loads, 216 gets this message and
    // 217 the plain one.
    if (catalog && number == records.size() + 1) {
      throw DataFileError(shown + ": record " + std::to_string(number) +
                          " is the end record, which holds no load; " + held);
    }
    throw DataFileError(shown + ": no record " + std::to_string(number) + ": " + held);
  }
  std::vector<std::size_t> equal, holding;
  for (std::size_t i = 0; i < records.size(); ++i) {
    switch (files::match_name(records[i].name, records[i].description, choice.name)) {
      case files::NameMatch::equals:
        equal.push_back(i);
        break;
      case files::NameMatch::contains:
        holding.push_back(i);
        break;
      case files::NameMatch::none:
        break;
    }
  }
  // Whole matches shut out partial ones: a single record named exactly TEXT is chosen even when
  // others contain it, and two such are listed without the partial ones.
  const std::vector<std::size_t>& found = equal.empty() ? holding : equal;
  if (found.size() == 1) return found[0];
  const std::string text = "\"" + choice.name + "\"";
  if (found.empty()) {
    throw DataFileError(shown + ": no record's name or bullet holds " + text);
  }
  std::vector<std::string> lines;
  // i + 1 turns the place back into the number that --record takes.
  for (std::size_t i : found) lines.push_back(record_label(i + 1, records[i]));
  throw DataFileError(shown + ": " + std::to_string(found.size()) + " records " +
                          (equal.empty() ? "hold " : "are named ") + text +
                          " (name or bullet); give one of them by --record N:",
                      std::move(lines));
}

}  // namespace spload
