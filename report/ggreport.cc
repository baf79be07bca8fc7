#include "report/ggreport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/error.h"
#include "common/replacement_file.h"
#include "report/catalog_report.h"
#include "report/csv_table.h"
#include "report/html_page.h"
#include "report/options.h"

namespace ggreport {

namespace {

// A file to write and what goes into it.
struct Output {
  std::string path;
  std::string text;
};

bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// An output must not take the place of a file the report reads.
void check_outputs(const Options& o, const std::vector<Output>& outputs) {
  for (const Output& output : outputs) {
    for (const std::string* input : {&o.input.catalog, &o.input.lvl, &o.input.dft}) {
      if (same_file(output.path, *input)) {
        throw DataError(output.path + ": is read by the report and is not overwritten");
      }
    }
  }
}

void write_all(const std::vector<Output>& outputs) {
  std::vector<std::unique_ptr<common::ReplacementFile>> files;
  for (const Output& output : outputs) {
    files.push_back(std::make_unique<common::ReplacementFile>(output.path));
    errno = 0;
    std::ofstream file(files.back()->name(), std::ios::binary | std::ios::trunc);
    if (file) file.write(output.text.data(), static_cast<std::streamsize>(output.text.size()));
    if (file) file.close();
    if (!file) {
      const std::string reason = errno != 0 ? std::strerror(errno) : "write failed";
      throw DataError(output.path + ": cannot be written: " + reason);
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    try {
      files[i]->commit();
    } catch (const common::ProgramError&) {
      throw DataError(outputs[i].path + ": cannot be written: the new file cannot replace it");
    }
  }
}

}  // namespace

int run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  CommandLine line = parse_command_line(args);
  if (!line.run) {
    (line.status == 0 ? out : err) << line.message;
    if (line.status == 0 && !out.flush()) {
      err << "ggreport: cannot write to standard output\n";
      return common::kExitError;
    }
    return line.status;
  }
  const Options& o = line.options;
  try {
    const Report report = build_report(o.input);
    std::vector<Output> outputs;
    if (!o.csv.empty()) outputs.push_back({o.csv, csv_table(report)});
    if (!o.html.empty()) outputs.push_back({o.html, html_page(report, o.cls)});
    check_outputs(o, outputs);
    write_all(outputs);
  } catch (const DataError& error) {
    err << "ggreport: " << error.what() << "\n";
    return common::kExitError;
  }
  return common::kExitNormal;
}

}  // namespace ggreport
