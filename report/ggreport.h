#ifndef REPORT_GGREPORT_H_
#define REPORT_GGREPORT_H_

#include <ostream>
#include <string_view>
#include <vector>

namespace ggreport {

/// The whole program: reads the command line (the arguments after the program name),
/// makes the report and writes the files it asks for. Each file is written under a
/// temporary name beside it and renamed only when every file is complete, so a failure
/// leaves no file half-written. Messages go to `err`, prefixed "ggreport: ". Returns the
/// exit status: 0 written, 1 a file could not be read or written, 2 bad arguments.
int run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace ggreport

#endif  // REPORT_GGREPORT_H_
