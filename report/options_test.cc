/*
 * Checks how a command line is turned into settings. Most tests hand a list of arguments to
 * parse() and read the CommandLine it returns: with run true the options count, with run false the
 * message and the exit status do. The tests share no changing state, so their order is free. The
 * table of option rows is checked as a whole: each row is parsed with its value from
 * kSampleValues, and fields() flattens the resulting options to text, so that a row without effect
 * shows up as two equal strings.
 */
#include "report/options.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace ggreport {
namespace {

// The vector parameter lets a test write its arguments as a braced list. The views own no text, so
// what they point at must last through the call.
CommandLine parse(const std::vector<std::string_view>& args) { return parse_command_line(args); }

TEST(CommandLine, SettingsFilesAndClassAsGiven) {
  // Mixes both spellings, "--name value" and "--name=value", and puts the catalog between two
  // options, since its place is free. The "-1" after --gmin must be taken as that option's value
  // although it starts with a dash.
  CommandLine line = parse({"--rsp",   "1350",    "--mat-et=.01", "--wrem",  "80",
                            "--bmf",   "1.25",    "--pmul",       "4",       "--gell-mul",
                            "0.8",     "--gmin",  "-1",           "--limit", "n",
                            "--class", "2l",      "--lvl",        "MY.LVL",  "--dft=../X.DFT",
                            "--csv",   "out.csv", "RIFLE.DAT",    "--html",  "out.html"});
  ASSERT_TRUE(line.run) << line.message;
  const Options& o = line.options;
  EXPECT_EQ(o.input.catalog, "RIFLE.DAT");
  EXPECT_EQ(o.input.lvl, "MY.LVL");
  EXPECT_EQ(o.input.dft, "../X.DFT");
  EXPECT_EQ(o.csv, "out.csv");
  EXPECT_EQ(o.html, "out.html");
  // The numbers are optionals, and an empty optional equals no float, so these lines also prove
  // that the setting was stored. The comparison is exact: ".01" must give the very float that
  // 0.01f is.
  EXPECT_EQ(o.input.rsp, 1350.0f);
  EXPECT_EQ(o.input.mat_et, 0.01f);
  EXPECT_EQ(o.input.wrem, 80.0f);
  EXPECT_EQ(o.input.bmf, 1.25f);
  EXPECT_EQ(o.input.pmul, 4.0f);
  EXPECT_EQ(o.input.gell_mul, 0.8f);
  EXPECT_EQ(o.input.gmin, -1.0f);
  // The letter keeps the case it was typed in.
  EXPECT_EQ(o.input.limit, "n");
  // A class is stored as a number and its letter may be lower case: "2l" gives 8, one below the 9
  // of a plain "2".
  EXPECT_EQ(o.cls, 8);
}

TEST(CommandLine, DefaultsAndTheEndOfOptions) {
  // After "--" an argument is no longer read as an option, so "--odd.DAT" becomes the catalog
  // instead of an unknown option.
  CommandLine line = parse({"--html", "p.html", "--", "--odd.DAT"});
  ASSERT_TRUE(line.run) << line.message;
  const Options& o = line.options;
  EXPECT_EQ(o.input.catalog, "--odd.DAT");
  EXPECT_EQ(o.input.lvl, "DEFAULT.LVL");
  EXPECT_EQ(o.input.dft, "DEFAULT.DFT");
  EXPECT_EQ(o.cls, 9);  // "2"
  EXPECT_TRUE(o.csv.empty());
  // An optional is true when it holds a value, even 0, so this fails if a default fills in a
  // number where nothing was given.
  EXPECT_FALSE(o.input.rsp || o.input.gell_mul || o.input.limit);
}

TEST(CommandLine, LoadFiltersAndThePageLoads) {
  // The spans cover a closed one (".3:.31") and one without an upper end ("150:"); ":180" below is
  // the opposite half.
  CommandLine line = parse({"--name", "Win", "--diameter", ".3:.31", "--weight=150:", "--max-loads",
                            "12", "--sort", "tlr", "--csv", "-", "--html", "p.html", "R.DAT"});
  ASSERT_TRUE(line.run) << line.message;
  const Options& o = line.options;
  EXPECT_EQ(o.filters.name, "Win");
  EXPECT_EQ(o.filters.diameter.low, 0.3f);
  EXPECT_EQ(o.filters.diameter.high, 0.31f);
  EXPECT_EQ(o.filters.weight.low, 150.0f);
  // The end left out stays empty. A 0 here would be an upper limit instead of none.
  EXPECT_FALSE(o.filters.weight.high);
  EXPECT_EQ(o.max_loads, 12u);
  EXPECT_EQ(o.sort, "tlr");
  EXPECT_EQ(o.csv, "-");
  const Options defaults = parse({"--html", "p.html", "R.DAT"}).options;
  EXPECT_EQ(defaults.max_loads, kDefaultMaxLoads);
  EXPECT_FALSE(defaults.filters.any());
  EXPECT_EQ(parse({"--weight", ":180", "--csv", "a", "R.DAT"}).options.filters.weight.high, 180.0f);
  EXPECT_EQ(parse({"--range", "300", "--html", "p.html", "R.DAT"}).options.range, 300.0f);
  EXPECT_FALSE(defaults.range);
}

// A quarry by name sets its class, the lowest whose help line names it.
TEST(CommandLine, GameNamesTheQuarry) {
  // cls is the class number expected, name the full name that must end up in the options, whatever
  // was typed.
  struct Case {
    std::string_view game;
    int cls;
    std::string name;
  };
  // Case does not matter, a hyphen stands for the blank in "jack rabbit", and a beginning is
  // enough when only one name has it: "ele" leaves elephant, while "e" alone is refused in the bad
  // arguments below.
  for (const Case& c :
       {Case{"elk", 11, "elk"}, Case{"Moose", 11, "moose"}, Case{"jack-rabbit", 3, "jack rabbit"},
        Case{"ele", 13, "elephant"}, Case{"DEER", 9, "deer"}}) {
    CommandLine line = parse({"--game", c.game, "--html", "p.html", "R.DAT"});
    ASSERT_TRUE(line.run) << line.message;
    EXPECT_EQ(line.options.cls, c.cls) << c.game;
    EXPECT_EQ(line.options.game, c.name);
  }
}

TEST(CommandLine, HelpAndVersionAnswerWhateverElseStands) {
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--help"}, {"RIFLE.DAT", "--help"}, {"--no-such", "--help"}}) {
    CommandLine line = parse(args);
    // run is false here as it is for an error, so only the status, 0 against 2, tells an answered
    // question from a bad command line.
    EXPECT_FALSE(line.run);
    EXPECT_EQ(line.status, 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means the message
    // begins with this line.
    EXPECT_EQ(line.message.rfind("Usage: ggreport [options] CATALOG.DAT\n", 0), 0u);
  }
  CommandLine line = parse({"--version"});
  EXPECT_EQ(line.status, 0);
  EXPECT_EQ(line.message, "ggreport (stopcalc) 1.0.0\n");
  // After "--" they are file names.
  EXPECT_TRUE(parse({"--csv", "a.csv", "--", "--help"}).run);
}

TEST(CommandLine, HelpLinesFitTheConsole) {
  const std::string help = usage_text();
  std::size_t start = 0;
  // The length leaves out the newline, so a line of 79 characters passes and one of 80 fails. The
  // next search starts one past the newline just found.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
}

// Every setting of Options in words, to see what an option changed.
std::string fields(const Options& o) {
  std::ostringstream text;
  // An unset number becomes "-", which no number prints as, so unset and 0 stay different.
  // std::to_string writes six decimals: .01 becomes "0.010000".
  auto number = [&text](const std::optional<float>& v) {
    text << (v ? std::to_string(*v) : "-") << ' ';
  };
  const ReportInput& in = o.input;
  text << in.catalog << ' ' << in.lvl << ' ' << in.dft << ' ';
  // Pointers let the list refer to the fields in place; a list of the optionals themselves would
  // copy them.
  for (const std::optional<float>* v :
       {&in.rsp, &in.mat_et, &in.wrem, &in.bmf, &in.pmul, &in.gell_mul, &in.gmin}) {
    number(*v);
  }
  text << in.limit.value_or("-") << ' ' << o.cls << ' ' << o.csv << ' ' << o.html << ' '
       << o.filters.name << ' ';
  for (const Interval* span : {&o.filters.diameter, &o.filters.weight}) {
    number(span->low);
    number(span->high);
  }
  text << o.max_loads << ' ' << o.sort << ' ';
  number(o.range);
  // The class number alone would not show every choice: "deer" gives 9, which is also the default,
  // so only the game's name tells the two apart. A setting added to Options belongs in this text
  // too, or the row test reports its option as not applied.
  text << o.force << ' ' << o.class_given << ' ' << o.game << ' ' << o.game_weight.value_or("-");
  return text.str();
}

// A value each option takes; an option added without one here fails the test below.
const std::map<std::string_view, std::string_view> kSampleValues = {
    {"--csv", "a.csv"},   {"--html", "a.html"},
    {"--lvl", "MY.LVL"},  {"--dft", "MY.DFT"},
    {"--force", ""},      {"--rsp", "1350"},
    {"--mat-et", ".01"},  {"--wrem", "80"},
    {"--bmf", "1.25"},    {"--pmul", "4"},
    {"--gell-mul", ".8"}, {"--gmin", "5"},
    {"--limit", "N"},     {"--class", "3"},
    {"--name", "Win"},    {"--diameter", ".3:"},
    {"--weight", ":180"}, {"--max-loads", "12"},
    {"--sort", "TLR"},    {"--range", "300"},
    {"--game", "elk"},    {"--game-weight", "300kg"},
};

TEST(CommandLine, EveryOptionRowIsInTheHelpAndIsApplied) {
  const std::string help = usage_text();
  // With an empty table the loop below would check nothing and pass.
  ASSERT_FALSE(option_rows().empty());
  for (const common::OptionRow<Options>& row : option_rows()) {
    ASSERT_FALSE(row.name.empty());
    const std::string left =
        "\n  " + std::string(row.name) + (row.value.empty() ? "" : " " + std::string(row.value));
    // The blank after the name and value keeps a short word from matching the beginning of a
    // longer one.
    EXPECT_NE(help.find(left + " "), std::string::npos) << row.name << " is not in the help";
    // The newlines on both sides require the section's heading to stand alone on its line.
    EXPECT_NE(help.find("\n" + std::string(row.section) + "\n"), std::string::npos) << row.name;
    ASSERT_NE(row.apply, nullptr) << row.name;
    auto sample = kSampleValues.find(row.name);
    // Must stop the test here, because sample is dereferenced below and the end iterator points at
    // nothing.
    ASSERT_NE(sample, kSampleValues.end()) << row.name << " has no sample value in this test";
    // Read from a command line like any other, it changes the settings.
    std::vector<std::string_view> args{row.name};
    // An option without a value, such as --force, goes in by its name alone; its entry in the map
    // is empty.
    if (!row.value.empty()) args.push_back(sample->second);
    args.insert(args.end(), {"--", "R.DAT"});
    // The rows other than --csv get the same --csv as the plain line below, so the option under
    // test is the only difference. The --csv row is left out because giving it twice is an error;
    // its sample "a.csv" differs from "other.csv" instead.
    if (row.name != "--csv") args.insert(args.begin(), {"--csv", "other.csv"});
    CommandLine line = parse(args);
    ASSERT_TRUE(line.run) << row.name << ": " << line.message;
    const std::vector<std::string_view> plain{"--csv", "other.csv", "R.DAT"};
    // Works only if the sample differs from the default. With "2" as the sample for --class, the
    // class number would be the default 9 again.
    EXPECT_NE(fields(line.options), fields(parse(plain).options)) << row.name << " is not applied";
  }
  // The loop has found a sample for each row, so a larger map means a sample whose option is gone.
  EXPECT_EQ(kSampleValues.size(), option_rows().size());
}

// Neither --csv nor --html: the summary goes to standard output as text.
TEST(CommandLine, NoFileNamedIsTheSummaryOnStandardOutput) {
  const std::vector<std::string_view> args{"--game", "elk", "A.DAT"};
  CommandLine line = parse_command_line(args);
  ASSERT_TRUE(line.run) << line.message;
  EXPECT_EQ(line.options.csv, "");
  EXPECT_EQ(line.options.html, "");
  // max_loads holds its default when the option is absent, so this flag is what tells a typed
  // limit from the default.
  EXPECT_FALSE(line.options.max_loads_given);
  const std::vector<std::string_view> limited{"--max-loads", "5", "A.DAT"};
  EXPECT_TRUE(parse_command_line(limited).options.max_loads_given);
}

// --game-weight in lb or kg, as spload writes the units; a text that is no weight is none.
TEST(CommandLine, GameWeightIsReadInPoundsOrKilograms) {
  // A number without a unit is in pounds; the blank before the unit and the unit's case are free.
  // A sign and an exponent are read too, so "-3" comes back as -3 and is not refused at this
  // point.
  const std::pair<const char*, float> cases[] = {{"650", 650},  {"650lb", 650}, {"650 LB", 650},
                                                 {"0.5", 0.5f}, {"-3", -3},     {"1e3", 1000}};
  for (const auto& [text, lb] : cases) {
    // ASSERT, because the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(game_weight_lb(text).has_value()) << text;
    EXPECT_EQ(*game_weight_lb(text), lb) << text;
  }
  // 300 kg / 0.45359237 kg per lb = 661.387 lb, compared with a tolerance because the result is
  // rounded.
  EXPECT_NEAR(*game_weight_lb("300kg"), 661.387, 0.001);
  EXPECT_NEAR(*game_weight_lb("300 Kg"), 661.387, 0.001);
  // The whole text must fit: a unit without a number, a unit in front and a single letter too many
  // ("650lbs") each give an empty optional.
  for (const char* bad : {"heavy", "650 st", "lb", "", "kg650", "650lbs"}) {
    EXPECT_FALSE(game_weight_lb(bad).has_value()) << bad;
  }
}

TEST(CommandLine, BadArgumentsGiveOneLineAndStatusTwo) {
  // message is only the middle of the expected line; the loop at the end adds the program's name
  // and the usage.
  struct Case {
    std::vector<std::string_view> args;
    std::string message;
  };
  // Some neighbours differ on purpose. "1e99" is a number but exceeds the largest float, about
  // 3.4e38, so its message is not that of "fast". "1e2" equals 100, yet --max-loads wants plain
  // digits. "--csv=" has an empty value, while a final "--html" has none, and the wording differs
  // by a colon. "r" lists rat, rabbit and racoon but not jack rabbit, since only the start of a
  // name is matched.
  const Case cases[] = {
      {{}, "no catalog given"},
      {{"--csv", "a.csv"}, "no catalog given"},
      {{"--csv", "a.csv", "A.DAT", "B.DAT"}, "one catalog only, not 'A.DAT' and 'B.DAT'"},
      {{"--csv", "a.csv", "--colour", "A.DAT"}, "unknown option '--colour'"},
      {{"--csv", "a.csv", "-x", "A.DAT"}, "unknown option '-x'"},
      {{"--csv=a.csv", "--rsp", "fast", "A.DAT"}, "--rsp: 'fast' is not a number"},
      {{"--csv=a.csv", "--rsp=12abc", "A.DAT"}, "--rsp: '12abc' is not a number"},
      {{"--csv=a.csv", "--wrem", "", "A.DAT"}, "--wrem: '' is not a number"},
      {{"--csv=a.csv", "--bmf", "1e99", "A.DAT"}, "--bmf: '1e99' is beyond single precision"},
      {{"--csv=a.csv", "--gell-mul", "0", "A.DAT"},
       "--gell-mul: the gel multiplier must be above 0"},
      {{"--csv=a.csv", "--limit", "yes", "A.DAT"}, "--limit: 'yes' is not Y or N"},
      {{"--csv=a.csv", "--class", "2X", "A.DAT"}, "--class: '2X' is not a class (P, 1A ... 4H)"},
      {{"--csv=a.csv", "--class", "5", "A.DAT"}, "--class: '5' is not a class (P, 1A ... 4H)"},
      {{"--csv=", "A.DAT"}, "--csv: needs a value"},
      {{"A.DAT", "--html"}, "--html needs a value"},
      {{"--csv", "x", "--html", "x", "A.DAT"}, "--csv and --html name the same file"},
      {{"--csv", "-", "--html=-", "A.DAT"}, "--csv and --html name the same file"},
      // A second value would silently win over the first.
      {{"--csv", "a.csv", "--csv", "b.csv", "A.DAT"}, "--csv is given twice"},
      {{"--html=a", "--html", "a", "A.DAT"}, "--html is given twice"},
      {{"--csv=a", "--rsp", "1", "--rsp=2", "A.DAT"}, "--rsp is given twice"},
      {{"--csv=a", "--name", "x", "--name", "y", "A.DAT"}, "--name is given twice"},
      {{"--csv=a", "--diameter", ".3", "A.DAT"}, "--diameter: '.3' is not MIN:MAX"},
      {{"--csv=a", "--diameter", ".3:.4:.5", "A.DAT"}, "--diameter: '.3:.4:.5' is not MIN:MAX"},
      {{"--csv=a", "--diameter", ":", "A.DAT"}, "--diameter: ':' gives neither end"},
      {{"--csv=a", "--weight", "x:200", "A.DAT"}, "--weight: 'x' is not a number"},
      {{"--csv=a", "--weight", "200:150", "A.DAT"},
       "--weight: '200:150' ends below where it starts"},
      {{"--csv=a", "--max-loads", "0", "A.DAT"},
       "--max-loads: '0' is not a whole number from 1 to 100"},
      {{"--csv=a", "--max-loads", "101", "A.DAT"},
       "--max-loads: '101' is not a whole number from 1 to 100"},
      {{"--csv=a", "--max-loads", "1e2", "A.DAT"},
       "--max-loads: '1e2' is not a whole number from 1 to 100"},
      {{"--csv=a", "--name=", "A.DAT"}, "--name: needs a value"},
      {{"--csv=a", "--force=yes", "A.DAT"}, "--force: takes no value"},
      {{"--csv=a", "--range", "3x0", "A.DAT"}, "--range: '3x0' is not a whole number of yards"},
      {{"--csv=a", "--range", "-100", "A.DAT"}, "--range: '-100' is not a whole number of yards"},
      {{"--csv=a", "--range", "300.5", "A.DAT"}, "--range: '300.5' is not a whole number of yards"},
      {{"--csv=a", "--game", "e", "A.DAT"}, "--game: 'e' may be elk or elephant"},
      {{"--csv=a", "--game", "r", "A.DAT"}, "--game: 'r' may be rat, rabbit or racoon"},
      {{"--csv=a", "--game", "gnu", "A.DAT"},
       "--game: 'gnu' is not a quarry of the game guide: rat, squirrel, rabbit, jack rabbit, "
       "fox, racoon, coyote, wolf, antelope, deer, bear, elk, moose, lion or elephant"},
      {{"--csv=a", "--game", "elk", "--class", "3", "A.DAT"},
       "--game, --class and --game-weight each name the quarry: give one"},
      {{"--csv=a", "--class", "2", "--game=deer", "A.DAT"},
       "--game, --class and --game-weight each name the quarry: give one"},
      {{"--csv=a", "--game-weight", "900", "--game=deer", "A.DAT"},
       "--game, --class and --game-weight each name the quarry: give one"},
      {{"--csv=a", "--class", "3", "--game-weight=900lb", "A.DAT"},
       "--game, --class and --game-weight each name the quarry: give one"},
      {{"--html=a", "--range", "300", "--sort", "TLR", "A.DAT"},
       "--range and --sort both rank the page's loads: give one of them"},
  };
  for (const Case& c : cases) {
    CommandLine line = parse(c.args);
    EXPECT_FALSE(line.run) << c.message;
    EXPECT_EQ(line.status, 2);
    // Compares the whole message, so a second complaint, a missing newline or any extra text fails
    // the case.
    EXPECT_EQ(line.message, "ggreport: " + c.message + "; usage: ggreport [options] CATALOG.DAT\n");
  }
}

}  // namespace
}  // namespace ggreport
