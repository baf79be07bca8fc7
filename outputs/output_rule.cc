/*
 * Decides whether a command may write its output files and throws OutputRefused if not. The
 * targets are first compared with each other, then each is put to the rule of files/, and last to
 * the readers of chrono/ and ballistics/, which know kinds of file that rule does not cover. All
 * targets are checked before the function returns, so call it before opening any of them.
 */
#include "outputs/output_rule.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "ballistics/drag_table.h"
#include "chrono/export_file.h"
#include "common/printable.h"

namespace outputs {
namespace {

// What chrono/ and ballistics/ make of a file's first bytes.
std::string other_reader(std::string_view head) {
  // The chronograph layouts are tried first, so a head that both readers would accept is named as
  // one of them.
  if (std::optional<chrono::Format> layout = chrono::layout_of_head(head)) {
    return *layout == chrono::Format::speed_list
               ? "a bare list of chronograph speeds"
               : "a chronograph export (" + std::string(chrono::format_name(*layout)) + ")";
  }
  if (ballistics::is_drag_table(head)) return "a mach,cd drag table";
  // Empty means that neither reader knows the content.
  return "";
}

std::string shown(const std::string& name) {
  return common::printable(name, common::BadByteForm::hex);
}

}  // namespace

Recognised recognise(const std::string& path) {
  Recognised found;
  struct stat info;
  // A missing path, a folder, a pipe or a device gives the default result. Its content is not
  // read, which for a pipe could block.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return found;
  const std::string head = files::file_head(path);
  found.kind = files::kind_of(path, head);
  // The other readers are asked only when the suite's own kinds do not match.
  found.name = found.kind != files::FileKind::none ? std::string(files::kind_name(found.kind))
                                                   : other_reader(head);
  return found;
}

bool same_output(const std::string& a, const std::string& b) {
  struct stat first, second;
  // Any failure of stat counts as not existing, including a folder that may not be searched.
  const bool a_exists = stat(a.c_str(), &first) == 0;
  const bool b_exists = stat(b.c_str(), &second) == 0;
  // Device and inode identify the file itself, so links and different spellings of one path are
  // found equal.
  if (a_exists && b_exists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (a_exists != b_exists) return false;
  // Neither exists yet: the folders as the system resolves them, and the names.
  std::error_code error;
  auto resolved = [&error](const std::string& name) {
    const std::filesystem::path whole = std::filesystem::absolute(name, error);
    // Returning early keeps the error of absolute(), which a successful second call would clear.
    // On an error the callers below compare the names as typed.
    return error ? whole : std::filesystem::weakly_canonical(whole, error);
  };
  const std::filesystem::path one = resolved(a);
  if (error) return a == b;
  const std::filesystem::path two = resolved(b);
  if (error) return a == b;
  return one == two;
}

void check_outputs(const std::vector<std::string>& targets, files::FileKind writing,
                   const std::vector<std::string>& inputs, bool force) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Each pair is compared once. This comes before the force test, so force does not allow two
    // outputs to share a file.
    for (std::size_t j = 0; j < i; ++j) {
      if (same_output(targets[j], targets[i])) {
        throw files::OutputRefused(shown(targets[i]) + ": is the same file as " +
                                   shown(targets[j]) +
                                   ", another output of this command; nothing is written");
      }
    }
  }
  for (const std::string& target : targets) {
    // The inputs, a file you may not write, and the suite's own kinds: the rule of files/.
    files::check_output(target, writing, inputs, force);
    // Force skips only the check below; files::check_output has already run and received the flag
    // itself.
    if (force) continue;
    const Recognised found = recognise(target);
    // Known but of kind none means that other_reader supplied the name.
    if (found.known() && found.kind == files::FileKind::none) {
      const std::string what = writing == files::FileKind::none
                                   ? std::string("another kind of file")
                                   : std::string(files::kind_name(writing));
      throw files::OutputRefused(shown(target) + ": is " + found.name + ", not replaced by " +
                                 what + "; nothing is written (--force replaces it)");
    }
  }
}

void check_output(const std::string& target, files::FileKind writing,
                  const std::vector<std::string>& inputs, bool force) {
  // With a single target there is no pair to compare, so just the checks per target apply.
  check_outputs({target}, writing, inputs, force);
}

}  // namespace outputs
