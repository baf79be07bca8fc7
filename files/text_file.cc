/*
 * Reads and writes items of text files kept under numbers. FileTable ties each number to a byte
 * source or an output stream and hands out the ItemReader or ItemWriter over it. A read goes from
 * the item methods through peek() and take() to a stream buffer over memory or a descriptor, and
 * offset_ counts the bytes taken. An item read also consumes the separator behind it, so the next
 * read starts at the next item. Output passes through put(), which checks the stream and tracks
 * the line length for print zones. Files being written are ended by close() or close_all(), which
 * raise a failed flush.
 */
#include "files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/error.h"
#include "common/file_notice.h"
#include "common/number_form.h"
#include "common/text_to_number.h"

namespace files {

// One index moves over the text and each part steps past what it accepts, so the text is a number
// only if the index ends at its end. "2.5D-1" passes 2, the point, 5, D, the sign and 1; "1e3.5"
// stops at the second point and is refused.
bool is_number_text(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa_digits = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa_digits += digits();
  }
  // Digits on both sides of the point are counted together, so "1." and ".5" pass while "." and
  // "-" do not.
  if (mantissa_digits == 0) return false;
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

using common::ErrorCode;
using common::raise;

namespace {

constexpr int kEndOfFile = 26;  // Ctrl-Z: the file ends here whatever follows
constexpr std::string_view kZoneBlanks = "              ";
constexpr std::size_t kZoneWidth = kZoneBlanks.size();

}  // namespace

ItemReader::ItemReader(std::streambuf* source) : source_(source) {}

// sgetc() gives a byte as 0 to 255, so byte 255 is not mistaken for the end. Nothing is consumed,
// so a Ctrl-Z keeps ending the file on each later call.
int ItemReader::peek() {
  int c = source_->sgetc();
  if (c == std::char_traits<char>::eof() || c == kEndOfFile) return -1;
  return c;
}

// Counts a byte without looking at it, so callers must have seen with peek() that one is left.
int ItemReader::take() {
  int c = source_->sbumpc();
  ++offset_;
  return c;
}

bool ItemReader::at_end() { return peek() < 0; }

void ItemReader::seek(std::uint64_t offset) {
  auto position = source_->pubseekpos(static_cast<std::streamoff>(offset), std::ios::in);
  if (position == std::streampos(std::streamoff(-1))) raise(ErrorCode::device_io_error);
  // Set only after the source has moved, so a refused seek leaves the old count.
  offset_ = offset;
}

void ItemReader::skip_leading_blanks() {
  while (peek() == ' ') take();
  if (peek() < 0) raise(ErrorCode::input_past_end);
}

// Passes any run of blanks, tabs and line feeds, but at most one comma or one CR with its LF. In
// "1,,2" the second comma therefore stays and ends an empty item, which reads as 0.
void ItemReader::skip_separator() {
  int c = peek();
  while (c == ' ' || c == '\t' || c == '\n') {
    take();
    c = peek();
  }
  if (c == ',') {
    take();
  } else if (c == '\r') {
    take();
    if (peek() == '\n') take();
  }
}

float ItemReader::read_number() {
  skip_leading_blanks();
  const std::uint64_t start = offset_;
  item_.clear();
  // Bytes gathered a few at a time: one append for all of a short number.
  char gathered[32];
  std::size_t held = 0;
  // A line feed ends the number as a CR does, so "150\n2820" is two numbers.
  for (int c = peek(); c >= 0 && c != ',' && c != ' ' && c != '\r' && c != '\n'; c = peek()) {
    // The limit counts the bytes in both places, those appended and those still gathered. Tabs and
    // bytes past the limit are not stored but are still taken below, so the loop moves on.
    if (c != '\t' && item_.size() + held < kLongestItem) {
      gathered[held++] = static_cast<char>(c);
      if (held == sizeof gathered) {
        item_.append(gathered, held);
        held = 0;
      }
    }
    take();
  }
  item_.append(gathered, held);
  // An error raised here, such as an overflow, leaves the read position before the separator and
  // the observer uncalled.
  float value = common::text_to_number(item_);
  const std::uint64_t end = offset_;
  skip_separator();
  if (observer_) observer_(ItemSpan{start, end, offset_, true, item_, value});
  return value;
}

std::string ItemReader::read_text() {
  skip_leading_blanks();
  const std::uint64_t start = offset_;
  std::string text;
  // A quote counts only as the first byte. Up to the closing quote, commas, tabs and line ends
  // belong to the text; without a closing quote it runs to the end of the file.
  if (peek() == '"') {
    take();
    for (int c = peek(); c >= 0 && c != '"'; c = peek()) {
      if (text.size() < kLongestItem) text += static_cast<char>(c);
      take();
    }
    if (peek() == '"') take();
  } else {
    for (int c = peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek()) {
      if (c != '\t' && text.size() < kLongestItem) text += static_cast<char>(c);
      take();
    }
  }
  const std::uint64_t end = offset_;
  skip_separator();
  // The span's text is a view of the local string, so an observer that keeps it must copy it.
  if (observer_) observer_(ItemSpan{start, end, offset_, false, text});
  return text;
}

ItemWriter::ItemWriter(std::ostream& out) : out_(out) {}

void ItemWriter::put(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out_) raise(ErrorCode::disk_full);
  // Only what follows the last line feed is on the current line: for "ab\r\ncd" the feed is at 3,
  // and 6 - 3 - 1 leaves 2.
  std::size_t line_feed = text.rfind('\n');
  line_length_ = line_feed == std::string_view::npos ? line_length_ + text.size()
                                                     : text.size() - line_feed - 1;
}

