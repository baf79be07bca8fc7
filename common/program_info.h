#ifndef COMMON_PROGRAM_INFO_H_
#define COMMON_PROGRAM_INFO_H_

#include <string_view>

#include "common/command_line.h"

namespace common {

/// The programs of the suite that answer --help and --version through
/// handle_command_line.
enum class Program { spcalc, probul, ogwtab, dwtab };

/// Name, version and usage text of a program.
const ProgramInfo& program_info(Program program);

/// The suite's name and version, "stopcalc" and "1.0.0", for a program that reads options
/// of its own and fills its ProgramInfo itself.
std::string_view suite_name();
std::string_view suite_version();

/// Where `make install` puts the shipped data files, e.g.
/// "/usr/local/share/stopcalc/data".
std::string_view installed_data_dir();

}  // namespace common

#endif  // COMMON_PROGRAM_INFO_H_
