/*
 * Runs a headless Chromium as a child process and drives it with JSON messages over two pipes, so
 * that a test can load a page, evaluate expressions in it and print it to PDF. Requests go through
 * call(), which numbers a command, sends it and reads messages until the answer with that number
 * arrives. Events met on the way go to note_event(), which collects page messages and sets the
 * loaded_ flag that open() waits for. open() has to succeed before evaluate() or print_to_pdf(),
 * because it creates the page and session they work on. Browser failures are reported through
 * ADD_FAILURE and an empty result, not by throwing.
 */
#include "common/testing/headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace common::testing {

namespace fs = std::filesystem;

namespace {

// The value both lookup operators return for something absent. It lives as long as the program, so
// the reference they hand out stays valid.
const Json kNull;

// A recursive-descent reader of one JSON text.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Succeeds only when one value takes up the whole text apart from blanks: "[1] " is accepted,
  // "[1] 2" is not, since at_ then stops before the 2.
  std::optional<Json> whole() {
    std::optional<Json> value = read_value();
    skip_blanks();
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skip_blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  // Moves at_ only on a full match, so a caller can try one word after another from the same
  // place. At the end of the text substr gives an empty view and the match simply fails.
  bool take(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Chooses the kind of value from its first character and calls itself for members and elements.
  // An empty optional means malformed text and is passed up through every level; a JSON null is
  // instead a Json of kind null.
  std::optional<Json> read_value() {
    skip_blanks();
    if (at_ >= text_.size()) return std::nullopt;
    Json value;
    const char c = text_[at_];
    if (c == '{') {
      value.kind = Json::Kind::object;
      ++at_;
      skip_blanks();
      // The empty object needs its own test, because the loop below insists on a key. For the same
      // reason a comma just before the closing brace is refused.
      if (take("}")) return value;
      for (;;) {
        skip_blanks();
        std::optional<std::string> key = read_string();
        skip_blanks();
        if (!key || !take(":")) return std::nullopt;
        std::optional<Json> member = read_value();
        if (!member) return std::nullopt;
        // Assignment through the key means that a repeated key keeps its last value.
        value.object[*key] = std::move(*member);
        skip_blanks();
        if (take("}")) return value;
        if (!take(",")) return std::nullopt;
      }
    }
    if (c == '[') {
      value.kind = Json::Kind::array;
      ++at_;
      skip_blanks();
      // As with objects, "[]" is settled before the loop; in "[1,]" the value expected after the
      // comma is missing, so the text is refused.
      if (take("]")) return value;
      for (;;) {
        std::optional<Json> element = read_value();
        if (!element) return std::nullopt;
        value.array.push_back(std::move(*element));
        skip_blanks();
        if (take("]")) return value;
        if (!take(",")) return std::nullopt;
      }
    }
    if (c == '"') {
      std::optional<std::string> text = read_string();
      if (!text) return std::nullopt;
      value.kind = Json::Kind::string;
      value.string = std::move(*text);
      return value;
    }
    if (take("true") || take("false")) {
      value.kind = Json::Kind::boolean;
      // at_ is already past the word, so the four characters before it decide: "true" gives true,
      // while "false" leaves "alse" and gives false.
      value.boolean = text_.substr(at_ - 4, 4) == "true";
      return value;
    }
    if (take("null")) return value;
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           std::string_view("+-.0123456789eE").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
    // No number character was found, so this is no known kind of value. Without the test a stray
    // letter would be read as the number 0.
    if (at_ == start) return std::nullopt;
    value.kind = Json::Kind::number;
    // The digits are copied into a string because strtod needs a terminating NUL, which a
    // string_view does not promise.
    value.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    return value;
  }

  // Appends one code point as one to four UTF-8 bytes: the first byte carries the length mark and
  // the top bits, the others six bits each. For 0xE9, 0xC0 | 3 and 0x80 | 0x29 give the bytes C3
  // A9.
  static void append_utf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Reads exactly four hex digits, shifting the earlier ones up by four bits each time: "00e9"
  // gives 0xE9. The length is checked first, so the loop cannot run past the text.
  std::optional<unsigned long> read_hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    unsigned long code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      code <<= 4;
      if (h >= '0' && h <= '9') {
        code |= h - '0';
      } else if (h >= 'a' && h <= 'f') {
        code |= h - 'a' + 10;
      } else if (h >= 'A' && h <= 'F') {
        code |= h - 'A' + 10;
      } else {
        return std::nullopt;
      }
    }
    return code;
  }

