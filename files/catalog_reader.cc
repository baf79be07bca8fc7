/*
 * Reads catalogs and reference files one record at a time from an open item stream. The header
 * comes first, because it fixes how many velocities each record has. The offset where each record
 * starts is remembered as it is first read, so skip_to can later seek back instead of reading
 * again.
 */
#include "files/catalog_reader.h"

#include "common/error.h"
#include "files/text_file.h"

namespace files {

void CatalogReader::open(CatalogKind kind, const std::string& name, CatalogHeader& header) {
  kind_ = kind;
  name_ = name;
  record_starts_.clear();
  open_file(header);
}

ItemReader& CatalogReader::items() { return files_.reader(number_); }

void CatalogReader::start(CatalogKind kind, CatalogHeader& header) {
  kind_ = kind;
  name_.clear();
  record_starts_.clear();
  read_header(header);
}

void CatalogReader::open_file(CatalogHeader& header) {
  files_.open_read(number_, name_);
  read_header(header);
}

void CatalogReader::read_header(CatalogHeader& header) {
  position_ = 0;
  header.ranges.clear();
  if (kind_ == CatalogKind::reference) {
    velocity_count_ = 1;
    return;
  }
  ItemReader& in = items();
  float count = read_number(in, "number of ranges");
  // The count is a float: 0 reads no range, and 2.5 reads two.
  for (int i = 0; i <= count - 1; ++i) {
    float range = read_number(in, "range", i);
    if (i >= kMaxRanges) common::raise(common::ErrorCode::subscript_out_of_range);
    header.ranges.push_back(range);
  }
  velocity_count_ = header.ranges.size();
}

void CatalogReader::read_record(CatalogRecord& record) {
  ItemReader& in = items();
  // position_ is the index of the record about to be read. After a seek backwards it is below the
  // number of known starts, so no start is stored twice.
  if (record_starts_.size() == static_cast<std::size_t>(position_)) {
    record_starts_.push_back(in.offset());
  }
  ++position_;
  record.diameter = read_number(in, "diameter");
  record.name = in.read_text();
  record.guide_class = in.read_text();
  record.cxp = in.read_text();
  record.description = in.read_text();
  record.weight = read_number(in, "weight");
  record.velocities.resize(velocity_count_);
  for (std::size_t i = 0; i < velocity_count_; ++i) {
    record.velocities[i] = read_number(in, "velocity", static_cast<int>(i));
  }
  if (kind_ == CatalogKind::reference) record.game_weight = read_number(in, "game weight");
}

float CatalogReader::read_number(ItemReader& in, std::string_view field, int slot) {
  float value = in.read_number();
  if (check_) check_(field, slot, in.number_text());
  return value;
}

// The known record starts are kept, as the same file is opened again and its offsets still hold.
void CatalogReader::reopen(CatalogHeader& header) {
  files_.close(number_);
  open_file(header);
}

// With starts 0 to 2 known, skip 2 seeks directly, while skip 5 seeks to record 2 and reads
// records 2, 3 and 4. The caller's record is overwritten on the way.
void CatalogReader::skip_to(int skip, CatalogRecord& record) {
  if (skip < 1) return;
  int known = static_cast<int>(record_starts_.size());
  if (skip < known) {
    items().seek(record_starts_[skip]);
    position_ = skip;
    return;
  }
  // Records never read since the file was opened are read and discarded from the last
  // known start on.
  if (known > 0) {
    items().seek(record_starts_[known - 1]);
    position_ = known - 1;
  }
  while (position_ < skip) read_record(record);
}

}  // namespace files
