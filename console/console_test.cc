/*
 * Tests Console against a scripted terminal, which supplies keys and lines and collects the
 * output, and then the program frame in a real process. A console test scripts its input, calls
 * the console, and compares the exact output and often the tracked column, since Console works
 * that column out from its own writes. Two flags of Screen select key-by-key editing or whole
 * lines, and marks for control characters or raw bytes. The frame tests fork a child with files as
 * its standard streams, and check its exit status and what it wrote to each.
 */
#include "console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "console/testing/scripted_terminal.h"

namespace console {
namespace {

using namespace std::literals;
using testing::ScriptedTerminal;

// A console over a scripted terminal, with the cursor moved to a given column first.
struct Screen {
  // With edits_keys, line_input takes its answer from terminal.keys one key at a time; without it,
  // from terminal.lines. With output_is_terminal, control characters show as "?". Console asks for
  // that second flag once, in its constructor, so it must be right from the start.
  explicit Screen(bool edits_keys = false, bool output_is_terminal = false)
      : terminal(edits_keys, output_is_terminal), console(terminal) {}

  // Prints column - 1 characters of "x" so that the cursor stands in `column`.
  void move_to(int column) {
    // Works for columns 1 to 80: column 80 takes 79 characters, which do not wrap yet. Clearing
    // the output afterwards does not move the cursor, because the column is kept in the console.
    console.print_text(std::string(column - 1, 'x'));
    terminal.output.clear();
  }

  // Scripts a key, pressed `times` times.
  void press(const std::string& key, int times = 1) {
    terminal.keys.insert(terminal.keys.end(), times, key);
  }