  // Expects at_ on the opening quote and leaves it after the closing one. Bytes outside escapes
  // are copied unchanged, so UTF-8 text passes through; a text that ends before the closing quote
  // gives nullopt.
  std::optional<std::string> read_string() {
    if (!take("\"")) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char escaped = text_[at_++];
      switch (escaped) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          std::optional<unsigned long> code = read_hex4();
          if (!code) return std::nullopt;
          // A surrogate pair is one character.
          if (*code >= 0xD800 && *code < 0xDC00 && take("\\u")) {
            std::optional<unsigned long> low = read_hex4();
            if (!low) return std::nullopt;
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
          }
          append_utf8(out, *code);
          break;
        }
        default:
          // A quote, a backslash and a slash stand for themselves after the backslash.
          out += escaped;
      }
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The text of a console call's arguments, separated by blanks.
std::string console_text(const Json& args) {
  std::string text;
  for (const Json& arg : args.array) {
    if (!text.empty()) text += ' ';
    const Json& value = arg["value"];
    if (value.kind == Json::Kind::string) {
      text += value.string;
    } else if (value.kind == Json::Kind::number) {
      // A stream prints 3 as "3", where std::to_string would give "3.000000".
      std::ostringstream number;
      number << value.number;
      text += number.str();
    } else {
      text += arg["description"].string;
    }
  }
  return text;
}

}  // namespace

// A missing key gives the null value instead of failing, so lookups can be chained through an
// answer that lacks a part. Absent and null therefore look the same to the caller.
const Json& Json::operator[](const std::string& key) const {
  auto found = object.find(key);
  return found == object.end() ? kNull : found->second;
}

const Json& Json::operator[](std::size_t index) const {
  return index < array.size() ? array[index] : kNull;
}

std::optional<Json> Json::parse(std::string_view text) { return JsonReader(text).whole(); }

std::string json_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Takes the first match in PATH order, trying both names in one folder before going to the next.
// Returns "" when neither is found or PATH is unset.
std::string HeadlessBrowser::find() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const fs::path candidate = fs::path(folder) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "";
}

HeadlessBrowser::HeadlessBrowser(const std::string& executable) {
  // Commands go in on descriptor 3 and answers come out on 4, each ended by a NUL.
  int commands[2], answers[2];
  if (pipe(commands) != 0 || pipe(answers) != 0) {
    ADD_FAILURE() << "no pipes for the browser";
    return;
  }
  const std::string log = (profile_.path() / "browser.log").string();
  std::vector<std::string> args{executable,
                                "--headless",
                                "--disable-gpu",
                                "--no-first-run",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-sync",
                                "--user-data-dir=" + (profile_.path() / "profile").string(),
                                "--host-resolver-rules=MAP * ~NOTFOUND",
                                "--remote-debugging-pipe",
                                "about:blank"};
  // Chromium refuses to run as root with its sandbox on. The option goes in after the first
  // element, which has to remain the program's path.
  if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
  pid_ = fork();
  if (pid_ == 0) {
    const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log_fd >= 0) {
      dup2(log_fd, 1);
      dup2(log_fd, 2);
    }
    // Out of the way of 3 and 4 first, then into place.
    const int in = fcntl(commands[0], F_DUPFD, 10);
    // If a pipe end already had number 3 or 4, the dup2 calls below could close it before it was
    // copied. Copies numbered 10 or higher cannot be hit.
    const int out = fcntl(answers[1], F_DUPFD, 10);
    dup2(in, 3);
    dup2(out, 4);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until execv.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers it
    // inherited from the test program.
    _exit(127);
  }
  // The parent gives up the browser's ends. If it kept the writing end of the answers, read would
  // never report the end of input after the browser has gone.
  close(commands[0]);
  close(answers[1]);
  to_browser_ = commands[1];
  from_browser_ = answers[0];
  // Writing to a browser that has died then makes write fail, which send() reports, instead of
  // killing the test program. The setting holds for the whole process.
  signal(SIGPIPE, SIG_IGN);
  if (pid_ < 0) ADD_FAILURE() << "cannot start " << executable;
}

