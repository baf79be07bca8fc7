#ifndef GAMEGUIDE_CLASSES_H_
#define GAMEGUIDE_CLASSES_H_

#include <array>
#include <string_view>

#include "files/class_codes.h"

namespace gameguide {

/// A limit table: slot i (1 to 15) is the lowest value of class i, slot 16 the upper
/// bound shown for "4H", slot 0 stays 0.
using LimitTable = std::array<float, 17>;

/// The 28 rated figures in *.LVL column order.
enum class Column {
  tlr,
  trn,
  rsp,
  mat,
  arn,
  ass,
  bek,
  bws,
  wot,
  ogw,
  ack,
  wtr,
  asp,
  bon,
  pwd,
  hwd,
  gel,
  mom,
  momw,
  ips,
  cpr,
  rsps,
  hsp,
  jos,
  sab,
  lt1,
  lt2,
  krp,
};
inline constexpr int kColumnCount = 28;

/// The column keys, in the same order.
inline constexpr std::array<std::string_view, kColumnCount> kColumnKeys{
    "TLR", "TRN",  "RSP", "MAT", "ARN", "ASS", "BEK", "BWS", "WOT",  "OGW",
    "ACK", "WTR",  "ASP", "BON", "PWD", "HWD", "GEL", "MOM", "MOMW", "IPS",
    "CPR", "RSPS", "HSP", "JOS", "SAB", "LT1", "LT2", "KRP"};

/// The class codes "P ", "1A" ... "4H"; the trailing blank of one-digit codes is printed.
using files::kClassCodes;
using files::kClassCount;
/// Class "2 ", the deer's: the class a report rates against when it is not told one.
inline constexpr int kDeerClass = 9;

/// The game-guide tables: the 28 formula tables from the *.LVL file and the tables and
/// constants of DEFAULT.DFT.
struct GameGuide {
  std::array<LimitTable, kColumnCount> lim{};
  LimitTable ggw{};        // class weights, lb
  LimitTable wetpk_lim{};  // wet-pack penetration limits, inch
  LimitTable gell_lim{};   // gel penetration limits, inch
  float wetpk_mul = 0;
  float dwi_k = 0;
  float pen_k = 0;
  std::array<float, 9> xd{};  // diameter multipliers, slots 1 to 8

  LimitTable& operator[](Column c) { return lim[static_cast<int>(c)]; }
  const LimitTable& operator[](Column c) const { return lim[static_cast<int>(c)]; }
};

}  // namespace gameguide

#endif  // GAMEGUIDE_CLASSES_H_
