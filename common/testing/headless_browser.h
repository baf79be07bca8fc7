#ifndef COMMON_TESTING_HEADLESS_BROWSER_H_
#define COMMON_TESTING_HEADLESS_BROWSER_H_

// A headless Chromium driven over its debugging pipe, for tests of the suite's pages: a
// page opened at a chosen width and in screen or print media, a script's value read back.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/testing/run_program.h"

namespace common::testing {

/// A JSON value as the browser sends it.
struct Json {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::map<std::string, Json> object;

  /// The member of an object, or a null value when there is none.
  const Json& operator[](const std::string& key) const;
  /// The element of an array, or a null value past its end.
  const Json& operator[](std::size_t index) const;
  /// Parses a whole text; none when it is not JSON.
  static std::optional<Json> parse(std::string_view text);
};

/// The JSON text of a string.
std::string json_quoted(std::string_view text);

/// The browser of a test: started on a profile of its own, without network, closed at the
/// end of the scope.
class HeadlessBrowser {
 public:
  /// The Chromium found on PATH, "" when there is none (the page tests then skip).
  static std::string find();

  /// Starts `executable`; a browser that cannot be started fails the test.
  explicit HeadlessBrowser(const std::string& executable);
  ~HeadlessBrowser();
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  /// Opens a page file in a fresh tab `width` by `height` CSS pixels wide, in "screen" or
  /// "print" media, and waits for its load event. False (and a test failure) otherwise.
  bool open(const std::filesystem::path& page, int width, int height,
            std::string_view media = "screen");

  /// The value of a script expression in the page opened last; a thrown exception fails
  /// the test and gives a null value.
  Json evaluate(const std::string& expression);

  /// The page opened last printed to PDF on paper of the size given (inch), as the print
  /// dialogue prints it without headers and footers: the bytes of the PDF file, "" (and a
  /// test failure) when the browser gives none.
  std::string print_to_pdf(double paper_width_in, double paper_height_in);

  /// What the pages logged so far: console calls, uncaught exceptions, and the browser's
  /// own entries (a refused or missing resource, for instance).
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  Json call(const std::string& method, const std::string& params, bool in_session = true);
  bool send(const std::string& message);
  std::optional<Json> receive(int timeout_ms);
  void note_event(const Json& message);

  TempDir profile_;
  pid_t pid_ = -1;
  int to_browser_ = -1;
  int from_browser_ = -1;
  std::string pending_;
  long next_id_ = 1;
  std::string session_;
  std::string target_;
  bool loaded_ = false;
  std::vector<std::string> messages_;
};

}  // namespace common::testing

#endif  // COMMON_TESTING_HEADLESS_BROWSER_H_
