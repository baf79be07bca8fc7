/*
 * Turns the text of --series and --exclude into the series to use and the speeds of their shots.
 * read_shot_list parses the exclusions, and choose then picks the series, attaches each exclusion
 * to those it names, checks it against their shots and collects the remaining speeds. choose_one
 * runs choose and insists on a single result. The results point into the vector of files passed
 * in, so that vector must outlive them and stay unchanged.
 */
#include "chrono/shot_choice.h"

#include <algorithm>

namespace chrono {

namespace {

// A series name as the files give it: "0007" and "7" are one series.
std::string canonical(std::string_view name) {
  // Going through an int drops leading zeros; a name that is not a whole number is compared as
  // trimmed text.
  std::optional<int> number = read_whole(name);
  return number ? std::to_string(*number) : std::string(trimmed(name));
}

std::string join(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    text += (i ? ", " : "") + std::to_string(numbers[i]);
  }
  return text;
}

struct Wanted {
  std::optional<std::string> file;  // a file name, when given as FILE:N
  std::string series;
};

// "FILE:4" names a file only when FILE is one of those read (a name may hold ':').
Wanted wanted(const std::vector<ExportFile>& files, const std::string& text) {
  // The last colon splits, so "a:b.csv:4" gives the file "a:b.csv" and series 4. When no file has
  // that name, the whole text, colon included, is taken as a series name.
  std::size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    std::string file = text.substr(0, colon);
    for (const ExportFile& read : files) {
      if (read.name == file) return {file, canonical(text.substr(colon + 1))};
    }
  }
  return {std::nullopt, canonical(text)};
}

}  // namespace

// "5/3,7" gives shot 3 of series "5", then shot 7 without a series. One bad item rejects the whole
// list.
std::vector<ExcludedShot> read_shot_list(std::string_view text) {
  std::vector<ExcludedShot> shots;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    // Without a further comma the length is npos, and substr takes the rest of the text.
    std::string_view item =
        text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    ExcludedShot shot;
    std::string_view number = item;
    // The last slash splits, so a series given as FILE:N may have slashes in its file name.
    if (std::size_t slash = item.rfind('/'); slash != std::string_view::npos) {
      shot.series = std::string(item.substr(0, slash));
      number = item.substr(slash + 1);
    }
    std::optional<int> whole =
        number.find('#') == std::string_view::npos ? read_whole(number) : std::nullopt;
    if (!whole || *whole < 1 || (shot.series && shot.series->empty())) {
      throw ChoiceError("--exclude: \"" + shown(item) + "\" is not a shot number (N or SERIES/N)");
    }
    shot.shot = *whole;
    shots.push_back(shot);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return shots;
}

std::string ChosenSeries::label() const { return shown(file->name) + " series " + series->name; }

std::string warning_text(const ExportFile& file, const Warning& warning) {
  return shown(file.name) + (warning.line ? ":" + std::to_string(warning.line) : "") +
         ": warning: " + warning.text;
}

std::string series_list(const std::vector<ExportFile>& files) {
  std::string text;
  for (const ExportFile& file : files) {
    if (!text.empty()) text += "; ";
    text += shown(file.name) + ": ";
    for (std::size_t i = 0; i < file.series.size(); ++i) {
      text += (i ? ", " : "") + file.series[i].name;
    }
  }
  return text;
}

namespace {

bool names(const std::vector<ExportFile>& files, const std::string& reference,
           const ChosenSeries& one) {
  // Resolved against all files read, not just those chosen; a reference without a file matches
  // that series in each file that has it.
  Wanted want = wanted(files, reference);
  return (!want.file || *want.file == one.file->name) && canonical(one.series->name) == want.series;
}

}  // namespace

