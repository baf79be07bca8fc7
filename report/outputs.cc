#include "report/outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/error.h"
#include "common/replacement_file.h"
#include "report/catalog_report.h"

namespace ggreport {

namespace {

[[noreturn]] void cannot_write(const std::string& name, int error) {
  if (name == "-") throw DataError("cannot write to standard output");
  const std::string reason = error != 0 ? std::strerror(error) : "write failed";
  throw DataError(name + ": cannot be written: " + reason);
}

[[noreturn]] void cannot_write(const std::string& name, const common::FileWriteError& error) {
  std::string reason = error.system_error() != 0 ? std::strerror(error.system_error()) : "";
  if (error.code() == common::ErrorCode::device_io_error) {
    reason = "the new file cannot replace it" + (reason.empty() ? "" : ": " + reason);
  }
  throw DataError(name + ": cannot be written: " + (reason.empty() ? "write failed" : reason));
}

// The old file of a target, kept under a second name (a hard link) while the new files
// take their places, so that it can be put back.
class KeptFile {
 public:
  explicit KeptFile(const std::string& target) : target_(target) {
    struct stat status {};
    existed_ = lstat(target.c_str(), &status) == 0;
    if (!existed_ || !S_ISREG(status.st_mode)) return;
    // link() never follows or replaces what stands at the new name.
    for (int attempt = 0; attempt < 100 && !kept_; ++attempt) {
      // A name of the temporaries' form: one a killed run leaves goes with them.
      const std::string name = common::temporary_name_beside(target);
      // Registered, so that a signal before the new files are in place removes it.
      if (registration_.make(name,
                             [&](const char* path) { return link(target.c_str(), path) == 0; })) {
        kept_ = name;
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;
  ~KeptFile() {
    if (kept_) std::remove(kept_->c_str());
    registration_.release();
  }

  // Puts the old file back in place of the new one, or removes the new one when there was
  // none before.
  void put_back() {
    if (kept_) {
      if (std::rename(kept_->c_str(), target_.c_str()) == 0) {
        kept_.reset();
        registration_.release();
      }
    } else if (!existed_) {
      std::remove(target_.c_str());
    }
  }

 private:
  std::string target_;
  bool existed_ = false;
  std::optional<std::string> kept_;
  common::RegisteredTemporary registration_;
};

}  // namespace

struct Outputs::Output {
  std::string name;
  std::unique_ptr<common::ReplacementFile> file;  // none for standard output
};

Outputs::Outputs(std::ostream& standard_output, common::FileNotices* notices)
    : standard_output_(standard_output), notices_(notices) {}

Outputs::~Outputs() = default;

std::size_t Outputs::add(const std::string& name) {
  auto output = std::make_unique<Output>();
  output->name = name;
  if (name != "-") {
    try {
      output->file = std::make_unique<common::ReplacementFile>(name, notices_);
    } catch (const common::FileWriteError& error) {
      cannot_write(name, error);
    }
  }
  outputs_.push_back(std::move(output));
  return outputs_.size() - 1;
}

void Outputs::write(std::size_t number, std::string_view text) {
  Output& output = *outputs_[number];
  if (!output.file) {
    errno = 0;
    // Sent on at once, so that it keeps its place before a file that is the standard
    // output too (/dev/stdout).
    standard_output_.write(text.data(), static_cast<std::streamsize>(text.size()));
    standard_output_.flush();
    if (!standard_output_) cannot_write(output.name, errno);
    return;
  }
  try {
    output.file->stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    output.file->flush();
  } catch (const common::FileWriteError& error) {
    cannot_write(output.name, error);
  }
}

void Outputs::commit() {
  std::vector<Output*> files;  // the ones that take the place of an old file
  for (auto& output : outputs_) {
    errno = 0;
    if (!output->file) {
      if (!standard_output_.flush()) cannot_write(output->name, errno);
      continue;
    }
    try {
      if (output->file->in_place()) {
        output->file->commit();
      } else {
        output->file->flush();
        files.push_back(output.get());
      }
    } catch (const common::FileWriteError& error) {
      cannot_write(output->name, error);
    }
  }
  // The old file of each but the last is kept until the last is in place.
  std::vector<std::unique_ptr<KeptFile>> kept;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i + 1 < files.size()) kept.push_back(std::make_unique<KeptFile>(files[i]->name));
    try {
      files[i]->file->commit();
    } catch (const common::FileWriteError& error) {
      if (i + 1 < files.size()) kept.pop_back();
      for (auto it = kept.rbegin(); it != kept.rend(); ++it) (*it)->put_back();
      cannot_write(files[i]->name, error);
    }
  }
}

}  // namespace ggreport
