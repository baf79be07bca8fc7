// Number and text items read from arbitrary bytes, in an order the input chooses. Every
// item must end inside the file (before a Ctrl-Z), advance the read position, hold none
// of its separators, and read the same again after a seek back to where it started (the
// catalog's reverse step relies on that). Error 62 only at the end of the file, error 6
// only for a number beyond the float range.
#include <sstream>
#include <string>
#include <vector>

#include "common/text_to_number.h"
#include "files/text_file.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kMaxItems = 4096;

struct Item {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool number = false;
  float value = 0;
  std::string text;
};

// Reads one item of the kind asked for; false at an error (which is checked here).
bool read_item(files::ItemReader& reader, bool number, std::string_view file, std::size_t file_end,
               Item* item) {
  item->start = reader.offset();
  item->number = number;
  std::string_view left = file.substr(item->start, file_end - item->start);
  try {
    if (number) {
      item->value = reader.read_number();
      item->text = reader.number_text();
    } else {
      item->text = reader.read_text();
    }
  } catch (const common::ProgramError& error) {
    if (error.code() == common::ErrorCode::input_past_end) {
      fuzz::check(left.find_first_not_of(' ') == std::string_view::npos,
                  "error 62 with an item left in the file", left);
    } else {
      fuzz::expect_error(error, {common::ErrorCode::overflow});
      fuzz::check(number, "error 6 from a text item");
    }
    return false;
  }
  item->end = reader.offset();
  fuzz::check(item->end > item->start, "an item that does not move the read position");
  fuzz::check(item->end <= file_end, "an item read past the end of the file (or a Ctrl-Z)");
  fuzz::check(item->text.find('\x1a') == std::string::npos, "an item holding a Ctrl-Z");
  if (number) {
    fuzz::check(item->text.find_first_of(", \r\n\t") == std::string::npos,
                "a number item holding a separator", item->text);
    fuzz::check(common::text_to_number(item->text) == item->value,
                "a number item that is not the conversion of its text", item->text);
  } else {
    std::size_t first = left.find_first_not_of(' ');
    bool quoted = first != std::string_view::npos && left[first] == '"';
    if (quoted) {
      fuzz::check(item->text.find('"') == std::string::npos, "a quoted text holding a quote");
    } else {
      fuzz::check(item->text.find_first_of(",\r\n\t") == std::string::npos,
                  "an unquoted text holding a separator", item->text);
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint16_t kinds = in.u16();  // bit i: item i (mod 16) is a number
  const std::string file(in.rest());
  const std::size_t file_end = std::min(file.find('\x1a'), file.size());

  std::stringbuf buffer(file, std::ios::in);
  files::ItemReader reader(&buffer);
  std::vector<Item> items;
  for (int i = 0; i < kMaxItems; ++i) {
    fuzz::check(reader.at_end() == (reader.offset() == file_end),
                "at_end does not match the read position");
    Item item;
    if (!read_item(reader, (kinds >> (i % 16)) & 1, file, file_end, &item)) break;
    items.push_back(item);
  }
  // Seek back to a few item starts and read the same kinds again.
  for (std::size_t back = 0; back < items.size(); back += 1 + items.size() / 7) {
    reader.seek(items[back].start);
    for (std::size_t i = back; i < items.size() && i < back + 4; ++i) {
      Item again;
      fuzz::check(read_item(reader, items[i].number, file, file_end, &again),
                  "an item that read once fails after a seek");
      fuzz::check(again.end == items[i].end && again.text == items[i].text,
                  "an item reads differently after a seek", items[i].text);
    }
  }
  return 0;
}