void ItemWriter::write_text(std::string_view text) { put(text); }

void ItemWriter::write_number(float value) { put(common::plain_number(value)); }

void ItemWriter::write_formatted(double value, const common::Mask& mask) {
  put(common::format_masked(value, mask));
}

void ItemWriter::write_formatted(double value, std::string_view mask) {
  put(common::format_masked(value, mask));
}

// Cutting the blanks at the column within the zone leaves the rest of it: column 3 gives 11, and
// column 14 gives a full 14 because 14 mod 14 is 0.
void ItemWriter::next_zone() { put(kZoneBlanks.substr(line_length_ % kZoneWidth)); }

void ItemWriter::line_end() { put("\r\n"); }

void ItemWriter::finish() {
  out_.flush();
  if (!out_) raise(ErrorCode::disk_full);
}

namespace {

// Bytes in memory as a stream to read; seeks within them.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string_view bytes) {
    // setg() takes non-const pointers; the bytes are only read through them.
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }

 protected:
  pos_type seekpos(pos_type position, std::ios_base::openmode) override {
    // A position equal to the size is allowed and stands at the end.
    if (position < 0 || position > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + position, egptr());
    return position;
  }
};

// Reads a regular file through its descriptor. A name that is not a regular file (a FIFO,
// a device, a socket, a folder, or a link to one of them) is not read: the open does not
// wait for a FIFO's writer, and an endless device cannot fill the memory.
class RegularFileBuffer : public std::streambuf {
 public:
  RegularFileBuffer() = default;
  RegularFileBuffer(const RegularFileBuffer&) = delete;
  RegularFileBuffer& operator=(const RegularFileBuffer&) = delete;
  ~RegularFileBuffer() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool open(const std::string& name) {
    int fd;
    do {
      fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // The check is made on the open descriptor, not on the name, so it holds for the very file
    // that is read.
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;  // no regular file
      ::close(fd);
      // Set after close(), which may change errno; open_read() passes it on to the notices.
      errno = error;
      return false;
    }
    fd_ = fd;
    return true;
  }

  void adopt(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got;
    do {
      got = ::read(fd_, data_, sizeof data_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return traits_type::eof();
    setg(data_, data_, data_ + got);
    return traits_type::to_int_type(*gptr());
  }

  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    const int whence = dir == std::ios_base::beg   ? SEEK_SET
                       : dir == std::ios_base::cur ? SEEK_CUR
                                                   : SEEK_END;
    // The descriptor stands past what is buffered and not yet read.
    if (dir == std::ios_base::cur) offset -= egptr() - gptr();
    const off_t at = lseek(fd_, offset, whence);
    // Emptying the buffer makes the next read fetch from the new position instead of serving old
    // bytes.
    setg(data_, data_, data_);
    return at < 0 ? pos_type(off_type(-1)) : pos_type(at);
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }

 private:
  int fd_ = -1;
  char data_[1 << 16];
};

}  // namespace