  // Must stay declared before console: members are initialized in this order, and Console's
  // constructor already calls the terminal.
  ScriptedTerminal terminal;
  Console console;
};

TEST(ConsoleOutput, ItemsFollowEachOtherWithTheirOwnBlanks) {
  Screen screen;
  screen.console.print_text("RSP=");
  screen.console.print_number(1000);
  screen.console.print_text(", MATUNAS ET=");
  screen.console.print_number(0.0075f);
  EXPECT_EQ(screen.terminal.output, "RSP= 1000 , MATUNAS ET= .0075 ");
  // The numbers bring their own blank before and after, so the items are 4, 6, 13 and 7 characters
  // long: 30 in all, which leaves the cursor in column 31.
  EXPECT_EQ(screen.console.column(), 31);
}

TEST(ConsoleOutput, FitRuleMovesAnItemThatDoesNotFit) {
  struct Case {
    int column;
    std::string item;
    std::string output;
    int column_after;
  };
  const std::string eighty(80, 'a');
  const std::string hundred(100, 'b');
  // An item longer than 80 fits on no line, so the fit rule leaves it where it is. From column 50,
  // 31 characters fill columns 50 to 80 and the other 69 bring the cursor to column 70.
  const Case cases[] = {
      {78, " 1000 ", "\n 1000 ", 7},         // 78 + 6 - 1 > 80: starts the next line
      {75, " 1000 ", " 1000 \n", 1},         // ends in column 80: the line ends at once
      {1, eighty, eighty + "\n", 1},         // a full line
      {2, eighty, "\n" + eighty + "\n", 1},  // does not fit after one character
      {50, hundred, hundred.substr(0, 31) + "\n" + hundred.substr(31), 70},  // over 80 stays
      {80, "A", "A\n", 1},
      {80, "AB", "\nAB", 3},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.move_to(c.column);
    screen.console.print_text(c.item);
    EXPECT_EQ(screen.terminal.output, c.output) << "column " << c.column;
    EXPECT_EQ(screen.console.column(), c.column_after) << "column " << c.column;
  }
}

// Numbers pass through the same fit step as texts: " 1000 " has 6 characters, and 78 + 6 - 1 = 83
// is past 80.
TEST(ConsoleOutput, PlainNumberAtColumn78StartsTheNextLine) {
  Screen screen;
  screen.move_to(78);
  screen.console.print_number(1000);
  EXPECT_EQ(screen.terminal.output, "\n 1000 ");
}

TEST(ConsoleOutput, ItemEndingInColumn80ThenLineEndGivesAnEmptyLine) {
  Screen screen;
  screen.console.print_text(std::string(74, '-'));
  screen.console.print_number(1000);
  // The 74 dashes and 6 characters of the number have already filled the line and moved the cursor
  // to column 1, so this line end leaves an empty line.
  screen.console.line_end();
  screen.console.print_text("NEXT");
  EXPECT_EQ(screen.terminal.output, std::string(74, '-') + " 1000 \n\nNEXT");
}

TEST(ConsoleOutput, FormattedFieldIsOneItemUnderTheFitRule) {
  Screen screen;
  screen.move_to(76);
  // The blank that ends the mask counts towards the width: 7 characters from column 76 would end
  // in column 82, so the whole field moves down.
  screen.console.print_formatted(5.25, "####.# ");
  EXPECT_EQ(screen.terminal.output, "\n   5.3 ");
  // The number needs 7 characters where the field before the blank has 6, so it is printed in full
  // after a "%". The item then takes 9 characters, and the fit rule has to count that real length,
  // not the mask's.
  screen.console.print_formatted(-1234.5, common::parse_mask("####.# "));
  EXPECT_EQ(screen.terminal.output, "\n   5.3 %-1234.5 ");
}

// A tab or a run of blanks from a column: what it prints and where the cursor ends.
struct MoveCase {
  int column;
  int n;
  std::string output;
  int column_after;
};

// Takes the method as a member pointer, so that tab and blanks share one table runner. Each case
// gets its own Screen because the column carries over from call to call.
void expect_moves(void (Console::*move)(int), const std::vector<MoveCase>& cases) {
  for (const MoveCase& c : cases) {
    Screen screen;
    screen.move_to(c.column);
    (screen.console.*move)(c.n);
    EXPECT_EQ(screen.terminal.output, c.output) << c.n << " from column " << c.column;
    EXPECT_EQ(screen.console.column(), c.column_after) << c.n << " from column " << c.column;
  }
}

// A target left of the cursor costs a line end and then blanks counted from column 1: from 20 to
// 15 it is "\n" and 14 blanks. Column 80 is reached with 79 blanks, one short of the wrap.
TEST(ConsoleOutput, TabGoesToItsColumnOrEndsTheLineFirst) {
  expect_moves(&Console::tab,
               {
                   {20, 15, "\n" + std::string(14, ' '), 15},  // left of the cursor: new line
                   {1, 15, std::string(14, ' '), 15},
                   {15, 15, "", 15},  // already there: nothing
                   {1, 80, std::string(79, ' '), 80},
                   {1, 95, std::string(14, ' '), 15},  // (95 - 1) mod 80 + 1
                   {5, 81, "\n", 1},                   // 81 is column 1
                   {5, 0, "\n", 1},                    // 0 and below mean column 1
                   {5, -7, "\n", 1},
                   {1, 1, "", 1},
               });
}

// The count is taken modulo 80 before anything is printed, so 80 prints nothing and 255 prints 15.
// From column 78, three of 5 blanks fill the line and two go on the next, which leaves column 3.
TEST(ConsoleOutput, BlanksPrintNModulo80AndWrap) {
  expect_moves(&Console::blanks,
               {
                   {1, 5, "     ", 6},
                   {1, 85, "     ", 6},
                   {1, 80, "", 1},
                   {1, 0, "", 1},
                   {1, -3, "", 1},
                   {1, 255, std::string(15, ' '), 16},
                   {78, 5, "   \n  ", 3},  // no fit rule: the blanks run on over the line end
               });
}

TEST(ConsoleOutput, NextZoneMovesToTheNext14ColumnZoneOrEndsTheLine) {
  struct Case {
    int column;
    int column_after;
    bool line_ended;
  };
  // Zones start in columns 1, 15, 29, 43 and 57. From 56, one blank reaches 57; from 57 the next
  // start would be 71, whose 14 columns would run past 80, so the line ends instead.
  const Case cases[] = {
      {1, 15, false},  {15, 29, false}, {29, 43, false},
      {43, 57, false}, {57, 1, true},  // a sixth zone does not fit
      {10, 15, false}, {44, 57, false}, {56, 57, false},
      {58, 1, true},   {80, 1, true},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.move_to(c.column);
    screen.console.next_zone();
    std::string expected =
        c.line_ended ? "\n" : std::string(static_cast<std::size_t>(c.column_after - c.column), ' ');
    EXPECT_EQ(screen.terminal.output, expected) << "zone from " << c.column;
    EXPECT_EQ(screen.console.column(), c.column_after) << "zone from " << c.column;
  }
}

TEST(ConsoleOutput, FiveZonesFitOnALine) {
  Screen screen;
  for (const char* text : {"A", "B", "C", "D", "E", "F"}) {
    screen.console.print_text(text);
    screen.console.next_zone();
  }
  // No blanks follow "E": from column 58 the next zone does not fit, and next_zone ends the line
  // without filling it up.
  EXPECT_EQ(screen.terminal.output,
            "A             B             C             D             E\n"
            "F             ");
}

TEST(ConsoleOutput, ClearScreenPutsTheCursorInColumn1) {
  Screen screen;
  screen.console.print_text("ABC");
  screen.console.clear_screen();
  screen.console.print_text("D");
  EXPECT_EQ(screen.terminal.output, "ABC\fD");
  // Only "D" counts. Without the reset in clear_screen the column would be 5 here, and later fits
  // and tabs would go wrong.
  EXPECT_EQ(screen.console.column(), 2);
}

TEST(ConsoleOutput, ControlCharactersOfTextsShowAsMarksOnATerminal) {
  const std::string text = "NAME\x1b[2J\a\x7f\tEND\xe9";
  Screen terminal(false, true);
  terminal.console.print_text(text);
  // Each control byte gives one "?", so the 15 bytes shown lead to column 16. The lone byte E9 is
  // above 9F and passes unchanged.
  EXPECT_EQ(terminal.terminal.output, "NAME?[2J???END\xe9");
  EXPECT_EQ(terminal.console.column(), 16);

  Screen file(false, false);
  file.console.print_text(text);
  EXPECT_EQ(file.terminal.output, text);
}

// The C1 controls as well: U+0080 to U+009F in UTF-8 (C2 9B is a CSI on many terminals)
// and bytes 0x80 to 0x9F that are not part of a valid UTF-8 sequence. Other UTF-8 text and
// other lone bytes (Latin-1 letters) pass; a file or pipe gets every byte as it is.
TEST(ConsoleOutput, C1ControlsShowAsMarksOnATerminal) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // "\x9b31mB" would read 9b31 as one character. In the last two rows the sequences are not valid
  // UTF-8 (cut short, overlong or a surrogate), so their bytes are judged one by one: A0 passes
  // and 80 is marked.
  const Case cases[] = {
      {"A\xc2\x9b"
       "31mB",
       "A?31mB"},
      {"\xc2\x80|\xc2\x9f", "?|?"},
      {"\x9b"
       "2J|\x85|\x80\x9f",
       "?2J|?|??"},
      {"\xc2\xa0|\xc3\xa9|\xe2\x82\xac", "\xc2\xa0|\xc3\xa9|\xe2\x82\xac"},
      {"\xe2\x80\x9c|\xf0\x9f\x98\x80", "\xe2\x80\x9c|\xf0\x9f\x98\x80"},
      {"\xe9|\xe9\x80|\xc1\x9b|\xc2", "\xe9|\xe9?|\xc1?|\xc2"},
      {"\xe0\x82\x9b|\xed\xa0\x80", "\xe0??|\xed\xa0?"},
  };
  for (const Case& c : cases) {
    Screen terminal(false, true);
    terminal.console.print_text(c.text);
    EXPECT_EQ(terminal.terminal.output, c.shown) << c.text;
    // The column counts bytes, not characters: E2 82 AC is one character on the screen but moves
    // the cursor by three.
    EXPECT_EQ(terminal.console.column(), 1 + static_cast<int>(c.shown.size())) << c.text;

    Screen file(false, false);
    file.console.print_text(c.text);
    EXPECT_EQ(file.terminal.output, c.text);
  }
  // The echo of a line read in stream mode is shown the same way.
  Screen echo(false, true);
  echo.terminal.lines = {"X\xc2\x9bY"};
  EXPECT_EQ(echo.console.line_input(), "X\xc2\x9bY");
  EXPECT_EQ(echo.terminal.output, "? X?Y\n");
}

TEST(FirstItem, Examples) {
  struct Case {
    std::string_view line;
    std::string_view item;
  };
  // A missing item and an empty one both come back as "", which ask_num and ask_text take as "keep
  // the value". A quote matters only as the first character after the skipped blanks.
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"abc", "abc"},
      {"  abc , def", "abc "},  // blanks inside and at the end stay
      {"1,5", "1"},
      {",x", ""},
      {"\t\n 12", "12"},          // blanks, tabs and line feeds before it are skipped
      {"\"A, B\" rest", "A, B"},  // a quoted text runs to the next quote
      {"  \"open, ended", "open, ended"},
      {"\"\"", ""},
      {"ab\"c,d", "ab\"c"},  // a quote inside an unquoted item is kept
  };
  for (const Case& c : cases) EXPECT_EQ(first_item(c.line), c.item) << "line '" << c.line << "'";
}

