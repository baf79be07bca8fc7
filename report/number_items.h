#ifndef REPORT_NUMBER_ITEMS_H_
#define REPORT_NUMBER_ITEMS_H_

// The strict rule of a catalog's number items, which the calculator's own reader does not
// keep: a number item is a number in full, as it stands in the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace files {
class CatalogReader;
}  // namespace files

namespace ggreport {

/// The bytes of a file around an offset, through a window that follows a reader moving
/// forward, so that the file is never held whole. Only a regular file is read: the open
/// does not wait for a FIFO's writer (the catalog itself is refused then).
class FileBytes {
 public:
  explicit FileBytes(const std::string& name) : name_(name) {}
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  /// The bytes from `from` up to `to` that the file holds; fewer at its end.
  std::string_view view(std::uint64_t from, std::uint64_t to);

 private:
  static constexpr std::uint64_t kChunk = 64 * 1024;

  void load(std::uint64_t from, std::uint64_t to);
  void open_file();

  std::string name_;
  int fd_ = -1;
  bool opened_ = false;
  std::string window_;
  std::uint64_t base_ = 0;
};

/// The check of a catalog's number items: each must be a number in full, up to the comma
/// or line end that ends it. The calculator's reader ends a number at a blank, so that
/// "308 WIN" would read as 308 and a text; the check looks at the item as it stands in the
/// file. The items of the end record after its diameter are not used and not checked.
///
/// Called by the catalog reader for every number item it reads (its number check), with
/// the field, its slot and the text collected; raises DataError for an item that is not a
/// number in full, and for a number of ranges that is not a whole number from 1 to 11.
class NumberItems {
 public:
  /// `ranges` are the catalog's ranges (yd) once its header is read, for the names of the
  /// velocity fields; both must outlive the check.
  NumberItems(const std::string& name, files::CatalogReader& catalog,
              const std::vector<float>& ranges)
      : name_(name), catalog_(catalog), ranges_(ranges), bytes_(name) {}

  void operator()(std::string_view field, int slot, const std::string& text);

 private:
  std::string item_in_file(const std::string& text) const;
  std::string field_name(std::string_view field, int slot) const;

  static constexpr char kEndOfFile = 26;  // Ctrl-Z ends a file
  static constexpr std::uint64_t kLook = 4096;

  std::string name_;
  files::CatalogReader& catalog_;
  const std::vector<float>& ranges_;
  mutable FileBytes bytes_;
  bool end_record_ = false;
};

}  // namespace ggreport

#endif  // REPORT_NUMBER_ITEMS_H_
