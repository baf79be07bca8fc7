#include "report/ggreport.h"

#include <cstring>
#include <filesystem>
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

[[noreturn]] void cannot_write(const Output& output, const common::FileWriteError& error) {
  std::string reason = error.system_error() != 0 ? std::strerror(error.system_error()) : "";
  if (error.code() == common::ErrorCode::device_io_error) {
    reason = "the new file cannot replace it" + (reason.empty() ? "" : ": " + reason);
  }
  throw DataError(output.path +
                  ": cannot be written: " + (reason.empty() ? "write failed" : reason));
}

// Every output is written in full before any takes the place of its old file.
void write_all(const std::vector<Output>& outputs) {
  std::vector<std::unique_ptr<common::ReplacementFile>> files;
  std::size_t i = 0;
  try {
    for (; i < outputs.size(); ++i) {
      files.push_back(std::make_unique<common::ReplacementFile>(outputs[i].path));
      files.back()->stream().write(outputs[i].text.data(),
                                   static_cast<std::streamsize>(outputs[i].text.size()));
      files.back()->flush();
    }
    for (i = 0; i < files.size(); ++i) files[i]->commit();
  } catch (const common::FileWriteError& error) {
    cannot_write(outputs[i], error);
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