// Made by `new OpenFile`, default-initialized: the 64 KiB read buffer is only ever filled
// by read(), and zeroing it cost more than reading a small file.
struct FileTable::OpenFile {
  // The sources and the output come before the reader and writer that point to them, so they are
  // destroyed after them.
  std::unique_ptr<std::streambuf> memory;
  RegularFileBuffer input;
  std::unique_ptr<ItemReader> reader;
  std::ofstream output;
  std::unique_ptr<ItemWriter> writer;
};

FileTable::FileTable(common::FileNotices* notices) : notices_(notices) {}

// Defined here, where OpenFile is complete, as unique_ptr needs to delete it. It does not go
// through close(), so a failed flush is not raised.
FileTable::~FileTable() = default;

void FileTable::open_read(int number, const std::string& name) {
  close(number);
  std::unique_ptr<OpenFile> file(new OpenFile);
  if (!file->input.open(name)) {
    if (notices_ != nullptr) notices_->note_unopened_file(name, errno);
    raise(ErrorCode::file_not_found);
  }
  file->reader = std::make_unique<ItemReader>(&file->input);
  // The entry is made last, so a failed open leaves the number closed; the file it held before is
  // already gone.
  files_[number] = std::move(file);
}

void FileTable::open_descriptor(int number, int fd) {
  close(number);
  std::unique_ptr<OpenFile> file(new OpenFile);
  file->input.adopt(fd);
  file->reader = std::make_unique<ItemReader>(&file->input);
  files_[number] = std::move(file);
}

void FileTable::open_memory(int number, std::string_view bytes) {
  close(number);
  std::unique_ptr<OpenFile> file(new OpenFile);
  file->memory = std::make_unique<MemoryBuffer>(bytes);
  file->reader = std::make_unique<ItemReader>(file->memory.get());
  files_[number] = std::move(file);
}

void FileTable::open_write(int number, const std::string& name) {
  close(number);
  std::unique_ptr<OpenFile> file(new OpenFile);
  // Cleared so that the choice below rests on this open and not on an older error.
  errno = 0;
  file->output.open(name, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file->output.is_open()) {
    // A folder that does not exist, or a name that is a folder, is a bad path; a folder or
    // file that may not be written is permission denied.
    const bool bad_path = errno == ENOENT || errno == ENOTDIR || errno == EISDIR;
    const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
    raise(bad_path ? ErrorCode::file_not_found
          : denied ? ErrorCode::permission_denied
                   : ErrorCode::disk_full);
  }
  file->writer = std::make_unique<ItemWriter>(file->output);
  files_[number] = std::move(file);
}

void FileTable::attach_write(int number, std::ostream& out) {
  close(number);
  std::unique_ptr<OpenFile> file(new OpenFile);
  file->writer = std::make_unique<ItemWriter>(out);
  files_[number] = std::move(file);
}

void FileTable::close(int number) {
  auto found = files_.find(number);
  if (found == files_.end()) return;
  // Taken out of the table before finish(), which may raise: the number is free either way, and
  // close_all() cannot meet the same file twice.
  std::unique_ptr<OpenFile> file = std::move(found->second);
  files_.erase(found);
  if (file->writer) file->writer->finish();
}

void FileTable::close_all() {
  bool failed = false;
  while (!files_.empty()) {
    try {
      close(files_.begin()->first);
    } catch (const common::ProgramError&) {
      failed = true;  // the others are closed all the same
    }
  }
  if (failed) raise(ErrorCode::disk_full);
}

bool FileTable::is_open(int number) const { return files_.count(number) != 0; }

// The reference holds until the number is closed or opened again.
ItemReader& FileTable::reader(int number) {
  auto found = files_.find(number);
  if (found == files_.end() || !found->second->reader) raise(ErrorCode::bad_file_number);
  return *found->second->reader;
}

ItemWriter& FileTable::writer(int number) {
  auto found = files_.find(number);
  if (found == files_.end() || !found->second->writer) raise(ErrorCode::bad_file_number);
  return *found->second->writer;
}

}  // namespace files
