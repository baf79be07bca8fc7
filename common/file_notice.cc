/*
 * Builds a one-line note about a data file that could not be opened, and writes it to standard
 * error at once or keeps it for later. begin_file_notes must come first, since an empty program
 * name turns the notes off. The kept lines are shared state: note_unopened_file adds to them and
 * end_file_notes writes and empties them.
 */
#include "common/file_notice.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/printable.h"
#include "common/program_info.h"

namespace common {

namespace {

std::string& program_name() {
  static std::string name;
  return name;
}

std::vector<std::string>& kept() {
  static std::vector<std::string> notes;
  return notes;
}

// The folder a name is looked for in: its own folder, from the current one.
std::string folder_of(std::string_view name) {
  std::error_code error;
  // Makes a bare name absolute first, since its own parent path would be empty: RIFLE.DAT in
  // /home/me gives /home/me.
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(name), error);
  if (error) return ".";
  return path.parent_path().string();
}

}  // namespace

void note_unopened_file(std::string_view name, int error) {
  if (program_name().empty()) return;  // a tool with messages of its own
  const std::filesystem::path path(name);
  const std::string reason = error == EINVAL   ? "not a regular file"
                             : error == EISDIR ? "a folder, not a file"
                                               : std::strerror(error);
  const std::string line =
      program_name() + ": " + printable(path.filename().string(), BadByteForm::hex) +
      ": cannot be opened in " + printable(folder_of(name), BadByteForm::hex) + " (" + reason +
      "); the shipped data files are in " + std::string(installed_data_dir()) +
      " and in data/ of the source (make run copies them into build/work/)";
  if (isatty(STDERR_FILENO) == 1) {
    // Compares the whole line, so one name with another reason or folder is kept too.
    for (const std::string& note : kept()) {
      if (note == line) return;
    }
    kept().push_back(line);
    return;
  }
  std::cerr << line << '\n' << std::flush;
}

void begin_file_notes(std::string_view program) { program_name() = program; }

void end_file_notes() {
  for (const std::string& note : kept()) std::cerr << note << '\n';
  std::cerr.flush();
  kept().clear();
}

}  // namespace common
