/*
 * Tells which kind of suite file a path or a run of bytes is, and decides whether an output may
 * replace an existing file. A name that settles the kind wins; otherwise the first bytes are split
 * into items and matched against the shape of each kind. The output rule builds on this:
 * output_problem compares the target with the inputs, then looks at its type, its write permission
 * and its kind, and check_output turns the finding into an exception with a message. The order of
 * those tests matters, because force lifts just the last one.
 */
#include "files/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>

#include "common/file_guard.h"
#include "files/catalog_file.h"
#include "files/text_file.h"

namespace files {

namespace {

// Enough of a file to know its kind: a catalog header and its first record, the 28 keys
// of a limit file, the 44 numbers of DEFAULT.DFT.
constexpr std::size_t kHead = kKindHeadBytes;
constexpr std::size_t kSettingsNumbers = 44;
constexpr std::string_view kSettingsName = "DEFAULT.DFT";
constexpr std::size_t kReferenceItems = 8;

// Folds `text` alone, so `end` has to be given in capitals, as the callers here do. The cast to
// unsigned char is needed because toupper is undefined for the negative values that bytes above
// 127 have in a signed char.
bool ends_with_no_case(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != end[i]) return false;
  }
  return true;
}

// The items of the first bytes as the suite's files separate them: commas and line ends,
// blanks around an item dropped, a quoted text whole. The last item is dropped when the
// bytes may have cut it.
std::vector<std::string_view> items_of(std::string_view head, bool whole_file) {
  // These are views into `head`, valid as long as its bytes are.
  std::vector<std::string_view> items;
  std::size_t i = 0;
  while (i < head.size()) {
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
    std::size_t start = i, end;
    if (i < head.size() && head[i] == '"') {
      const std::size_t close = head.find('"', i + 1);
      // A quote that is not closed ends the scan, and its text is dropped even when the file is
      // whole.
      if (close == std::string_view::npos) break;
      // The item is what stands between the quotes, so "7x57, Mauser" stays one item with its
      // comma. Anything after the closing quote is passed over up to the next separator.
      start = i + 1;
      end = close;
      i = close + 1;
      while (i < head.size() && head[i] != ',' && head[i] != '\r' && head[i] != '\n') ++i;
    } else {
      while (i < head.size() && head[i] != ',' && head[i] != '\r' && head[i] != '\n') ++i;
      end = i;
      while (end > start && (head[end - 1] == ' ' || head[end - 1] == '\t')) --end;
    }
    // In a cut head, an item that runs to the last byte may be incomplete: 150 could be the start
    // of 1500.
    if (i >= head.size() && !whole_file) break;
    const bool line_end = i < head.size() && head[i] != ',';
    // Nothing before a line end is an item only if a comma stands directly before it: a blank line
    // adds none, while "1," and a line end give "1" and an empty item. items.empty() is tested
    // first because `start` may be 0 then, and head[start - 1] would lie before the text.
    if (!(line_end && start == end && (items.empty() || head[start - 1] != ','))) {
      items.push_back(head.substr(start, end - start));
    }
    // CR LF counts as one line end; a lone CR or LF ends a line too.
    if (i < head.size() && head[i] == '\r' && i + 1 < head.size() && head[i + 1] == '\n') ++i;
    ++i;
  }
  return items;
}

// Looks at items `from` up to `to` - 1 without a bounds check, so callers compare items.size()
// with `to` first.
bool all_numbers(const std::vector<std::string_view>& items, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (!is_number_text(items[i])) return false;
  }
  return true;
}

// How messages name each kind, in the order of FileKind.
struct KindWords {
  std::string_view name;  // beside a file's name: "is DEFAULT.DFT"
  std::string_view noun;  // beside another kind: "a catalog, not a limit file"
};
constexpr KindWords kKindWords[] = {
    {"no suite file", "no suite file"},
    {"a catalog", "a catalog"},
    {"a *.CHK file", "a reference-cartridge file"},
    {"a *.LVL file", "a limit file"},
    {"DEFAULT.DFT", "a settings file"},
    {"a CSV of loads", "a CSV of loads"},
};
// Relies on loads_csv being the last kind. A new kind goes before it in the enum, with its row at
// the same place in the table, because kind_name and kind_noun index by the enum's value.
static_assert(std::size(kKindWords) == static_cast<std::size_t>(FileKind::loads_csv) + 1);

// The base name of a path, for the name rules.
std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string_view kind_name(FileKind kind) {
  return kKindWords[static_cast<std::size_t>(kind)].name;
}

std::string_view kind_noun(FileKind kind) {
  return kKindWords[static_cast<std::size_t>(kind)].noun;
}

std::optional<FileKind> kind_by_suffix(std::string_view path) {
  const std::string_view name = base_name(path);
  if (ends_with_no_case(name, ".DAT")) return FileKind::catalog;
  if (ends_with_no_case(name, ".CHK")) return FileKind::reference;
  if (ends_with_no_case(name, ".LVL")) return FileKind::limits;
  if (ends_with_no_case(name, ".DFT")) return FileKind::settings;
  return std::nullopt;
}

std::optional<FileKind> kind_by_name(std::string_view path) {
  const std::optional<FileKind> kind = kind_by_suffix(path);
  if (kind == FileKind::settings) {
    const std::string_view name = base_name(path);
    // The suffix test alone would accept XDEFAULT.DFT; equal length makes it a match of the whole
    // name.
    if (name.size() != kSettingsName.size() || !ends_with_no_case(name, kSettingsName)) {
      return std::nullopt;
    }
  }
  return kind;
}

