/*
 * Plays the answer lines through a scripted terminal into a new session, sorts the way it ends
 * into the fields of SessionEnd, and checks the transcript only against a returned status.
 */
#include "fuzz/session_run.h"

#include <exception>

#include "common/error.h"
#include "console/console.h"
#include "console/testing/scripted_terminal.h"
#include "fuzz/fuzz_support.h"
#include "spcalc/spine/session.h"

namespace fuzz {

SessionEnd run_session(std::deque<std::string> lines) {
  console::testing::ScriptedTerminal terminal;
  terminal.lines = std::move(lines);
  console::Console console(terminal);
  SessionEnd end;
  try {
    spcalc::Session session(console);
    end.status = session.run();
  } catch (const common::InputEnded&) {
    end.input_ended = true;
  } catch (const common::ProgramError& error) {
    end.unhandled = error.number();
  } catch (const std::exception& error) {
    fail("the calculator left by an exception of its own", error.what());
  }
  // Moved out after the handlers, so a session cut short by InputEnded or ProgramError still hands
  // back its transcript.
  end.output = std::move(terminal.output);
  if (end.status == common::kExitError) {
    // A failure shows the last 400 characters: 1000 give those from 600 on, and a shorter
    // transcript is shown whole.
    check(end.output.find("UNEXPECTED ERROR, ENDING PROGRAM\nERROR #") != std::string::npos,
          "status 1 without the error report",
          end.output.substr(end.output.size() > 400 ? end.output.size() - 400 : 0));
  } else if (end.status != -1) {
    check(end.status == common::kExitNormal, "an unknown exit status", std::to_string(end.status));
  }
  return end;
}

}  // namespace fuzz
