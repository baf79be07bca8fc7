#ifndef TESTS_GOLDEN_GOLDEN_H_
#define TESTS_GOLDEN_GOLDEN_H_

// The numbers of spload's CSV outputs (table, mpbr, card) for the benchmarks' loads under a
// dozen sets of options, kept in a file so that a change of the solver or of the commands
// shows where it moves a number. `make golden` writes the file (golden_main.cc), the test
// (golden_test.cc) runs the same command lines again and compares.
//
// The file is text: for each case
//
//   case NAME
//   args WORD WORD ...       the command line; @SOURCE/ stands for the source tree
//   status N                 the exit status
//   COLUMN,COLUMN,...        the columns holding a number in some row (only when N is 0)
//   CELL,CELL,...            one line a row: the number as printed, or - for none
//
// Only numbers are kept, by column name: a column the file names must still be there, one
// that has come since is not looked at.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace golden {

/// One command line and the numbers of its output.
struct Case {
  std::string name;                            // "card/metric/17"
  std::vector<std::string> args;               // after the program's name
  int status = 0;                              // exit status
  std::vector<std::string> columns;            // the columns kept
  std::vector<std::vector<std::string>> rows;  // cells of the kept columns, "-" for none
};

/// Every case: each load of the benchmarks for each command under each set of options that
/// command takes, before running (args and name only).
std::vector<Case> cases();

/// Runs the case's command line in process (@SOURCE/ replaced by `source`) and fills in
/// its status and the numbers of its CSV output.
void run(Case& c, const std::filesystem::path& source);

/// The cells of a CSV line (quotes as spload writes them).
std::vector<std::string> csv_cells(const std::string& line);

/// Whether a cell is a number as the outputs print them: an optional sign, digits, an
/// optional decimal point with digits.
bool is_number(const std::string& cell);

void write(std::ostream& out, const std::vector<Case>& cases);
/// Raises std::runtime_error naming the line on a text that is not such a file.
std::vector<Case> read(std::istream& in);

/// How two outputs of the same case compare.
struct Comparison {
  long numbers = 0;                 // numbers compared
  long near = 0;                    // of them: printed otherwise, one unit of the last digit away
  std::vector<std::string> faults;  // anything else: a number further away, a column gone
};

/// Adds the comparison of `now` with `kept` (the file's case) to `into`.
void compare(const Case& kept, const Case& now, Comparison& into);

/// At most one in a thousand of the numbers may be one unit of the last digit away.
bool close_enough(const Comparison& c);

}  // namespace golden

#endif  // TESTS_GOLDEN_GOLDEN_H_