TEST(LineInputStream, PrintsPromptMarkerAndEchoesTheLine) {
  Screen screen;
  screen.terminal.lines = {"yes", "no, thanks"};
  EXPECT_EQ(screen.console.line_input("DO AGAIN (Y/n) "), "yes");
  EXPECT_EQ(screen.console.line_input(), "no");
  // The whole line is echoed, ", thanks" included, although only the part before the comma is
  // returned.
  EXPECT_EQ(screen.terminal.output, "DO AGAIN (Y/n) ? yes\n? no, thanks\n");
  EXPECT_EQ(screen.console.column(), 1);
}

TEST(LineInputStream, KeepCursorLeavesTheCursorAfterTheTyping) {
  Screen screen;
  screen.terminal.lines = {"q"};
  EXPECT_EQ(screen.console.line_input({}, true), "q");
  EXPECT_EQ(screen.terminal.output, "? q");
  EXPECT_EQ(screen.console.column(), 4);
}

// The marker is an item, but the echo is written without the fit rule. From column 75 the marker
// leaves the cursor in 77, so "1234" fills columns 77 to 80 and the other six characters end with
// the cursor in column 7.
TEST(LineInputStream, MarkerFollowsTheFitRuleButTypingWraps) {
  Screen at79;
  at79.move_to(79);
  at79.terminal.lines = {"ab"};
  at79.console.line_input();
  EXPECT_EQ(at79.terminal.output, "? \nab\n");  // "? " ends in column 80

  Screen at80;
  at80.move_to(80);
  at80.terminal.lines = {"ab"};
  at80.console.line_input();
  EXPECT_EQ(at80.terminal.output, "\n? ab\n");  // "? " does not fit in column 80

  Screen typing;
  typing.move_to(75);
  typing.terminal.lines = {"1234567890"};
  typing.console.line_input({}, true);
  EXPECT_EQ(typing.terminal.output, "? 1234\n567890");
  EXPECT_EQ(typing.console.column(), 7);
}

