#ifndef SPLOAD_RECORD_CHOICE_H_
#define SPLOAD_RECORD_CHOICE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/catalog_file.h"
#include "spload/arguments.h"

namespace spload {

/// One record of a catalog (or one data row of a CSV), as `--record N` or `--name TEXT`
/// names it.
struct RecordChoice {
  long number = 0;   // from 1, the first record after the header; 0 when chosen by name
  std::string name;  // in the name or the bullet, any case, as ggreport's --name looks
};

/// --record or --name: exactly one of them (neither, or both, and a --record that is not
/// a whole number from 1: UsageError).
RecordChoice read_record_choice(const Arguments& args);

/// A record in words: ".30-06 Springfield, SOFT POINT (typical), 180 gr" (no description:
/// ".30-06 Springfield, 180 gr").
std::string record_text(const files::CatalogRecord& record);

/// How the candidates of a choice are listed: "record 122: " and record_text.
std::string record_label(std::size_t number, const files::CatalogRecord& record);

/// The place (from 0) among `records` of the one chosen. By name, a record whose name or
/// bullet is the text (any case) goes before those that only hold it. No record, or more
/// than one, raises DataFileError naming `file`, with the candidates as its lines (a
/// --record past the last record too; in a catalog, `catalog`, its end record is named
/// as such).
std::size_t chosen_record(std::string_view file, const std::vector<files::CatalogRecord>& records,
                          const RecordChoice& choice, bool catalog);

}  // namespace spload

#endif  // SPLOAD_RECORD_CHOICE_H_
