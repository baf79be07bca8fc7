#include "gameguide/figure_meaning.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameguide/guide_fixture.h"

namespace gameguide {
namespace {

// Every figure is spelt out, in words of its own: no two alike, none only its screen label.
TEST(FigureMeaning, EveryFigureIsSpeltOutInWordsOfItsOwn) {
  const Working w = testing::reference_working();
  std::set<std::string> seen;
  for (const Figure& figure : figure_list(w.guide)) {
    const std::string words = figure_meaning(figure);
    EXPECT_NE(words, figure.label) << figure.key;
    EXPECT_GT(words.size(), figure.key.size() + 10) << figure.key;
    EXPECT_TRUE(seen.insert(words).second) << figure.key << ": " << words;
  }
  EXPECT_EQ(seen.size(), 62u);
  const std::vector<Figure> list = figure_list(w.guide);
  EXPECT_EQ(figure_meaning(list.front()),
            "Taylor knock-out value: bullet weight in lb x velocity x diameter");
}

}  // namespace
}  // namespace gameguide