TEST(LineInputStream, LongLineIsCutAt255Characters) {
  Screen screen;
  std::string long_line(100000, '7');
  // The cut comes before the echo, so the screen shows the same 255 characters that the caller
  // gets.
  screen.terminal.lines = {long_line};
  std::string item = screen.console.line_input();
  EXPECT_EQ(item, std::string(255, '7'));
  // "? " and 255 characters: three full lines and 17 characters, then the line end.
  EXPECT_EQ(screen.terminal.output, "? " + std::string(78, '7') + "\n" + std::string(80, '7') +
                                        "\n" + std::string(80, '7') + "\n" + std::string(17, '7') +
                                        "\n");
}

TEST(LineInputStream, EchoShowsControlCharactersAsMarksOnATerminal) {
  Screen screen(false, true);
  screen.terminal.lines = {"A\x1b[31mB"};
  EXPECT_EQ(screen.console.line_input(), "A\x1b[31mB");  // the answer itself is kept
  // Only the escape byte itself is replaced. The "[31m" after it is ordinary text and stays
  // visible.
  EXPECT_EQ(screen.terminal.output, "? A?[31mB\n");
}

TEST(LineInputStream, EndOfInputThrows) {
  Screen screen;
  // With no line scripted, the end of input passes through line_input as an exception and not as
  // an empty answer, which ask_num would take as "keep the value". run_program turns it into
  // status 3.
  EXPECT_THROW(screen.console.line_input(), common::InputEnded);
}