std::vector<ChosenSeries> choose(const std::vector<ExportFile>& files, const ShotChoice& choice,
                                 std::vector<std::string>* warnings) {
  std::vector<ChosenSeries> chosen;
  std::optional<Wanted> want;
  if (choice.series) want = wanted(files, *choice.series);
  for (const ExportFile& file : files) {
    if (want && want->file && *want->file != file.name) continue;
    for (const Series& series : file.series) {
      if (want && canonical(series.name) != want->series) continue;
      chosen.push_back({&file, &series, {}, {}});
    }
  }
  if (chosen.empty()) {
    throw ChoiceError("--series " + shown(*choice.series) + ": no such series (" +
                      series_list(files) + ")");
  }
  for (const ExcludedShot& excluded : choice.exclude) {
    if (!excluded.series) {
      // A bare shot number is clear only when one series is chosen, since devices number shots
      // within a series.
      if (chosen.size() > 1) {
        throw ChoiceError(
            "--exclude needs --series, or SERIES/SHOT: " + std::to_string(chosen.size()) +
            " series are read (" + series_list(files) + ")");
      }
      chosen.front().excluded.push_back(excluded.shot);
      continue;
    }
    // One exclusion may apply to several chosen series: with series 5 taken from two files, "5/3"
    // leaves out shot 3 of both.
    bool found = false;
    for (ChosenSeries& one : chosen) {
      if (!names(files, *excluded.series, one)) continue;
      one.excluded.push_back(excluded.shot);
      found = true;
    }
    if (!found) {
      throw ChoiceError("--exclude " + shown(*excluded.series) + "/" +
                        std::to_string(excluded.shot) + ": no such series among those chosen (" +
                        series_list(files) + ")");
    }
  }
  // Runs after all exclusions are attached, because each must match exactly one shot row before
  // speeds are taken. The same exclusion given twice does no harm, as the list is only searched.
  for (ChosenSeries& one : chosen) {
    for (int number : one.excluded) {
      std::vector<int> lines;
      for (const Shot& shot : one.series->shots) {
        if (shot.number == number) lines.push_back(shot.line);
      }
      if (lines.empty()) {
        std::vector<int> numbers;
        for (const Shot& shot : one.series->shots) numbers.push_back(shot.number);
        throw ChoiceError("--exclude " + std::to_string(number) + ": " + one.label() +
                          " has no such shot (its shots: " + join(numbers) + ")");
      }
      if (lines.size() > 1) {
        throw ChoiceError("--exclude " + std::to_string(number) + ": " + one.label() + " has " +
                          std::to_string(lines.size()) + " shots of that number (lines " +
                          join(lines) + "): the number does not say which");
      }
    }
    for (const Shot& shot : one.series->shots) {
      bool excluded =
          std::find(one.excluded.begin(), one.excluded.end(), shot.number) != one.excluded.end();
      // Skipped ahead of the speed check, so that excluding a shot with an implausible speed lets
      // the rest be used.
      if (excluded) continue;
      if (choice.check_speeds) {
        if (std::optional<std::string> why = implausible_speed(*one.file, shot)) {
          // The hint must be one that choose accepts: with several series chosen, a bare shot
          // number would be refused.
          const std::string series = chosen.size() > 1
                                         ? one.series->name + "/" + std::to_string(shot.number)
                                         : std::to_string(shot.number);
          throw ExportError(one.file->name, shot.line,
                            *why + " (--exclude " + series + " leaves it out)");
        }
      }
      // A lost shot has no speed and is passed over without a warning.
      if (shot.speed) one.speeds.push_back(*shot.speed);
    }
    if (one.speeds.empty()) {
      throw ChoiceError("--exclude " + join(one.excluded) + " leaves no shot of " + one.label());
    }
    // `warnings` may be null, and then this remark is dropped.
    if (one.speeds.size() == 1 && warnings) {
      warnings->push_back(warning_text(
          *one.file,
          {one.series->line, "series " + one.series->name + " has one shot: no SD or ES"}));
    }
  }
  return chosen;
}

ChosenSeries choose_one(const std::vector<ExportFile>& files, const ShotChoice& choice,
                        std::vector<std::string>* warnings) {
  // Counted before choose runs, so that a missing --series is reported as such and not as a
  // problem with an exclusion.
  std::size_t count = 0;
  for (const ExportFile& file : files) count += file.series.size();
  if (!choice.series && count > 1) {
    throw ChoiceError("one series is needed: choose it with --series (" + series_list(files) + ")");
  }
  std::vector<ChosenSeries> chosen = choose(files, choice, warnings);
  // More than one can remain only when --series was given, as the check above ends the other case;
  // that is why `choice.series` can be read here.
  if (chosen.size() > 1) {
    std::string where;
    for (const ChosenSeries& one : chosen) where += (where.empty() ? "" : ", ") + one.label();
    throw ChoiceError("--series " + shown(*choice.series) + " is more than one series (" + where +
                      "): name it FILE:SERIES");
  }
  // choose throws rather than return an empty list, so there is a first element.
  return chosen.front();
}

}  // namespace chrono
