/*
 * Checks the command line code by exact results: exit status, text on both streams, the split into
 * options and operands, and the help layout. The CommandLine tests call handle_command_line with
 * string streams in place of the standard ones, mostly through run, which gathers status and text
 * in an Outcome. The OptionRows tests mostly share a small table, kRows, whose rows write into a
 * Settings; kGroups wraps it in the form that apply_options and option_help take.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace common {
namespace {

// The usage text carries its own line end because handle_command_line prints it unchanged; the
// version line gets one added.
const ProgramInfo kInfo{"tabber", "kit", "2.3.4",
                        "Usage: tabber [--help | --version]\n\nIt tabs.\n"};

// A status of nullopt means that the program would go on to its dialogue; a number is the status
// it would exit with.
struct Outcome {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// Puts the program's name in front, so a test lists only the words after it. No null pointer
// follows the last word: handle_command_line has to go by argc.
Outcome run(std::vector<const char*> args) {
  args.insert(args.begin(), "tabber");
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = handle_command_line(static_cast<int>(args.size()), args.data(), kInfo, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

TEST(CommandLine, NoArgumentsLeavesTheDialogueAlone) {
  const Outcome outcome = run({});
  EXPECT_EQ(outcome.status, std::nullopt);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
}

// The null argv[0] must not be read as text, which holds because argc is tested first.
TEST(CommandLine, EmptyArgumentVectorCountsAsNoArguments) {
  std::ostringstream out, err;
  const char* none[] = {nullptr};
  EXPECT_EQ(handle_command_line(0, none, kInfo, out, err), std::nullopt);
  EXPECT_EQ(out.str() + err.str(), "");
}

TEST(CommandLine, HelpPrintsTheUsageTextOnly) {
  const Outcome outcome = run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, kInfo.usage);
  EXPECT_EQ(outcome.err, "");
}

// The line end comes from handle_command_line; version_line itself returns none.
TEST(CommandLine, VersionPrintsOneLine) {
  const Outcome outcome = run({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "tabber (kit) 2.3.4\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(version_line(kInfo), "tabber (kit) 2.3.4");
}

TEST(CommandLine, AnythingElseIsAOneLineUsageError) {
  struct Case {
    std::vector<const char*> args;
    std::string named;  // the argument the message names
  };
  // Options match whole and by case, so "--HELP" and "--help=yes" are unknown. With two words, a
  // known first one puts the blame on the second, even if that is known as well; an unknown first
  // one is blamed itself.
  const Case cases[] = {
      {{"-h"}, "-h"},
      {{"--HELP"}, "--HELP"},
      {{"help"}, "help"},
      {{"--help=yes"}, "--help=yes"},
      {{"--versions"}, "--versions"},
      {{"--"}, "--"},
      {{""}, ""},
      {{"RIFLE.DAT"}, "RIFLE.DAT"},
      {{"--help", "--version"}, "--version"},
      {{"--version", "--version"}, "--version"},
      {{"--version", "x"}, "x"},
      {{"x", "--help"}, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tabber: unexpected argument '" + c.named +
                               "'; usage: tabber [--help | --version]\n");
  }
}

// Writing to a stream that is already bad does nothing and leaves it bad, so the test after the
// flush gives status 1 and the message goes to the other stream.
TEST(CommandLine, UnwritableOutputIsNotASuccess) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);  // as standard output on a full disk
    const char* args[] = {"tabber", option, nullptr};
    EXPECT_EQ(handle_command_line(2, args, kInfo, out, err), 1);
    EXPECT_EQ(err.str(), "tabber: cannot write to standard output\n");
  }
}

// The walk of a command line of long options: each word as an operand or an option with
// its attached value; "--" ends the options and is passed over; a value is taken from the
// next word only when asked for, and none is left after the last word.
TEST(OptionWords, SplitsOptionsValuesAndOperands) {
  const std::vector<std::string_view> args{"A.DAT", "--csv=a=b", "--class", "2",  "-",     "--flag",
                                           "--",    "--html",    "--",      "-x", "--last"};
  // OptionWords keeps a reference to the vector, so the vector has a name and lives through the
  // walk.
  OptionWords words(args);
  std::vector<std::string> seen;
  while (words.next()) {
    std::string text = words.is_operand() ? "operand " : "option ";
    text += words.word();
    if (words.attached_value()) text += " = " + std::string(*words.attached_value());
    // Without this call the "2" would come up next as an operand.
    if (words.word() == "--class") text += " then " + std::string(words.take_value().value());
    seen.push_back(text);
  }
  // The first "--" is missing from the result because it only ends the options. The second one,
  // "-x" and "--last" come after it and are operands.
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "operand A.DAT", "option --csv = a=b", "option --class then 2", "operand -",
                "option --flag", "operand --html", "operand --", "operand -x", "operand --last"}));
  const std::vector<std::string_view> short_line{"--out"};
  OptionWords last(short_line);
  ASSERT_TRUE(last.next());
  // The option is the last word, so there is nothing to take, and the walk stays at its end.
  EXPECT_EQ(last.take_value(), std::nullopt);
  EXPECT_FALSE(last.next());
}

// What the rows below write into; the starting values differ from those the tests set, so an
// option that was not applied shows.
struct Settings {
  std::string out;
  int level = 0;
  bool quiet = false;
};

// The empty value text of --quiet is what makes it a flag, since read_options by rows asks only
// whether that text is empty.
const OptionRow<Settings> kRows[] = {
    {"--out", "FILE", "where it goes",
     "Files:", [](Settings& s, std::string_view v) { s.out = v; }},
    {"--level", "N", "how far, 1 to 9", "Settings:",
     [](Settings& s, std::string_view v) {
       // The length is tested first, so v[0] is not read when the value is empty, as in
       // "--level=".
       if (v.size() != 1 || v[0] < '1' || v[0] > '9') throw BadOptionValue("not 1 to 9");
       s.level = v[0] - '0';
     }},
    {"--quiet", "", "say nothing",
     "Settings:", [](Settings& s, std::string_view) { s.quiet = true; }},
};
// One group, which refers to kRows and does not copy it.
const std::span<const OptionRow<Settings>> kGroups[] = {kRows};

TEST(OptionRows, ApplyEachOptionAndKeepTheOperands) {
  Settings s;
  // Covers a value after '=', a value in the next word and a flag. The last "--out" follows "--",
  // so it is an operand and not a second use of the option. The operands view string literals, so
  // they stay valid after the vector of words is gone.
  std::vector<std::string_view> operands = apply_options<Settings>(
      {"A", "--level=3", "--out", "x", "--quiet", "--", "--out"}, kGroups, s);
  EXPECT_EQ(operands, (std::vector<std::string_view>{"A", "--out"}));
  EXPECT_EQ(s.out, "x");
  EXPECT_EQ(s.level, 3);
  EXPECT_TRUE(s.quiet);
}

TEST(OptionRows, FaultsNameTheOptionAndTheirKind) {
  using Kind = OptionFault::Kind;
  // The reason is empty for every kind but bad_value, where it is the text thrown by the row's
  // apply.
  struct Case {
    std::vector<std::string_view> args;
    Kind kind;
    std::string option;
    std::string reason;
  };
  const Case cases[] = {
      {{"--loud"}, Kind::unknown, "--loud", ""},
      {{"-q"}, Kind::unknown, "-q", ""},
      {{"--out", "a", "--out=b"}, Kind::given_twice, "--out", ""},
      // Checked in this order: the second --out is refused as given twice before its
      // missing value.
      {{"--out", "a", "--out"}, Kind::given_twice, "--out", ""},
      {{"--quiet=yes"}, Kind::takes_no_value, "--quiet", ""},
      {{"--level"}, Kind::needs_value, "--level", ""},
      {{"--level", "0"}, Kind::bad_value, "--level", "not 1 to 9"},
  };
  for (const Case& c : cases) {
    Settings s;
    try {
      apply_options<Settings>(c.args, kGroups, s);
      // Reached only if no fault was thrown.
      ADD_FAILURE() << c.option << " was taken";
    } catch (const OptionFault& fault) {
      EXPECT_EQ(fault.kind(), c.kind) << c.option;
      EXPECT_EQ(fault.option(), c.option);
      EXPECT_EQ(fault.what(), c.reason);
    }
  }
}

// The missing apply is noticed only when the option is read: the same table takes a line that
// holds just an operand.
TEST(OptionRows, AnOptionListedButNotAppliedIsAFaultOfTheProgram) {
  const OptionRow<Settings> rows[] = {{"--idle", "", "does nothing", ""}};
  const std::span<const OptionRow<Settings>> groups[] = {rows};
  Settings s;
  EXPECT_THROW(apply_options<Settings>({"--idle"}, groups, s), std::logic_error);
  EXPECT_EQ(apply_options<Settings>({"A"}, groups, s), std::vector<std::string_view>{"A"});
}

TEST(OptionRows, HelpOrVersionIsLookedForUpToTheEndOfOptions) {
  EXPECT_EQ(help_or_version({}), Asked::nothing);
  EXPECT_EQ(help_or_version({"--out", "x", "--help", "--version"}), Asked::help);
  // The unknown --bad does not stop the search, as help_or_version has no table to check names
  // against.
  EXPECT_EQ(help_or_version({"--bad", "--version"}), Asked::version);
  EXPECT_EQ(help_or_version({"--", "--help"}), Asked::nothing);
}

TEST(OptionRows, HelpLinesInColumnsWrappedAtTheWidth) {
  // "  --out FILE" has 12 characters, so two blanks bring the help to its column of 14.
  EXPECT_EQ(option_help<Settings>(kGroups, 14),
            "Files:\n"
            "  --out FILE  where it goes\n"
            "Settings:\n"
            "  --level N   how far, 1 to 9\n"
            "  --quiet     say nothing\n");
  // A left part as wide as the column is followed by two blanks; a long help wraps at a
  // blank, the lines after it indented to the column; a word longer than the line stays
  // whole.
  const std::vector<HelpRow> rows{
      {"--diameter MIN:MAX", "only loads of a diameter from MIN to MAX inch", ""},
      {"", "a further line", ""},
      {"--x", "aaaa bbbb cccc dddd", ""},
      {"--y", "abcdefghijklmnopqrstuvwxyz", ""},
  };
  // "  --diameter MIN:MAX  only" has 26 characters, and " loads" would make 32, past the width of
  // 30, so the line breaks there. The row of --y reaches 34 because its single word cannot be
  // broken.
  EXPECT_EQ(help_lines(rows, 8, 30),
            "  --diameter MIN:MAX  only\n"
            "        loads of a diameter\n"
            "        from MIN to MAX inch\n"
            "        a further line\n"
            "  --x   aaaa bbbb cccc dddd\n"
            "  --y   abcdefghijklmnopqrstuvwxyz\n");
}

}  // namespace
}  // namespace common