TEST(LineInputKeys, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string line;
    std::string output;
  };
  // Function keys arrive as a NUL and a second character. The s suffix keeps the NUL; as a plain C
  // string the text would end before it.
  const std::string left = "\0K"s;
  // An erased character is echoed as "\b \b": back, a blank over it, back again. Erase keys and
  // Escape on an empty line print nothing, so they cannot eat into the "? " marker. In the last
  // case the line is " 1,5" and is echoed in full, but the item returned is "1".
  const Case cases[] = {
      {"plain", {"A", "B", "\r"}, "AB", "? AB\n"},
      {"line feed ends too", {"A", "\n"}, "A", "? A\n"},
      {"backspace 7F", {"A", "B", "\x7f", "C", "\r"}, "AC", "? AB\b \bC\n"},
      {"backspace 08", {"A", "B", "\b", "C", "\r"}, "AC", "? AB\b \bC\n"},
      {"left arrow", {"A", "B", left, left, "C", "\r"}, "C", "? AB\b \b\b \bC\n"},
      {"backspace on nothing", {"\x7f", left, "A", "\r"}, "A", "? A\n"},
      {"esc", {"A", "B", "C", "\x1b", "D", "\r"}, "D", "? ABC\b \b\b \b\b \bD\n"},
      {"esc on nothing", {"\x1b", "\r"}, "", "? \n"},
      {"ignored keys", {"\0;"s, "\0H"s, "\x01", "\t", "\x1f", "A", "\0S"s, "\r"}, "A", "? A\n"},
      {"first item", {" ", "1", ",", "5", "\r"}, "1", "?  1,5\n"},
  };
  for (const Case& c : cases) {
    Screen screen(true);
    screen.terminal.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(screen.console.line_input(), c.line) << c.name;
    EXPECT_EQ(screen.terminal.output, c.output) << c.name;
    // Reading must use up the script to its final Enter and take nothing beyond it.
    EXPECT_TRUE(screen.terminal.keys.empty()) << c.name;
  }
}

TEST(LineInputKeys, KeysPast255AreIgnored) {
  Screen screen(true);
  screen.press("a", 255);
  // Keys past the limit are neither stored nor echoed, so the first erase key removes an "a" and
  // not a "b".
  screen.press("b", 45);
  for (const char* key : {"\x7f", "z", "y", "\r"}) screen.press(key);
  std::string line = screen.console.line_input();
  // The 255th "a" is removed, then "z" fills the line again and "y" is ignored.
  EXPECT_EQ(line, std::string(254, 'a') + "z");
}

TEST(LineInputKeys, BackspaceAtTheStartOfAWrappedLineErasesColumn80Above) {
  Screen screen(true);
  screen.press("w", 78);  // "? " and 78 characters fill the line
  // The full line has left the cursor in column 1 of the next row. The first erase therefore has
  // to climb back to column 80 above, and the second is an ordinary one there.
  screen.press("\x7f", 2);
  screen.press("\r");
  EXPECT_EQ(screen.console.line_input({}, true), std::string(76, 'w'));
  // The erase above goes up one row, to column 80, writes a blank, and sets column 80 again,
  // because the cursor cannot be counted on to stay put after a write in the last column.
  EXPECT_EQ(screen.terminal.output,
            "? " + std::string(78, 'w') + "\n" + "\x1b[A\x1b[80G \x1b[80G" + "\b \b");
  EXPECT_EQ(screen.console.column(), 79);
}

TEST(LineInputKeys, TypingAfterAnEraseAboveWrapsAgain) {
  Screen screen(true);
  screen.press("w", 78);
  for (const char* key : {"\x7f", "Z", "Y", "\r"}) screen.press(key);
  EXPECT_EQ(screen.console.line_input({}, true), std::string(77, 'w') + "ZY");
  // After the erase the cursor is tracked as standing in column 80, so "Z" fills that column and
  // brings a new line end, and "Y" starts the next row.
  EXPECT_TRUE(screen.terminal.output.ends_with("\x1b[A\x1b[80G \x1b[80GZ\nY"));
  EXPECT_EQ(screen.console.column(), 2);
}

