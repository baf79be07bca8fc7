/*
 * Turns a failed open or a leftover temporary into one line of text and sends it to an output
 * stream. Both kinds of note are built as a whole line and pass through say(), which either writes
 * it at once or stores it. Stored lines reach the stream only through end(), so a program that
 * keeps notes back must call it before the object goes away. The stream is held by reference and
 * must outlive the object.
 */
#include "common/file_notice.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "common/printable.h"
#include "common/program_info.h"

namespace common {

namespace {

// The folder a name is looked for in: its own folder, from the current one.
std::string folder_of(std::string_view name) {
  std::error_code error;
  // Works on the name alone, so neither file nor folder has to exist: "RIFLE.DAT" with /home/me
  // current gives /home/me.
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(name), error);
  if (error) return ".";
  return path.parent_path().string();
}

}  // namespace

FileNotices::FileNotices(std::string_view program)
    : FileNotices(program, std::cerr, isatty(STDERR_FILENO) == 1) {}

FileNotices::FileNotices(std::string_view program, std::ostream& err, bool keep_back)
    : program_(program), err_(err), keep_back_(keep_back) {}

void FileNotices::note_unopened_file(std::string_view name, int error) {
  const std::filesystem::path path(name);
  // These two values get words of their own that say what the name turned out to be; strerror
  // explains the rest.
  const std::string reason = error == EINVAL   ? "not a regular file"
                             : error == EISDIR ? "a folder, not a file"
                                               : std::strerror(error);
  const std::string line = program_ + ": " + printable(path.filename().string(), BadByteForm::hex) +
                           ": cannot be opened in " + printable(folder_of(name), BadByteForm::hex) +
                           " (" + reason + "); the shipped data files are in " +
                           std::string(installed_data_dir()) +
                           " and in data/ of the source (make run copies them into build/work/)";
  say(line);
}

void FileNotices::note_stale_temporary(std::string_view name, long pid, int error) {
  const std::string left =
      "a temporary left by process " + std::to_string(pid) + ", which no longer runs";
  say(program_ + ": " + printable(name, BadByteForm::hex) + ": " +
      (error == 0 ? "removed, " + left
                  : left + ", cannot be removed (" + std::strerror(error) + ")"));
}

void FileNotices::say(const std::string& line) {
  if (keep_back_) {
    // The whole line is compared, so one name that fails for two different reasons is kept twice.
    for (const std::string& note : kept_) {
      if (note == line) return;
    }
    kept_.push_back(line);
    return;
  }
  err_ << line << '\n' << std::flush;
}

void FileNotices::end() {
  for (const std::string& note : kept_) err_ << note << '\n';
  err_.flush();
  // Without this a second end() would write the same notes again.
  kept_.clear();
}

}  // namespace common