FileKind kind_by_content(std::string_view head) {
  // A head of kHead bytes or more counts as cut, and its last item is then used only if a
  // separator follows it.
  const bool whole_file = head.size() < kHead;
  if (head.size() > kHead) head = head.substr(0, kHead);
  const std::vector<std::string_view> items = items_of(head, whole_file);
  if (items.empty()) return FileKind::none;
  const auto upper = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  };
  if (upper(items[0]) == "TLR") return FileKind::limits;
  if (items[0] == "diameter_in") return FileKind::loads_csv;
  // Cannot take a catalog or a *.CHK file: both have a name, which is no number, among their first
  // 14 items.
  if (items.size() >= kSettingsNumbers && all_numbers(items, 0, kSettingsNumbers)) {
    return FileKind::settings;
  }
  if (is_number_text(items[0])) {
    // strtod needs a terminated string, which a view into the head is not, hence the copy.
    const double count = std::strtod(std::string(items[0]).c_str(), nullptr);
    const std::size_t ranges = static_cast<std::size_t>(count);
    // For "3, 0, 100, 200, .308, 308 WIN" `ranges` is 3: items 1 to 4 (three ranges and the
    // diameter) must be numbers, and item 5, the name, must not be.
    if (count >= 1 && count <= kMaxRanges && std::floor(count) == count &&
        items.size() >= ranges + 3 && all_numbers(items, 1, ranges + 2) &&
        !is_number_text(items[ranges + 2])) {
      return FileKind::catalog;
    }
    // Items 5 to 7 are weight, velocity and game weight. Items 2 to 4 go unchecked, since a text
    // such as 1.5 among them may look like a number.
    if (items.size() >= kReferenceItems && !is_number_text(items[1]) && all_numbers(items, 5, 8)) {
      return FileKind::reference;
    }
  }
  return FileKind::none;
}

std::string file_head(const std::string& path) {
  std::string head;
  // O_NONBLOCK keeps the open of a fifo from waiting for a writer. The type is then checked on the
  // open descriptor, so the check and the reads concern the same file.
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return head;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    head.resize(kHead + 1);
    std::size_t got = 0;
    while (got < head.size()) {
      // read may give fewer bytes than asked, hence the loop. A signal just repeats the call; the
      // end of the file or another error keeps what has arrived.
      const ssize_t n = read(fd, head.data() + got, head.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    head.resize(got);
  }
  close(fd);
  return head;
}

FileKind kind_of(std::string_view path, std::string_view head) {
  if (std::optional<FileKind> by_name = kind_by_name(path)) return *by_name;
  return kind_by_content(head);
}

FileKind kind_of_file(const std::string& path) {
  // The file is not opened when its name settles the kind, so a path ending in .DAT is a catalog
  // even if nothing exists there.
  if (std::optional<FileKind> by_name = kind_by_name(path)) return *by_name;
  return kind_by_content(file_head(path));
}

FileKind kind_to_read(const std::string& path) {
  if (std::optional<FileKind> by_suffix = kind_by_suffix(path)) return *by_suffix;
  return kind_by_content(file_head(path));
}

OutputProblem output_problem(const std::string& target, FileKind writing,
                             const std::vector<std::string>& inputs, bool force, FileKind* found,
                             std::string* input) {
  // Set before the first return, so a caller's `found` has a value on every path. It stays `none`
  // for a target that is an input or no existing regular file.
  if (found != nullptr) *found = FileKind::none;
  for (const std::string& name : inputs) {
    if (common::same_file(target, name)) {
      if (input != nullptr) *input = name;
      return OutputProblem::is_input;
    }
  }
  struct stat info;
  // stat follows links, so a link is judged by the file it leads to. A missing target or a device
  // has no contents to protect and passes.
  if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return OutputProblem::none;
  const FileKind kind = kind_of_file(target);
  if (found != nullptr) *found = kind;
  if (common::write_refusal(target) != 0) return OutputProblem::write_protected;
  // A report has `writing` none, which equals no suite kind, so without force it is refused over
  // each of them.
  if (!force && kind != FileKind::none && kind != writing) return OutputProblem::other_kind;
  return OutputProblem::none;
}

void check_output(const std::string& target, FileKind writing,
                  const std::vector<std::string>& inputs, bool force) {
  FileKind found;
  std::string input;
  switch (output_problem(target, writing, inputs, force, &found, &input)) {
    case OutputProblem::none:
      return;
    case OutputProblem::is_input:
      throw OutputRefused(target + ": is also read by this command (" + input +
                          "); nothing is written");
    case OutputProblem::write_protected:
      throw OutputRefused(target + ": cannot be replaced: " + std::strerror(EACCES) +
                          " (a file you may not write); nothing is written");
    case OutputProblem::other_kind:
      // The one case that leaves the switch; its message is put together below.
      break;
  }
  const std::string what = writing == FileKind::none ? std::string("another kind of file")
                                                     : std::string(kind_name(writing));
  throw OutputRefused(target + ": is " + std::string(kind_name(found)) + ", not replaced by " +
                      what + "; nothing is written (--force replaces it)");
}

}  // namespace files