TEST(AskNum, AnswersAndDefaults) {
  struct Case {
    float value;
    std::string answer;
    float stored;
    std::string output;
  };
  // The blanks inside the brackets are the number's own, which is why -1 shows as "[-1 ]". An
  // answer without digits such as "abc" is still an item and stores 0, while a line of blanks
  // gives no item and keeps the value.
  const Case cases[] = {
      {1, "", 1, " [ 1 ] ? \n"},        // empty keeps the value
      {1, "abc", 0, " [ 1 ] ? abc\n"},  // no digit gives 0
      {1, "1,5", 1, " [ 1 ] ? 1,5\n"},  // the item ends at the comma
      {.375f, "2.5", 2.5f, " [ .375 ] ? 2.5\n"},
      {-1, "  12abc", 12, " [-1 ] ?   12abc\n"},
      {3, "   ", 3, " [ 3 ] ?    \n"},  // only blanks: an empty item
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.terminal.lines = {c.answer};
    float value = c.value;
    screen.console.ask_num(value);
    EXPECT_EQ(value, c.stored) << "answer '" << c.answer << "'";
    EXPECT_EQ(screen.terminal.output, c.output) << "answer '" << c.answer << "'";
  }
}

TEST(AskNum, QuestionLine) {
  Screen screen;
  screen.terminal.lines = {"8"};
  float choice = 1;
  screen.console.print_text(" ENTER CHOISE ");
  screen.console.ask_num(choice);
  // The two blanks before "[" come from the end of the question and the start of " [".
  EXPECT_EQ(screen.terminal.output, " ENTER CHOISE  [ 1 ] ? 8\n");
  EXPECT_EQ(choice, 8);
}

TEST(AskNum, KeysTypedAheadAreDiscarded) {
  Screen screen(true);
  // These keys were struck before the question came up; terminal.keys holds the ones struck after
  // it. If the early ones counted, "7" and Enter would answer a question the user had not seen
  // yet.
  screen.terminal.pending = {"7", "\0K"s, "\r"};
  screen.terminal.keys = {"\r"};
  float value = 1;
  screen.console.ask_num(value);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(screen.terminal.pending.empty());
  EXPECT_EQ(screen.terminal.output, " [ 1 ] ? \n");
}

TEST(AskNum, OverflowingAnswerRaisesError6) {
  Screen screen;
  screen.terminal.lines = {"1E39"};
  float value = 1;
  EXPECT_ERROR(screen.console.ask_num(value), common::ErrorCode::overflow);
  // The conversion raises its error before anything is assigned, so the caller's value survives a
  // bad answer.
  EXPECT_EQ(value, 1);
}

TEST(AskText, AnswersAndDefaults) {
  struct Case {
    std::string answer;
    std::string stored;
  };
  // Quotes are the way to give a name with a comma: "A,B" without them is cut to "A". Blanks
  // inside a name stay, those before it go.
  const Case cases[] = {
      {"", "BRITISH.DAT"},
      {"RIFLE.DAT", "RIFLE.DAT"},
      {"  MY FILE.DAT", "MY FILE.DAT"},
      {"\"A,B\"", "A,B"},
      {"A,B", "A"},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.terminal.lines = {c.answer};
    std::string value = "BRITISH.DAT";
    screen.console.print_text(" ENTER NAME OF *.DAT FILE");
    screen.console.ask_text(value);
    EXPECT_EQ(value, c.stored) << "answer '" << c.answer << "'";
    EXPECT_EQ(screen.terminal.output,
              " ENTER NAME OF *.DAT FILE [ BRITISH.DAT ] ? " + c.answer + "\n");
  }
}

TEST(AskText, KeysTypedAheadAreDiscarded) {
  Screen screen(true);
  screen.terminal.pending = {"Q"};
  // The answer has to be "X" alone, not "QX".
  screen.terminal.keys = {"X", "\r"};
  std::string value = "OLD";
  screen.console.ask_text(value);
  EXPECT_EQ(value, "X");
  EXPECT_TRUE(screen.terminal.pending.empty());
}

