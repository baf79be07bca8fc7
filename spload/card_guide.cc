#include "spload/card_guide.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <memory>

#include "common/error.h"
#include "common/program_info.h"
#include "files/text_file.h"
#include "gameguide/classes.h"
#include "gameguide/figure_meaning.h"
#include "gameguide/guide_reader.h"
#include "gameguide/quarry.h"
#include "gameguide/rate.h"
#include "spload/check.h"
#include "spload/data_file.h"

namespace spload {

namespace {

// Follows symbolic links, so a link to a regular file counts, while a folder or a dangling link
// does not.
bool regular_file(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Something of this name in the working folder, whatever it is: a folder or a FIFO named
// DEFAULT.DFT is reported when read, not passed over for the installed file.
bool present_here(const std::string& name) {
  // lstat does not follow links, so even a dangling link counts as present and is not replaced by
  // the installed file.
  struct stat info;
  return lstat(name.c_str(), &info) == 0;
}

// A file of the game guide not named by its option.
struct Default {
  std::string name;         // DEFAULT.DFT
  std::string_view option;  // --dft
  std::string found;        // the name it is read by; empty when neither place has it
};

// The file of this folder, else the installed one.
void look_for(Default& file) {
  // The working folder wins. When neither place has the file, found stays empty, which is how
  // guide_files recognises a missing default.
  if (present_here(file.name)) {
    file.found = file.name;
    return;
  }
  const std::string installed = std::string(common::installed_data_dir()) + "/" + file.name;
  if (regular_file(installed)) file.found = installed;
}

std::string working_folder() {
  std::error_code error;
  // The overload with an error code does not throw when the folder cannot be told; this text is
  // part of another error message, which should still come out.
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string(".") : here.string();
}

// "DEFAULT.DFT and DEFAULT.LVL: in neither this folder (/home/me) nor the installed data
// folder (/usr/local/share/stopcalc/data); give them with --dft FILE and --lvl FILE ..."
[[noreturn]] void missing_defaults(const std::vector<const Default*>& missing) {
  // With the limit file alone missing, the names are "DEFAULT.LVL", the options "--lvl FILE" and
  // the pronoun "it".
  std::string names, options;
  for (const Default* file : missing) {
    names += (names.empty() ? "" : " and ") + file->name;
    options += (options.empty() ? "" : " and ") + std::string(file->option) + " FILE";
  }
  const std::string them = missing.size() == 1 ? "it" : "them";
  throw DataFileError(names + ": in neither this folder (" + working_folder() +
                      ") nor the installed data folder (" +
                      std::string(common::installed_data_dir()) + "); give " + them + " with " +
                      options + ", or copy " + them +
                      " here from the installed folder or from data/ of the source");
}

std::string upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string listed(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

// What a card rates with: the game guide's tables and settings, and the load.
struct GuideState {
  GuideState(const gameguide::GameGuide& guide, const gameguide::Settings& settings, float d,
             float w)
      : rater(guide, settings), diameter(d), weight(w) {}

  gameguide::Rater rater;
  float diameter = 0;
  float weight = 0;
  // The last velocity rated and its figures: a card asks for the classes and then the
  // values at each range.
  std::optional<float> rated_at;
  const std::vector<gameguide::RatedFigure>* rated = nullptr;
};

}  // namespace

GuideFiles guide_files(const Arguments& args) {
  GuideFiles files;
  const std::optional<std::string_view> dft = args.value("--dft");
  const std::optional<std::string_view> lvl = args.value("--lvl");
  Default settings{"DEFAULT.DFT", "--dft", {}};
  Default limits{"DEFAULT.LVL", "--lvl", {}};
  std::vector<const Default*> missing;
  // The pairs hold pointers, so the loop fills in settings and limits themselves. Settings come
  // first, which also sets the order of the names in the message.
  for (auto [file, given] : {std::pair{&settings, dft}, std::pair{&limits, lvl}}) {
    if (given) {
      // A name given by option is taken as it stands; whether it can be read shows when load_guide
      // reads it.
      file->found = *given;
      continue;
    }
    look_for(*file);
    // Missing defaults are gathered rather than reported at once, so that one message names both.
    if (file->found.empty()) missing.push_back(file);
  }
  if (!missing.empty()) missing_defaults(missing);
  files.dft = settings.found;
  files.lvl = limits.found;
  return files;
}

std::optional<int> read_quarry(const Arguments& args) {
  const std::optional<std::string_view> game = args.value("--game");
  const std::optional<std::string_view> code = args.value("--class");
  const bool weight = args.has("--game-weight");
  if ((game ? 1 : 0) + (code ? 1 : 0) + (weight ? 1 : 0) > 1) {
    throw UsageError("--game, --class and --game-weight each name the quarry: give one");
  }
  if (weight) return std::nullopt;
  if (code) {
    if (std::optional<int> cls = gameguide::parse_class_code(*code)) return *cls;
    throw UsageError("--class",
                     quoted(*code) + " is not a class code (" + gameguide::class_code_list() + ")");
  }
  if (!game) throw UsageError::missing("--game", "the quarry, or --class or --game-weight");
  const gameguide::GameMatch match = gameguide::resolve_game(*game);
  if (match.quarry) return match.quarry->cls;
  throw UsageError("--game", quoted(*game) + " " + gameguide::unmatched_text(match));
}

LoadedGuide load_guide(const GuideFiles& files, float diameter_in, float weight_gr,
                       std::ostream& err) {
  gameguide::Working w;  // the settings at their start values
  try {
    // Each file is read once: its check's pass reads it into the guide.
    gameguide::read_guide_items(
        files,
        [&](const std::string& name, FileKind kind, const gameguide::ReadGuideItems& read) {
          read_checked_items(name, kind, err, read);
        },
        std::nullopt, w.settings, w.guide);
  } catch (const gameguide::GuideFileError& error) {
    throw DataFileError(error.what());
  }
  auto state = std::make_shared<GuideState>(w.guide, w.settings, diameter_in, weight_gr);
  LoadedGuide loaded;
  std::vector<std::size_t> rated;  // the places of the rated figures in the rater's list
  const std::vector<gameguide::Figure>& all = state->rater.figures();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!all[i].rated()) continue;
    loaded.card.figures.push_back(all[i].key);
    rated.push_back(i);
  }
  // Spelt out only when a page asks: a text card never shows them.
  loaded.card.meaning_of = [s = state, rated = std::move(rated)](std::size_t f) {
    return gameguide::figure_meaning(s->rater.figures()[rated.at(f)]);
  };
  // The rated figures of the load at a velocity, each given to `take`.
  auto each_rated = [s = std::move(state)](float velocity, const auto& take) {
    if (s->rated_at != velocity) {
      s->rated_at.reset();
      try {
        s->rated = &s->rater.rate({s->diameter, s->weight, velocity});
      } catch (const common::ProgramError& error) {
        throw DataFileError("the figures of the load cannot be worked out at " +
                            std::to_string(static_cast<long>(velocity)) + " ft/s (error " +
                            std::to_string(error.number()) + ")");
      }
      s->rated_at = velocity;
    }
    for (const gameguide::RatedFigure& f : *s->rated) {
      if (f.rated) take(f);
    }
  };
  loaded.card.rate = [each_rated](float velocity, std::vector<int>& classes) {
    classes.clear();
    each_rated(velocity, [&](const gameguide::RatedFigure& f) { classes.push_back(f.cls); });
  };
  loaded.card.values = [each_rated](float velocity, std::vector<float>& values) {
    values.clear();
    each_rated(velocity, [&](const gameguide::RatedFigure& f) { values.push_back(f.value); });
  };
  loaded.card.quarry_of = [](int cls) { return gameguide::quarry_names(cls); };
  loaded.guide = w.guide;
  loaded.card.band_of = [bands = w.guide](int cls) {
    return gameguide::class_weight_band(bands, cls);
  };
  loaded.card.code_of = [](int cls) { return gameguide::class_code(cls); };
  return loaded;
}

int LoadedGuide::class_of_weight(const Arguments& args, UnitSystem units) const {
  std::optional<double> lb;
  bool weight = true;  // a weight, in a unit of one
  try {
    lb = quantity_option(args, "--game-weight", kGameWeight);
  } catch (const UsageError&) {
    weight = false;
  }
  const std::optional<int> cls =
      lb && *lb > 0 ? gameguide::class_of_weight(guide, static_cast<float>(*lb)) : std::nullopt;
  if (cls) return *cls;
  std::string bands;
  for (int c = 0; c < gameguide::kClassCount; ++c) {
    const gameguide::WeightBand band = gameguide::class_weight_band(guide, c);
    bands += (c ? ", " : "") + gameguide::class_code(c) + " " +
             weight_words(band.lower, units, false) + "-" + weight_words(band.upper, units);
  }
  throw UsageError("--game-weight",
                   quoted(*args.value("--game-weight")) +
                       (weight ? " is in no class's band" : " is not a weight (650lb, 300kg)") +
                       " (lower <= W < upper): " + bands);
}

std::size_t LoadedGuide::figure_place(std::string_view name) const {
  const std::string wanted = upper(name);
  const std::vector<std::string>& figures = card.figures;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (upper(figures[i]) == wanted) return i;
  }
  std::vector<std::string_view> names(figures.begin(), figures.end());
  throw UsageError("--figure", quoted(name) + " is no rated figure; they are " + listed(names));
}

}  // namespace spload
