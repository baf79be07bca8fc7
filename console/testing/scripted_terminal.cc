/*
 * Serves a test's script from the front of three separate queues, removing each entry as it is
 * taken; only the typed-ahead queue answers "" when it is empty.
 */
#include "console/testing/scripted_terminal.h"

#include "common/error.h"

namespace console::testing {

std::string ScriptedTerminal::read_key() {
  if (keys.empty()) throw common::InputEnded();
  std::string key = keys.front();
  keys.pop_front();
  return key;
}

std::string ScriptedTerminal::read_line() {
  if (lines.empty()) throw common::InputEnded();
  std::string line = lines.front();
  lines.pop_front();
  return line;
}

std::string ScriptedTerminal::key_pending() {
  if (pending.empty()) return "";
  std::string key = pending.front();
  pending.pop_front();
  return key;
}

}  // namespace console::testing
