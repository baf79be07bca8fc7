#include "spcalc/spine/session.h"

#include <exception>
#include <new>

#include "console/console.h"
#include "console/directory_listing.h"

namespace spcalc {

Session::Session(console::Console& console)
    : console_(console), files_(console.file_notices()), catalog_(files_, w_) {}

int Session::run() {
  try {
    if (!start_up()) return common::kExitError;
    for (;;) {
      try {
        if (!main_menu_pass()) return common::kExitNormal;
      } catch (const common::ProgramError& error) {
        if (!main_handler(error)) return common::kExitError;
      }
    }
  } catch (const UnhandledError& unhandled) {
    throw unhandled.error();
  } catch (const std::bad_alloc&) {
    // Running out of memory, anywhere, is reported as the other errors are, with its number.
    main_handler(common::ProgramError(common::ErrorCode::out_of_memory));
    return common::kExitError;
  } catch (const common::ProgramError&) {
    throw;  // raised before the menu: the frame reports it
  } catch (const common::InputEnded&) {
    throw;
  } catch (const common::OutputFailed&) {
    throw;
  } catch (const std::exception&) {
    // A fault of the program's own (a library's refusal nothing caught): the same message
    // as every unexpected error, never an abort.
    main_handler(common::ProgramError(common::ErrorCode::internal_error));
    return common::kExitError;
  }
}

bool Session::main_handler(const common::ProgramError& error) {
  if (error.code() == common::ErrorCode::file_not_found) {
    report_file_not_found();
    // The interrupted menu may have left numbered files open; they are closed before the next
    // pass.
    files_.close_all();
    return true;
  }
  console_.line_end();
  console_.print_text("UNEXPECTED ERROR, ENDING PROGRAM");
  console_.line_end();
  console_.print_text("ERROR #");
  console_.print_number(static_cast<float>(error.number()));
  console_.line_end();
  // The files are closed as the session ends; a file that failed to write is not
  // flushed again.
  return false;
}

void Session::report_file_not_found() {
  console_.line_end();
  console_.print_text("FILE NOT FOUND");
  console_.line_end();
}

void Session::print_lines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    if (!line.empty()) console_.print_text(line);
    console_.line_end();
  }
}

void Session::print_items(std::initializer_list<std::variant<std::string_view, float>> items) {
  for (const auto& item : items) {
    if (const float* number = std::get_if<float>(&item)) {
      console_.print_number(*number);
    } else {
      console_.print_text(std::get<std::string_view>(item));
    }
  }
}

void Session::ask_number(std::string_view question, float& value) {
  console_.print_text(question);
  console_.ask_num(value);
}

// The whole body runs again after a missing file, now with the default name in place, until it
// ends without an error.
void Session::with_name_handler(std::string& name, std::string_view default_name,
                                const std::function<void()>& body) {
  for (;;) {
    try {
      body();
      return;
    } catch (const common::ProgramError& error) {
      if (error.code() != common::ErrorCode::file_not_found) throw UnhandledError(error);
      report_file_not_found();
      name = default_name;
      files_.close_all();
    }
  }
}

void Session::ask_file_name(std::string_view pattern, std::string_view question,
                            std::string& name) {
  console_.line_end();
  try {
    console::list_directory(console_, pattern);
  } catch (const common::ProgramError& error) {
    // An empty listing is reported once; the name is still asked.
    if (error.code() != common::ErrorCode::file_not_found) throw;
    report_file_not_found();
  }
  console_.line_end();
  console_.print_text(question);
  console_.ask_text(name);
}

}  // namespace spcalc
