#ifndef SPLOAD_CARD_GUIDE_H_
#define SPLOAD_CARD_GUIDE_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gameguide/guide_reader.h"
#include "spload/card.h"
#include "spload/load_options.h"

namespace spload {

/// The files of the game guide a card rates by.
using GuideFiles = gameguide::GuideFiles;

/// --lvl and --dft when given; else DEFAULT.LVL and DEFAULT.DFT of the working folder when
/// there, else the installed ones. A default in neither place raises DataFileError saying
/// where it was looked for and how to give it.
GuideFiles guide_files(const Arguments& args);

/// The quarry's class from --game NAME or --class CODE; nothing with --game-weight W,
/// whose class needs the game guide (LoadedGuide::class_of_weight). One of the three is
/// needed; two of them, an unknown or ambiguous name or an unknown code raise UsageError
/// (listing what fits).
std::optional<int> read_quarry(const Arguments& args);

/// A game guide read from its files, ready to rate loads.
struct LoadedGuide {
  CardGuide card;              // with the rated figures' names and values
  gameguide::GameGuide guide;  // its class weights

  /// The class whose band holds the weight of --game-weight (lb or kg, a plain number in
  /// the system's unit): lower <= W < upper. A weight no band holds raises UsageError
  /// listing the bands.
  int class_of_weight(const Arguments& args, UnitSystem units) const;

  /// The place among the rated figures of one named as ggreport's CSV heads it (any case);
  /// UsageError listing the names when none is.
  std::size_t figure_place(std::string_view name) const;
};

/// Reads the settings and limit files (gameguide::read_guide, each checked first as spload
/// check does); one that cannot be read or used raises DataFileError naming it. The load's
/// diameter and weight (as a catalog stores them) are rated with it; `card` owns what it
/// rates with.
LoadedGuide load_guide(const GuideFiles& files, float diameter_in, float weight_gr,
                       std::ostream& err);

}  // namespace spload

#endif  // SPLOAD_CARD_GUIDE_H_
