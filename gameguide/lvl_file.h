#ifndef GAMEGUIDE_LVL_FILE_H_
#define GAMEGUIDE_LVL_FILE_H_

#include "gameguide/classes.h"

namespace files {
class ItemReader;
class ItemWriter;
}  // namespace files

namespace gameguide {

/// Reads a *.LVL file: 28 header items discarded, then 16 rows of 28 numbers into slots
/// 1 to 16 of the 28 limit tables.
void lvl_read(files::ItemReader& reader, GameGuide& guide);

/// Writes the header line of a *.LVL file (the 28 column keys) and its CR LF.
void lvl_write_header(files::ItemWriter& writer);

/// Writes one value of a *.LVL row: "###.###," below 10, else "#####.#," (OGW column
/// "####.###," / "######.#,"); the KRUPP column has no comma and ends the line.
void lvl_write_value(files::ItemWriter& writer, Column column, float value);

}  // namespace gameguide

#endif  // GAMEGUIDE_LVL_FILE_H_