TEST(KeyPending, ReturnsTypedAheadKeysThenNothing) {
  Screen screen(true);
  // Each call hands out one key and removes it. The empty string means that none is waiting, and
  // it is also what ends the loop of discard_typed_ahead.
  screen.terminal.pending = {"a", "\0H"s};
  EXPECT_EQ(screen.console.key_pending(), "a");
  EXPECT_EQ(screen.console.key_pending(), "\0H"s);
  EXPECT_EQ(screen.console.key_pending(), "");
  screen.terminal.pending = {"b", "c"};
  screen.console.discard_typed_ahead();
  EXPECT_EQ(screen.console.key_pending(), "");
}

TEST(ReportUnhandled, EndsTheLineOnlyWhenNeeded) {
  Screen at_start;
  report_unhandled(at_start.console, 53);
  // The blank in "Error 53" is the leading one of the plain number form. The trailing one is
  // dropped, so the line end follows the digits directly.
  EXPECT_EQ(at_start.terminal.output, "Error 53\n");

  Screen mid_line;
  mid_line.console.print_text("WORKING");
  report_unhandled(mid_line.console, 5);
  EXPECT_EQ(mid_line.terminal.output, "WORKING\nError 5\n");
}

// How a child ended, filled in by run_frame once the child is gone. The default of -1 matches no
// status that a process can return.
struct FrameRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs the program frame in a child process whose standard streams are files.
FrameRun run_frame(const std::function<int(Console&)>& body) {
  common::testing::TempDir dir;
  const std::string out = (dir.path() / "out").string();
  const std::string err = (dir.path() / "err").string();
  // The child starts as a copy of this process, so body and whatever it captures are there without
  // being passed on.
  pid_t child = fork();
  if (child == 0) {
    // An empty file for input: nothing to read, and no device of the machine touched.
    const int in_fd = open((dir.path() / "in").c_str(), O_RDONLY | O_CREAT, 0644);
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The streams are replaced before run_program is called, because it sets up its terminal and
    // prints its messages on them.
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    // _exit leaves at once, without destructors or exit handlers, so the child neither goes on
    // with the remaining tests nor writes out buffers it inherited from the parent.
    _exit(run_program("demo", body));
  }
  FrameRun run;
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal gives 128 plus its number, 134 for an abort (signal 6), which
  // cannot be mistaken for one of the expected statuses 0, 1 and 3.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read only after waitpid, when the child can no longer add to the files.
  run.output = dir.read("out");
  run.errors = dir.read("err");
  return run;
}

// How the frame reports the ways a program ends: its own errors and running out of
// memory as "Error N" on the screen, anything else as error 51 (never an abort), the end
// of input on standard error.
TEST(ProgramFrame, ReportsHowTheProgramEnded) {
  struct Case {
    const char* name;
    // Bodies that only throw are written with "-> int": with no return statement the lambda would
    // return void, and std::function<int(Console&)> does not accept that.
    std::function<int(Console&)> body;
    int status;
    std::string output;
    std::string errors;
  };
  // "Error N" belongs to the screen, so standard error stays empty except at the end of input. The
  // report ends an open line first: "WORKING" is followed by a line end, while the body that
  // printed nothing gets no empty line. A normal end adds nothing to "DONE", and the text of a
  // library's exception is not shown.
  const Case cases[] = {
      {"normal end",
       [](Console& c) {
         c.print_text("DONE");
         return 0;
       },
       0, "DONE", ""},
      {"error 53",
       [](Console& c) -> int {
         c.print_text("WORKING");
         common::raise(common::ErrorCode::file_not_found);
       },
       1, "WORKING\nError 53\n", ""},
      {"out of memory",
       [](Console& c) -> int {
         c.print_text("WORKING");
         throw std::bad_alloc();
       },
       1, "WORKING\nError 7\n", ""},
      {"a library's exception",
       [](Console& c) -> int {
         c.print_text("WORKING");
         throw std::invalid_argument("muzzle velocity must be above 0");
       },
       1, "WORKING\nError 51\n", ""},
      {"not an exception at all", [](Console&) -> int { throw 7; }, 1, "Error 51\n", ""},
      {"end of input",
       [](Console& c) -> int {
         c.print_text("QUESTION? ");
         throw common::InputEnded();
       },
       3, "QUESTION? \n", "demo: standard input ended\n"},
  };
  for (const Case& c : cases) {
    const FrameRun run = run_frame(c.body);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.output, c.output) << c.name;
    EXPECT_EQ(run.errors, c.errors) << c.name;
  }
}

}  // namespace
}  // namespace console
