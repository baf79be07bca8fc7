#include "gameguide/lvl_file.h"

#include "common/mask.h"
#include "files/text_file.h"

namespace gameguide {

namespace {

// The header keys are right-aligned in the widths of the row values.
constexpr std::string_view kHeaderTexts[] = {
    "    TLR,    TRN,    RSP,    MAT,    ARN,    ASS,    BEK,",
    "    BWS,    WOT,     OGW,    ACK,    WTR,    ASP,    BON,",
    "    PWD,    HWD,    GEL,    MOM,   MOMW,    IPS,    CPR,   RSPS,",
    "    HSP,    JOS,    SAB,    LT1,    LT2,    KRP",
};

// The masks of one column: three decimals below 10, one from 10 on.
struct ColumnMasks {
  common::Mask small;
  common::Mask large;
};

const ColumnMasks& masks_for(Column column) {
  static const ColumnMasks regular{common::parse_mask("###.###,"), common::parse_mask("#####.#,")};
  static const ColumnMasks game_weight{common::parse_mask("####.###,"),
                                       common::parse_mask("######.#,")};
  static const ColumnMasks last{common::parse_mask("###.###"), common::parse_mask("#####.#")};
  if (column == Column::ogw) return game_weight;
  if (column == Column::krp) return last;
  return regular;
}

}  // namespace

void lvl_read(files::ItemReader& reader, GameGuide& guide) {
  for (int i = 0; i < kColumnCount; ++i) reader.read_text();
  // All sixteen rows are read before any table changes.
  std::array<LimitTable, kColumnCount> lim = guide.lim;
  for (int slot = 1; slot <= 16; ++slot) {
    for (int c = 0; c < kColumnCount; ++c) lim[c][slot] = reader.read_number();
  }
  guide.lim = lim;
}

void lvl_write_header(files::ItemWriter& writer) {
  for (std::string_view text : kHeaderTexts) writer.write_text(text);
  writer.line_end();
}

void lvl_write_value(files::ItemWriter& writer, Column column, float value) {
  const ColumnMasks& masks = masks_for(column);
  writer.write_formatted(value, value < 10 ? masks.small : masks.large);
  if (column == Column::krp) writer.line_end();
}

}  // namespace gameguide
