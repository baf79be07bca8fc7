#ifndef GAMEGUIDE_WORKING_H_
#define GAMEGUIDE_WORKING_H_

#include <array>
#include <optional>
#include <string>

#include "files/catalog_file.h"
#include "gameguide/classes.h"

namespace gameguide {

/// The current cartridge record.
struct Cartridge {
  float dia = 0;                             // inch
  std::string name;                          // NAME$
  std::string guide_class;                   // SEL$, game-guide class text, only shown
  std::string cxp;                           // CXP$, only shown
  std::string desc;                          // DESC$, only shown
  float wgt = 0;                             // grain
  std::array<float, files::kMaxRanges> v{};  // ft/s, slot i belongs to range slot i
  float gamewt = 0;                          // lb, *.CHK records only
};

/// The catalog header.
struct CatalogHeader {
  int nrng = 0;
  std::array<float, files::kMaxRanges> rng{};  // yd
};

/// The settings changed by menus (3), (4), (5) and (7); start values as at start-up.
struct Settings {
  float rsp = 1000;
  float mat_et = 0.0075f;
  float wrem = 100;
  float wrf = 1;
  float bmf = 1;
  std::string chk_file = "DEFAULT.CHK";
  std::string lvl_file = "DEFAULT.LVL";
  std::string dat_file = "BRITISH.DAT";
  float pmul = 1;
  float gellmul = 0;               // from DEFAULT.DFT item 1
  std::optional<float> gell_prev;  // none until menu (7) first recomputes
  float gmin = -1;
  std::string limit = "Y";
};

/// The per-cartridge quantities of one display.
struct Quantities {
  int rngofs = 0;
  float v0 = 0, v1 = 0, v2 = 0;
  float r0 = 0, r1 = 0, r2 = 0;
  float sd = 0;
  float area = 0;
  float e0 = 0, e1 = 0, e2 = 0;
  float pb = 0, lght = 0, hvy = 0;
};

/// Values that one formula stores for a later one or for another screen.
struct SideValues {
  float mom = 0;  // momentum, set by BEKKER KOV, MOMENTUM MASS and the gel routine
  float cd = 0;   // drag coefficient of WATER FORCE
  float rho = 0;  // water density stored by WATER FORCE; JAM reads it
  float xp = 1;   // expansion multiplier of the gel routine
  float gel = 0;  // last 10% gel penetration
};

/// The named results of the formula routines: each holds the column computed last (the
/// first column when the catalog kind is 5).
struct FormulaValues {
  float vel = 0;  // velocity handed to a formula, ft/s
  float en = 0;   // energy handed to a formula, ft-lb
  // Main screen.
  float tlr = 0, trn = 0, rspv = 0, mat = 0, arn = 0, ass = 0;
  float bek = 0, bws = 0, wot = 0, ogw = 0, ack = 0, wtr = 0;
  // Penetration rows and their intermediate values.
  float asp = 0, bon = 0, pwd = 0, hwd = 0;
  float bonk = 0, massg = 0, vms = 0, dmm = 0, boncm = 0, pwdq = 0, gelq = 0;
  // Additional screen.
  float momw = 0, ips = 0, cpr = 0, rsps = 0, hsp = 0, jos = 0, sab = 0;
  float lt1 = 0, lt2 = 0, krp = 0, jam = 0, gry = 0, gry14 = 0, gry20 = 0, mpgw = 0;
  // Game-guide index screens.
  float wi = 0;               // raw weight index
  float wx = 0;               // WGT_IDX as shown
  float pi = 0;               // PEN_IDX
  float wp = 0;               // wet-pack penetration, inch
  std::array<float, 9> di{};  // DIA_IDX, slots 1 to 8
  char m1 = ' ';              // mark before the WGT_IDX class code
  char m2 = ' ';              // mark after it
};

/// Browser and display switches.
struct Display {
  int cat = 1;            // 1 rifle, 2 pistol, 3 muzzle, 4 user catalog, 5 *.CHK file
  int lvlw = 0;           // 1 while a *.LVL file is written
  int sw_c = 1;           // -1: penetration screen
  int sw_g = 1;           // -1: G screen
  int sw_e = 1;           // -1: additional screen
  int rngsel = 1;         // -1: second range set
  float xscale = -1;      // +1: class limits shown as per-cent position
  bool typed_in = false;  // the typed-in cartridge of menu (2) is shown
};

/// Classification state shared by every formula.
struct ClassState {
  int ggn = 0;    // class index of the last classification
  float ggv = 0;  // value last handed to classification
};

/// All the state the screens read and write, owned by the session for the whole run.
struct Working {
  Cartridge cartridge;
  CatalogHeader header;
  Settings settings;
  GameGuide guide;
  Quantities q;
  SideValues side;
  FormulaValues values;
  Display display;
  ClassState cls;
};

}  // namespace gameguide

#endif  // GAMEGUIDE_WORKING_H_
