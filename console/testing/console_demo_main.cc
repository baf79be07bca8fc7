// Clears the screen, then asks " ENTER CHOISE " until the answer is 8 and prints each
// value: the program the terminal tests type into. With --pause-ms=N it prints "WORKING"
// and waits N ms before each question, so that a test can type a key ahead. The answer 9
// raises error 5, to show the report of an unhandled error; 7 ends the program through
// exit(), which must still show all output and restore the terminal.
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "common/error.h"
#include "console/console.h"

int main(int argc, char** argv) {
  int pause_ms = 0;
  constexpr std::string_view kPause = "--pause-ms=";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, kPause.size()) == kPause)
      pause_ms = std::stoi(std::string(arg.substr(kPause.size())));
  }
  return console::run_program("console_demo", [pause_ms](console::Console& console) {
    console.clear_screen();
    console.print_text("CONSOLE DEMO");
    console.line_end();
    float choice = 1;
    for (;;) {
      if (pause_ms > 0) {
        console.print_text("WORKING");
        console.line_end();
        console.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
      }
      console.print_text(" ENTER CHOISE ");
      console.ask_num(choice);
      console.print_text("CHOISE=");
      console.print_number(choice);
      console.line_end();
      if (choice == 8) return common::kExitNormal;
      if (choice == 9) common::raise(common::ErrorCode::illegal_function_call);
      if (choice == 7) std::exit(common::kExitNormal);
    }
  });
}
