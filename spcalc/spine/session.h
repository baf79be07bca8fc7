#ifndef SPCALC_SPINE_SESSION_H_
#define SPCALC_SPINE_SESSION_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "common/error.h"
#include "files/text_file.h"
#include "spcalc/screens/guide_names.h"
#include "spcalc/spine/catalog.h"

namespace console {
class Console;
}  // namespace console

namespace spcalc {

/// An error raised while a file-name question's handler is in force, other than a
/// missing file: no handler of the calculator takes it, so the program ends with the
/// "Error N" report.
class UnhandledError {
 public:
  explicit UnhandledError(const common::ProgramError& error) : error_(error) {}
  const common::ProgramError& error() const { return error_; }

 private:
  common::ProgramError error_;
};

/// One run of the calculator: start-up, the main menu and everything it leads to. Owns
/// the numbered files and the working state for the whole run.
class Session {
 public:
  explicit Session(console::Console& console);

  /// Runs start-up and the main menu until (8) or an error that ends the program.
  /// Returns the exit status; an unhandled error leaves as a ProgramError for the
  /// program frame to report, the end of input as common::InputEnded.
  int run();

  /// The working state, for tests that look at what a run left behind.
  const Working& working() const { return w_; }

 private:
  static constexpr const char* kSettingsName = "DEFAULT.DFT";

  // Start-up and main menu (startup_menu.cc).
  bool start_up();
  void read_settings_file();
  void assign_start_values();
  bool main_menu_pass();
  void print_main_menu();
  bool main_handler(const common::ProgramError& error);
  void report_file_not_found();
  void print_lines(std::initializer_list<std::string_view> lines);
  void print_items(std::initializer_list<std::variant<std::string_view, float>> items);
  void ask_number(std::string_view question, float& value);

  // Cartridge sources (catalog.cc).
  void menu_catalogs();
  void menu_typed_in();
  void redisplay_typed_in();

  // The browser (browser.cc).
  void browse();
  bool next_record();
  bool catalog_keys();
  void typed_in_keys();
  void rewind_one();
  void close_catalog_files();

  // Settings menus (settings_menus.cc).
  void menu_shape_factors();
  void menu_lvl_file();
  void menu_chk_file();
  void menu_pen_idx();
  void with_name_handler(std::string& name, std::string_view default_name,
                         const std::function<void()>& body);
  void ask_file_name(std::string_view pattern, std::string_view question, std::string& name);
  void choose_existing_file(std::string& name, std::string_view default_name,
                            std::string_view pattern, std::string_view question);

  // Limit files (limit_menu.cc).
  void menu_limit_file();
  void write_limit_file();
  void lvl_load();

  console::Console& console_;
  files::FileTable files_;
  Working w_;
  CatalogFile catalog_;
  float ch_ = 1;  // the main-menu choice
  int uin_ = 0;   // 1 while the typed-in cartridge holds the user's entries
  float mindia_ = 0.1f;
  int recno_ = 0;     // records read since the catalog was opened
  std::string catf_;  // file of catalog kinds 1 to 3
};

}  // namespace spcalc

#endif  // SPCALC_SPINE_SESSION_H_
