#ifndef REPORT_GGREPORT_H_
#define REPORT_GGREPORT_H_

#include <functional>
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

/// The report's work with what it throws turned into one line on `err` and a status: a
/// usage fault 2, a refused output 2, a data or file fault 1, anything else 1 ("internal
/// error"), never an abort.
int guarded(std::ostream& err, const std::function<int()>& work);

}  // namespace ggreport

#endif  // REPORT_GGREPORT_H_
