#ifndef SPLOAD_CARD_FIXTURE_H_
#define SPLOAD_CARD_FIXTURE_H_

#include <string>
#include <string_view>
#include <vector>

#include "spload/card.h"
#include "spload/card_command.h"

namespace spload::testing {

/// A card asked for by the words of spload card's command line (the load, air, shot and
/// ranges; zeroed at 200 yd with 10 mph from the left unless they say), against class
/// `quarry`, rated by DEFAULT.LVL.
inline CardRequest card_request(std::vector<std::string> words, int quarry) {
  for (const char* option : {"--zero", "--wind"}) {
    if (std::find(words.begin(), words.end(), option) == words.end() &&
        std::find(words.begin(), words.end(), "--sight-in") == words.end()) {
      words.insert(words.end(), {option, option == std::string("--zero") ? "200" : "10"});
    }
  }
  const std::vector<std::string_view> views(words.begin(), words.end());
  const Arguments args(views, card_command().options);
  CardRequest r(read_setup(args, {}, true));
  r.quarry = quarry;
  r.guide_name = "DEFAULT.LVL";
  return r;
}

}  // namespace spload::testing

#endif  // SPLOAD_CARD_FIXTURE_H_
