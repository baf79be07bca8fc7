/*
 * Builds the state a report is worked out with: the guide files are read first, then the options
 * given are laid over their settings. Failures to open a file become a DataError with its name.
 */
#include "report/report_inputs.h"

#include <filesystem>

#include "common/error.h"
#include "files/text_file.h"
#include "gameguide/guide_reader.h"
#include "gameguide/settings_file.h"

namespace ggreport {

namespace {

// An unset option keeps the value already in the settings; gell_mul is absent because read_guide
// takes it.
void apply_settings(const ReportInput& input, gameguide::Settings& s) {
  if (input.rsp) s.rsp = *input.rsp;
  if (input.mat_et) s.mat_et = *input.mat_et;
  if (input.wrem) {
    s.wrem = *input.wrem;
    // Takes only the settings, so the new wrem must be stored first.
    gameguide::apply_weight_remaining(s);
  }
  if (input.bmf) s.bmf = *input.bmf;
  if (input.pmul) s.pmul = *input.pmul;
  if (input.gmin) s.gmin = *input.gmin;
  if (input.limit) s.limit = *input.limit;
}

}  // namespace

void cannot_open(const std::string& name) {
  std::error_code ec;
  // With ec, exists returns false on failure instead of throwing, so a DataError still results.
  if (!std::filesystem::exists(name, ec)) throw DataError(name + ": no such file");
  throw DataError(name + ": cannot be read");
}

void open_read(files::FileTable& files, int number, const std::string& name) {
  try {
    files.open_read(number, name);
  } catch (const common::ProgramError&) {
    cannot_open(name);
  }
}

void read_inputs(const ReportInput& input, gameguide::Working& w) {
  try {
    gameguide::read_guide(
        {input.lvl, input.dft},
        [](files::FileTable& files, int number, const std::string& name, files::FileKind) {
          open_read(files, number, name);
        },
        input.gell_mul, w.settings, w.guide);
  } catch (const gameguide::GuideFileError& error) {
    throw DataError(error.what());
  }
  apply_settings(input, w.settings);
}

}  // namespace ggreport
