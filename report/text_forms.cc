/*
 * Turns numbers, messages and class weights into the text that the report shows. Catalog numbers
 * and terminal messages go through shared helpers, while the weight texts build on each other, the
 * full list asking for one class after another. Nothing is kept between calls.
 */
#include "report/text_forms.h"

#include <algorithm>
#include <charconv>

#include "common/printable.h"
#include "files/catalog_file.h"
#include "gameguide/classes.h"
#include "gameguide/guide_reader.h"
#include "gameguide/quarry.h"

namespace ggreport {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string plain(float value) { return files::number_item(value); }

std::string whole(long value) {
  // A 64-bit long takes at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string printable_message(std::string_view text) {
  return common::printable(text, common::BadByteForm::hex);
}

std::string shortened_for_page(std::string_view text, std::size_t most) {
  const auto escaped_size = [](char c) -> std::size_t {
    switch (c) {
      case '&':
        return 5;
      case '<':
      case '>':
        return 4;
      case '"':
        return 6;
      case '\'':
        return 5;
      default:
        return 1;
    }
  };
  // The cut trails the scan, as the text may still prove short enough to return whole. For "A&B"
  // and 6, room is 3: A sets cut to 1, & brings size to 6 and leaves cut alone, and B makes 7, so
  // "A..." is returned.
  std::size_t size = 0, cut = 0;
  const std::size_t room = most >= 3 ? most - 3 : 0;  // for "..."
  for (std::size_t i = 0; i < text.size(); ++i) {
    size += escaped_size(text[i]);
    if (size > most) return std::string(text.substr(0, cut)) + "...";
    // A cut stands before a character, never inside one.
    const bool starts =
        i + 1 == text.size() || !is_continuation(static_cast<unsigned char>(text[i + 1]));
    if (size <= room && starts) cut = i + 1;
  }
  return std::string(text);
}

std::string class_weights(const gameguide::GameGuide& guide, int cls) {
  const gameguide::WeightBand band = gameguide::class_weight_band(guide, cls);
  return gameguide::weight_text(band.lower) + "-" + gameguide::weight_text(band.upper) + " lb";
}

std::string weight_bands(const gameguide::GameGuide& guide) {
  std::string bands;
  for (int cls = 0; cls < gameguide::kClassCount; ++cls) {
    bands += (cls ? ", " : "") + gameguide::class_code(cls) + " " + class_weights(guide, cls);
  }
  return bands;
}

}  // namespace ggreport
