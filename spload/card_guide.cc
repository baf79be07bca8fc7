#include "spload/card_guide.h"

#include <sys/stat.h>

#include "common/program_info.h"

namespace spload {

namespace {

bool regular_file(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file of this name in the working folder, else the installed one; the working
// folder's name when neither is there, so that the message names it.
std::string here_or_installed(const std::string& name) {
  if (regular_file(name)) return name;
  const std::string installed = std::string(common::installed_data_dir()) + "/" + name;
  return regular_file(installed) ? installed : name;
}

}  // namespace

GuideFiles guide_files(const Arguments& args) {
  GuideFiles files;
  const std::optional<std::string_view> lvl = args.value("--lvl");
  const std::optional<std::string_view> dft = args.value("--dft");
  files.lvl = lvl ? std::string(*lvl) : here_or_installed("DEFAULT.LVL");
  files.dft = dft ? std::string(*dft) : here_or_installed("DEFAULT.DFT");
  return files;
}

}  // namespace spload
