#include <string>

#include "common/error.h"
#include "common/file_guard.h"
#include "common/replacement_file.h"
#include "console/console.h"
#include "files/file_kind.h"
#include "files/text_file.h"
#include "gameguide/lvl_file.h"
#include "spcalc/spine/session.h"

namespace spcalc {

namespace {

constexpr int kChkKind = 5;

bool is_yes(const std::string& answer) { return answer == "Y" || answer == "y"; }

}  // namespace

void Session::lvl_load() {
  files_.open_read(kLimitFile, w_.settings.lvl_file);
  gameguide::lvl_read(files_.reader(kLimitFile), w_.guide);
  files_.close(kLimitFile);
}

void Session::menu_limit_file() {
  Display& d = w_.display;
  d.cat = kChkKind;
  catalog_.open(kChkKind, w_.settings.chk_file);
  d.lvlw = 0;
  console_.line_end();
  console_.print_text("WRITE A NEW [ ");
  console_.print_text(w_.settings.lvl_file);
  console_.print_text(" ] FILE, (y/N)");
  std::string answer = console_.line_input();
  if (is_yes(answer)) {
    console_.print_text(" WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE (y/N)");
    answer = console_.line_input();
  }
  console_.line_end();
  if (is_yes(answer)) d.lvlw = 1;
  if (d.lvlw == 0) {
    lvl_load();
    browse();
    return;
  }
  // The output rule: a *.LVL name that stands for the *.CHK file being read (the same name
  // or a link to it) would replace the references with a limit table; a write-protected
  // file, or one of the suite's other files (a catalog, DEFAULT.DFT), is not replaced
  // either.
  const char* refusal = nullptr;
  switch (files::output_problem(w_.settings.lvl_file, files::FileKind::limits,
                                {w_.settings.chk_file}, false)) {
    case files::OutputProblem::none:
      break;
    case files::OutputProblem::is_input:
      refusal = " THE *.LVL FILE IS THE *.CHK FILE BEING READ, IT IS KEPT";
      break;
    case files::OutputProblem::write_protected:
      refusal = " THE *.LVL FILE IS WRITE-PROTECTED, IT IS KEPT";
      break;
    case files::OutputProblem::other_kind:
      refusal = " THE *.LVL FILE IS NO LIMIT FILE, IT IS KEPT";
      break;
  }
  if (refusal == nullptr) {
    try {
      // Held until the new file is in place, so that two writers lose nothing.
      common::FileLock lock(w_.settings.lvl_file);
      write_limit_file();
      return;
    } catch (const common::LockTimeout&) {
      refusal = " THE *.LVL FILE IS BEING CHANGED BY ANOTHER PROGRAM, IT IS KEPT";
    }
  }
  close_catalog_files();
  d.lvlw = 0;
  console_.print_text(refusal);
  console_.line_end();
}

void Session::write_limit_file() {
  // The rows go to a new file that replaces the old one only once the end record of the
  // *.CHK file has been read; on any error the old file is left untouched.
  common::ReplacementFile replacement(w_.settings.lvl_file, console_.file_notices());
  files_.attach_write(kLimitFile, replacement.stream());
  gameguide::lvl_write_header(files_.writer(kLimitFile));
  browse();
  files_.close(kLimitFile);
  // A device or FIFO named as the *.LVL file is written in place: there is no old file to
  // keep.
  if (replacement.in_place()) {
    replacement.commit();
    return;
  }
  // A *.CHK file with fewer than sixteen reference cartridges (of 0.1 inch and more) gives
  // fewer than sixteen rows, a file that would end the program at its next load: the old
  // file is kept instead.
  files_.open_descriptor(kLimitFile, replacement.open_to_read());
  GameGuide loaded;
  try {
    gameguide::lvl_read(files_.reader(kLimitFile), loaded);
  } catch (const common::ProgramError& error) {
    if (error.code() != common::ErrorCode::input_past_end) throw;
    files_.close(kLimitFile);
    console_.print_text(" FEWER THAN 16 ROWS FROM THE *.CHK FILE, THE OLD *.LVL FILE IS KEPT");
    console_.line_end();
    return;
  }
  files_.close(kLimitFile);
  replacement.commit();
}

}  // namespace spcalc
