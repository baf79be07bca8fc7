#ifndef FUZZ_SESSION_RUN_H_
#define FUZZ_SESSION_RUN_H_

#include <deque>
#include <string>

namespace fuzz {

/// How a calculator session over scripted answers ended.
struct SessionEnd {
  int status = -1;    // the status run() returned; -1 when it left by an exception
  int unhandled = 0;  // the error number of an unhandled error, 0 for none
  bool input_ended = false;
  std::string output;  // the transcript
};

/// Runs the calculator in the current directory over the answer lines (stream mode) and
/// checks that it ends in order: status 0, or status 1 after "UNEXPECTED ERROR, ENDING
/// PROGRAM" and "ERROR #", or an unhandled error, or the end of the answers.
SessionEnd run_session(std::deque<std::string> lines);

}  // namespace fuzz

#endif  // FUZZ_SESSION_RUN_H_
