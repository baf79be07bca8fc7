#ifndef REPORT_TEXT_FORMS_H_
#define REPORT_TEXT_FORMS_H_

#include <string>
#include <string_view>

#include "common/html_text.h"
#include "files/text_file.h"
#include "gameguide/guide_reader.h"

namespace ggreport {

/// A number in full is the files' rule.
using files::is_number_text;

/// A number as the catalogs write it (files::number_item): ".308", "-1", "150".
std::string plain(float value);

/// A whole number in decimal digits, for counts and drawing coordinates.
std::string whole(long value);

/// The game weights of a class as the page lists them: "400-800 lb".
std::string class_weights(const gameguide::GameGuide& guide, int cls);

/// Every class with its weights: "P 0-0.78 lb, 1A 0.78-1.56 lb, ... 4H 12800-25600 lb".
std::string weight_bands(const gameguide::GameGuide& guide);

/// A text with the characters that HTML reads as markup written as character references.
using common::html_escaped;

/// A text for a message on a terminal: control characters (C0, DEL and the C1 controls
/// U+0080 to U+009F) and bytes that are not part of valid UTF-8 written as \xNN, the
/// rest as it is.
std::string printable_message(std::string_view text);

/// A text whole when its HTML-escaped form takes at most `most` bytes; otherwise cut at a
/// character's start and ended with "...", so that the escaped form of the result does.
std::string shortened_for_page(std::string_view text, std::size_t most);

}  // namespace ggreport

#endif  // REPORT_TEXT_FORMS_H_