HeadlessBrowser::~HeadlessBrowser() {
  if (pid_ > 0) {
    send("{\"id\":" + std::to_string(next_id_++) + ",\"method\":\"Browser.close\"}");
    // A browser that does not close within ten seconds is ended.
    for (int i = 0; i < 100; ++i) {
      // WNOHANG only looks, so the loop can go on counting. Setting pid_ to -1 records that the
      // child has been reaped and must not be killed below.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      usleep(100000);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      // Waits for the killed process so that it does not remain as a zombie.
      waitpid(pid_, nullptr, 0);
    }
  }
  if (to_browser_ >= 0) close(to_browser_);
  if (from_browser_ >= 0) close(from_browser_);
}

bool HeadlessBrowser::send(const std::string& message) {
  std::string bytes = message;
  bytes += '\0';
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part of a long message, so the rest is offered again from where the
    // last write stopped.
    const ssize_t put = write(to_browser_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Returns the next message, or nullopt on timeout, at the end of the input or for malformed JSON;
// only the last adds a test failure here.
std::optional<Json> HeadlessBrowser::receive(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // One read can bring several messages or just part of one. What is left over stays in pending_
    // for the next call, and a complete message there is returned before the time limit is looked
    // at.
    const std::size_t end = pending_.find('\0');
    if (end != std::string::npos) {
      std::optional<Json> message = Json::parse(std::string_view(pending_).substr(0, end));
      // Erased only after parsing, because the parser reads directly from pending_.
      pending_.erase(0, end + 1);
      if (!message) ADD_FAILURE() << "the browser sent a text that is not JSON";
      return message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return std::nullopt;
    pollfd fd{from_browser_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the deadline decides whether to
    // wait on.
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[65536];
    const ssize_t got = read(from_browser_, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

void HeadlessBrowser::note_event(const Json& message) {
  const std::string& method = message["method"].string;
  const Json& params = message["params"];
  if (method == "Runtime.consoleAPICalled") {
    messages_.push_back("console." + params["type"].string + ": " + console_text(params["args"]));
  } else if (method == "Runtime.exceptionThrown") {
    const Json& details = params["exceptionDetails"];
    messages_.push_back("exception: " + details["text"].string + " " +
                        details["exception"]["description"].string);
  } else if (method == "Log.entryAdded") {
    messages_.push_back("log." + params["entry"]["level"].string + ": " +
                        params["entry"]["text"].string);
  } else if (method == "Page.loadEventFired" && message["sessionId"].string == session_) {
    // Only the current session counts, so a late load event of a page opened earlier cannot end
    // the wait for the new one.
    loaded_ = true;
  }
}

// params must be finished JSON text, or empty to leave it out. On failure the result is a null
// Json, so lookups in it give empty strings and further nulls.
Json HeadlessBrowser::call(const std::string& method, const std::string& params, bool in_session) {
  const long id = next_id_++;
  std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\"";
  if (!params.empty()) message += ",\"params\":" + params;
  if (in_session) message += ",\"sessionId\":" + json_quoted(session_);
  message += "}";
  if (!send(message)) {
    ADD_FAILURE() << "the browser does not take " << method;
    return Json();
  }
  for (;;) {
    // The limit of 60 seconds is for each message, so events that keep arriving extend the whole
    // wait.
    std::optional<Json> answer = receive(60000);
    if (!answer) {
      ADD_FAILURE() << "no answer from the browser to " << method;
      return Json();
    }
    if (answer->kind != Json::Kind::object) continue;
    // Answers carry the number of their command and events carry none, which is how the two are
    // told apart.
    if ((*answer)["id"].kind != Json::Kind::number) {
      note_event(*answer);
      continue;
    }
    // An answer to some other command, such as one whose wait was given up, is dropped.
    if (static_cast<long>((*answer)["id"].number) != id) continue;
    if ((*answer)["error"].kind != Json::Kind::null) {
      ADD_FAILURE() << method << ": " << (*answer)["error"]["message"].string;
      return Json();
    }
    return (*answer)["result"];
  }
}

bool HeadlessBrowser::open(const fs::path& page, int width, int height, std::string_view media) {
  if (pid_ <= 0) return false;
  if (!target_.empty()) {
    call("Target.closeTarget", "{\"targetId\":" + json_quoted(target_) + "}", false);
  }
  target_ = call("Target.createTarget", "{\"url\":\"about:blank\"}", false)["targetId"].string;
  session_ =
      call("Target.attachToTarget", "{\"targetId\":" + json_quoted(target_) + ",\"flatten\":true}",
           false)["sessionId"]
          .string;
  // A failed attach shows here, since the null result of call() has an empty sessionId.
  if (session_.empty()) return false;
  // The events are switched on before navigating, so that messages from the page's first scripts
  // and its load event are not missed.
  call("Page.enable", "");
  call("Runtime.enable", "");
  call("Log.enable", "");
  call("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(width) +
                                                 ",\"height\":" + std::to_string(height) +
                                                 ",\"deviceScaleFactor\":1,\"mobile\":false}");
  call("Emulation.setEmulatedMedia", "{\"media\":" + json_quoted(media) + "}");
  // Cleared before navigating, not after: the load event may arrive while call() is still waiting
  // for the answer to Page.navigate, and clearing it later would lose it.
  loaded_ = false;
  const Json navigated = call(
      "Page.navigate", "{\"url\":" + json_quoted("file://" + fs::absolute(page).string()) + "}");
  if (!navigated["errorText"].string.empty()) {
    ADD_FAILURE() << "cannot open " << page << ": " << navigated["errorText"].string;
    return false;
  }
  // One deadline covers the whole wait, so a page that keeps logging cannot prolong it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!loaded_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    std::optional<Json> message = left > 0 ? receive(static_cast<int>(left)) : std::nullopt;
    if (!message) {
      ADD_FAILURE() << page << " did not finish loading";
      return false;
    }
    note_event(*message);
  }
  return true;
}

// returnByValue asks for the result as JSON instead of a handle to an object in the page. An
// expression that throws fails the test and gives a null Json.
Json HeadlessBrowser::evaluate(const std::string& expression) {
  const Json result = call("Runtime.evaluate", "{\"expression\":" + json_quoted(expression) +
                                                   ",\"returnByValue\":true}");
  if (result["exceptionDetails"].kind != Json::Kind::null) {
    ADD_FAILURE() << expression << "\nthrew "
                  << result["exceptionDetails"]["exception"]["description"].string;
    return Json();
  }
  return result["result"]["value"];
}

// The paper size is in inches. The result is the decoded PDF bytes, empty when the browser sent no
// data.
std::string HeadlessBrowser::print_to_pdf(double paper_width_in, double paper_height_in) {
  const Json result =
      call("Page.printToPDF", "{\"paperWidth\":" + std::to_string(paper_width_in) +
                                  ",\"paperHeight\":" + std::to_string(paper_height_in) +
                                  ",\"displayHeaderFooter\":false}");
  const std::string& data = result["data"].string;
  if (data.empty()) ADD_FAILURE() << "the browser printed no PDF";
  // The PDF comes as base64.
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (char c : data) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    // Characters outside the alphabet, such as the closing "=", are skipped; the fewer than eight
    // bits left at the end are dropped.
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // count is the number of bits not yet written out. For "TW" the values 19 and 22 make 1238
      // in 12 bits; shifted right by the 4 left over, that is 77, the letter M.
      bytes += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return bytes;
}

}  // namespace common::testing
