#include "chrono/shot_choice.h"

#include <algorithm>

namespace chrono {

namespace {

// A series name as the files give it: "0007" and "7" are one series.
std::string canonical(std::string_view name) {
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

std::vector<int> read_shot_list(std::string_view text) {
  std::vector<int> shots;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    std::string_view item =
        text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    std::optional<int> number =
        item.find('#') == std::string_view::npos ? read_whole(item) : std::nullopt;
    if (!number || *number < 1) {
      throw ChoiceError("--exclude: \"" + shown(item) + "\" is not a shot number");
    }
    shots.push_back(*number);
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

std::vector<ChosenSeries> choose(const std::vector<ExportFile>& files, const ShotChoice& choice,
                                 std::vector<std::string>* warnings) {
  std::vector<ChosenSeries> chosen;
  std::optional<Wanted> want;
  if (choice.series) want = wanted(files, *choice.series);
  for (const ExportFile& file : files) {
    if (want && want->file && *want->file != file.name) continue;
    for (const Series& series : file.series) {
      if (want && canonical(series.name) != want->series) continue;
      chosen.push_back({&file, &series, {}, choice.exclude});
    }
  }
  if (chosen.empty()) {
    throw ChoiceError("--series " + shown(*choice.series) + ": no such series (" +
                      series_list(files) + ")");
  }
  if (!choice.exclude.empty() && chosen.size() > 1) {
    throw ChoiceError("--exclude needs --series: " + std::to_string(chosen.size()) +
                      " series are read (" + series_list(files) + ")");
  }
  for (ChosenSeries& one : chosen) {
    for (int number : choice.exclude) {
      bool held = std::any_of(one.series->shots.begin(), one.series->shots.end(),
                              [&](const Shot& shot) { return shot.number == number; });
      if (!held) {
        std::vector<int> numbers;
        for (const Shot& shot : one.series->shots) numbers.push_back(shot.number);
        throw ChoiceError("--exclude " + std::to_string(number) + ": " + one.label() +
                          " has no such shot (its shots: " + join(numbers) + ")");
      }
    }
    for (const Shot& shot : one.series->shots) {
      bool excluded = std::find(choice.exclude.begin(), choice.exclude.end(), shot.number) !=
                      choice.exclude.end();
      if (shot.speed && !excluded) one.speeds.push_back(*shot.speed);
    }
    if (one.speeds.empty()) {
      throw ChoiceError("--exclude " + join(choice.exclude) + " leaves no shot of " + one.label());
    }
    if (one.speeds.size() == 1 && warnings) {
      warnings->push_back(warning_text(*one.file, {one.series->line, "series " + one.series->name +
                                                                         " has one shot: no SD "
                                                                         "or ES"}));
    }
  }
  return chosen;
}

ChosenSeries choose_one(const std::vector<ExportFile>& files, const ShotChoice& choice,
                        std::vector<std::string>* warnings) {
  std::size_t count = 0;
  for (const ExportFile& file : files) count += file.series.size();
  if (!choice.series && count > 1) {
    throw ChoiceError("one series is needed: choose it with --series (" + series_list(files) + ")");
  }
  std::vector<ChosenSeries> chosen = choose(files, choice, warnings);
  if (chosen.size() > 1) {
    std::string where;
    for (const ChosenSeries& one : chosen) where += (where.empty() ? "" : ", ") + one.label();
    throw ChoiceError("--series " + shown(*choice.series) + " is more than one series (" + where +
                      "): name it FILE:SERIES");
  }
  return chosen.front();
}

}  // namespace chrono
