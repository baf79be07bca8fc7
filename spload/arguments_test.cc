/*
 * Checks how a list of command line words is split into options, flags and operands, and what a
 * UsageError carries when the words are refused. The cases build an Arguments through parse() over
 * one small table of options. Refusals go through raised(), which turns the exception into a plain
 * Raised that can be compared whole, or through usage_message(), which keeps its text alone. With
 * both helpers an empty message stands for input that was accepted.
 */
#include "spload/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spload {
namespace {

// An empty second field marks a flag, so --csv=yes is refused; the row with an empty name carries
// on the help of --to and is no option.
constexpr OptionSpec kOptions[] = {
    {"--mv", "V", "velocity"},   {"--bc", "BC", "coefficient"},   {"--weight", "W", "weight"},
    {"--to", "R", "last range"}, {"", "", "a help line of --to"}, {"--csv", "", "flag"},
};
constexpr std::span<const OptionSpec> kAll[] = {kOptions};

Arguments parse(const std::vector<std::string_view>& args) { return Arguments(args, kAll); }

// The UsageError that `f` raises: its message, option and detail; "" when it raises none.
struct Raised {
  std::string message, option, detail;
  bool operator==(const Raised&) const = default;
};

template <typename F>
Raised raised(F f) {
  // Any other exception type passes through and fails the test.
  try {
    f();
  } catch (const UsageError& e) {
    return {e.what(), e.option(), e.detail()};
  }
  return {};
}

template <typename F>
std::string usage_message(F f) {
  return raised(f).message;
}

TEST(Arguments, SplitsOptionsFlagsAndOperands) {
  // "--bc=.5" is split at the equals sign, and "--" ends the options, so the "--to" after it is an
  // operand and has("--to") stays false.
  Arguments a = parse({"--mv", "2700", "FILE", "--bc=.5", "--csv", "--", "--to"});
  EXPECT_EQ(a.value("--mv"), "2700");
  EXPECT_EQ(a.value("--bc"), ".5");
  EXPECT_TRUE(a.has("--csv"));
  EXPECT_FALSE(a.has("--to"));
  EXPECT_EQ(a.operands(), (std::vector<std::string_view>{"FILE", "--to"}));
  EXPECT_EQ(a.value("--weight"), std::nullopt);
  EXPECT_EQ(parse({"-"}).operands(), (std::vector<std::string_view>{"-"}));
  // An empty value counts as given: "" here, against nullopt for the absent --weight above.
  EXPECT_EQ(parse({"--mv="}).value("--mv"), "");
}

TEST(Arguments, NamesTheBadOption) {
  EXPECT_EQ(usage_message([] { parse({"--speed", "3"}); }), "unknown option '--speed'");
  EXPECT_EQ(usage_message([] { parse({"--mv"}); }), "--mv: needs a value");
  EXPECT_EQ(usage_message([] { parse({"--csv=yes"}); }), "--csv: takes no value");
  // The two spellings, "--mv 1" and "--mv=2", count as the same option.
  EXPECT_EQ(usage_message([] { parse({"--mv", "1", "--mv=2"}); }), "--mv: given twice");
  EXPECT_EQ(usage_message([] { parse({"--", "--mv"}); }), "");
}

TEST(Arguments, OneOperandOrNone) {
  EXPECT_EQ(parse({"A.DAT", "--mv", "1"}).one_operand("the catalog"), "A.DAT");
  EXPECT_EQ(usage_message([] { parse({}).one_operand("the catalog (CATALOG.DAT)"); }),
            "the catalog (CATALOG.DAT) must be given");
  // The message names the second operand, the first one too many.
  EXPECT_EQ(usage_message([] {
              parse({"A.DAT", "B.DAT"}).one_operand("the catalog");
            }),
            "unexpected argument 'B.DAT'");
  EXPECT_EQ(usage_message([] { parse({"--csv"}).no_operands(); }), "");
  EXPECT_EQ(usage_message([] { parse({"extra"}).no_operands(); }), "unexpected argument 'extra'");
}

// The option at fault travels as a field, so that nobody reads it back out of the text.
TEST(UsageError, CarriesTheOptionApartFromTheMessage) {
  // The detail is the message without its "option: " prefix where there is one, else the whole
  // message. An unknown option leaves the option field empty, and the first detail holds a colon
  // of its own.
  const Raised cases[][2] = {
      {raised([] { throw UsageError("--bc", "must be above 0: here"); }),
       {"--bc: must be above 0: here", "--bc", "must be above 0: here"}},
      {raised([] { throw UsageError::missing("--mv", "muzzle velocity"); }),
       {"--mv (muzzle velocity) must be given", "--mv", "--mv (muzzle velocity) must be given"}},
      {raised([] { throw UsageError("no file to check"); }),
       {"no file to check", "", "no file to check"}},
      {raised([] { parse({"--weight"}); }),
       {"--weight: needs a value", "--weight", "needs a value"}},
      {raised([] { parse({"--nope"}); }),
       {"unknown option '--nope'", "", "unknown option '--nope'"}},
  };
  for (const auto& [got, expected] : cases) {
    EXPECT_EQ(got, expected) << got.message;
  }
}

}  // namespace
}  // namespace spload
