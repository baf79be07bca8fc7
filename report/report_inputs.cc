/*
 * Fills the working state a report is worked out from, in a fixed order: settings file, then the
 * option values over it, then the limit file. File numbers 1 and 2 are each opened, read and
 * closed before the next step. Failures to open or read, raised as ProgramError, leave here as a
 * DataError whose text starts with the file name.
 */
#include "report/report_inputs.h"

#include <filesystem>
#include <functional>

#include "common/error.h"
#include "files/text_file.h"
#include "gameguide/lvl_file.h"
#include "gameguide/settings_file.h"

namespace ggreport {

namespace {

using common::ErrorCode;
using common::ProgramError;

// The numbered files, as the calculator numbers them: the settings file is file 1, the
// *.LVL file is file 2.
constexpr int kSettingsFile = 1;
constexpr int kLimitFile = 2;

// Runs a reading step; the end of the file and the other errors become messages about it.
void read_step(const std::string& name, const std::string& ends_early,
               const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramError& error) {
    if (error.code() == ErrorCode::input_past_end) throw DataError(name + ": " + ends_early);
    throw DataError(name + ": cannot be used: " + what_went_wrong(error));
  }
}

// With a gel multiplier the file is read twice: the first pass loads the settings, then the
// multiplier replaces the one read and a second pass runs with it in place. File 1 is closed in
// between so that its number can be opened again.
void read_settings(files::FileTable& files, const ReportInput& input, gameguide::Working& w) {
  const std::string& name = input.dft;
  const std::string ends_early = "the file ends before its 44 numbers";
  open_read(files, kSettingsFile, name);
  read_step(name, ends_early,
            [&] { gameguide::dft_read(files.reader(kSettingsFile), w.settings, w.guide); });
  files.close(kSettingsFile);
  if (!input.gell_mul) return;
  w.settings.gellmul = *input.gell_mul;
  open_read(files, kSettingsFile, name);
  read_step(name, ends_early, [&] {
    gameguide::dft_reread_penetration_limits(files.reader(kSettingsFile), w.settings, w.guide);
  });
  files.close(kSettingsFile);
  w.settings.gell_prev = w.settings.gellmul;
}

// An option that was not given leaves the value of the settings file standing, so this has to run
// after read_settings, which has already dealt with gell_mul.
void apply_settings(const ReportInput& input, gameguide::Settings& s) {
  if (input.rsp) s.rsp = *input.rsp;
  if (input.mat_et) s.mat_et = *input.mat_et;
  if (input.wrem) {
    s.wrem = *input.wrem;
    gameguide::apply_weight_remaining(s);
  }
  if (input.bmf) s.bmf = *input.bmf;
  if (input.pmul) s.pmul = *input.pmul;
  if (input.gmin) s.gmin = *input.gmin;
  if (input.limit) s.limit = *input.limit;
}

void read_limits(files::FileTable& files, const std::string& name, gameguide::Working& w) {
  open_read(files, kLimitFile, name);
  read_step(name, "the file ends before its header and 16 rows of 28 limits",
            [&] { gameguide::lvl_read(files.reader(kLimitFile), w.guide); });
  files.close(kLimitFile);
}

}  // namespace

// Called after an open has failed, to choose the message. The error_code form of exists() keeps a
// filesystem exception from taking the place of the DataError.
void cannot_open(const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) throw DataError(name + ": no such file");
  throw DataError(name + ": cannot be read");
}

void open_read(files::FileTable& files, int number, const std::string& name) {
  try {
    files.open_read(number, name);
  } catch (const ProgramError&) {
    cannot_open(name);
  }
}

void read_inputs(files::FileTable& files, const ReportInput& input, gameguide::Working& w) {
  read_settings(files, input, w);
  apply_settings(input, w.settings);
  read_limits(files, input.lvl, w);
}

}  // namespace ggreport
