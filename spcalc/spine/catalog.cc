#include "spcalc/spine/catalog.h"

#include <array>

#include "common/console.h"
#include "common/error.h"
#include "common/text_file.h"
#include "spcalc/formulas/screens.h"
#include "spcalc/spine/session.h"

namespace spcalc {

namespace {

constexpr int kChkKind = 5;
constexpr int kUserKind = 4;
constexpr std::array<const char*, 3> kBuiltInCatalogs{"RIFLE.DAT", "PISTOL.DAT", "MUZZLE.DAT"};

}  // namespace

void CatalogFile::open(int kind, const std::string& name) {
  kind_ = kind;
  name_ = name;
  record_starts_.clear();
  open_file();
}

void CatalogFile::open_file() {
  files_.open_read(kCatalogFile, name_);
  position_ = 0;
  CatalogHeader& header = w_.header;
  if (kind_ == kChkKind) {
    header.rng[0] = 0;
    w_.q.r0 = 0;
    return;
  }
  common::ItemReader& in = files_.reader(kCatalogFile);
  float count = read_number(in, "number of ranges");
  int stored = 0;
  // The ranges run from slot 0 up to count - 1; the list has eleven slots.
  for (int i = 0; i <= count - 1; ++i) {
    float range = read_number(in, "range", i);
    if (i >= static_cast<int>(header.rng.size()))
      common::raise(common::ErrorCode::subscript_out_of_range);
    header.rng[i] = range;
    stored = i + 1;
  }
  header.nrng = stored;
}

void CatalogFile::read_record() {
  common::ItemReader& in = files_.reader(kCatalogFile);
  if (record_starts_.size() == static_cast<std::size_t>(position_)) {
    record_starts_.push_back(in.offset());
  }
  ++position_;
  Cartridge& c = w_.cartridge;
  c.dia = read_number(in, "diameter");
  c.name = in.read_text();
  c.sel = in.read_text();
  c.cxp = in.read_text();
  c.desc = in.read_text();
  c.wgt = read_number(in, "weight");
  if (kind_ == kChkKind) {
    c.v[0] = read_number(in, "velocity", 0);
    c.gamewt = read_number(in, "game weight");
    return;
  }
  for (int i = 0; i < w_.header.nrng; ++i) c.v[i] = read_number(in, "velocity", i);
}

float CatalogFile::read_number(common::ItemReader& in, std::string_view field, int slot) {
  float value = in.read_number();
  if (check_) check_(field, slot, in.number_text());
  return value;
}

void CatalogFile::rewind(int skip) {
  files_.close(kCatalogFile);
  open_file();
  if (skip < 1) return;
  int known = static_cast<int>(record_starts_.size());
  if (skip < known) {
    files_.reader(kCatalogFile).seek(record_starts_[skip]);
    position_ = skip;
    return;
  }
  // Records never read since the file was opened are read and discarded from the last
  // known start on.
  if (known > 0) {
    files_.reader(kCatalogFile).seek(record_starts_[known - 1]);
    position_ = known - 1;
  }
  while (position_ < skip) read_record();
}

void Session::menu_catalogs() {
  Display& d = w_.display;
  for (;;) {
    d.cat = 1;
    lvl_load();
    console_.line_end();
    print_lines({" CARTRIDGE CATALOGS:", " (1) RIFLE", " (2) PISTOL", " (3) MUZZLE LOADER",
                 " (4) USER DEFINED", ""});
    float choice = static_cast<float>(d.cat);
    ask_number(" ENTER CHOISE ", choice);
    console_.line_end();
    if (choice == 1 || choice == 2 || choice == 3) {
      d.cat = static_cast<int>(choice);
      catf_ = kBuiltInCatalogs[d.cat - 1];
      catalog_.open(d.cat, catf_);
      browse();
      return;
    }
    if (choice == kUserKind) {
      d.cat = kUserKind;
      std::string& dat_file = w_.settings.dat_file;
      with_name_handler(dat_file, "BRITISH.DAT", [&] {
        ask_file_name("*.DAT", " ENTER NAME OF *.DAT FILE", dat_file);
        catalog_.open(kUserKind, dat_file);
        console_.line_end();
        browse();
      });
      return;
    }
  }
}

void Session::menu_typed_in() {
  Cartridge& c = w_.cartridge;
  Quantities& q = w_.q;
  if (uin_ == 0) {
    lvl_load();
    c.dia = 0.375f;
    c.wgt = 300;
    q.v0 = 2500;
    q.v1 = 2300;
    q.v2 = 2100;
    q.r0 = 0;
    q.r1 = 100;
    q.r2 = 200;
    uin_ = 1;
  }
  console_.line_end();
  console_.line_end();
  ask_number("ENTER DIAMETER (INCH)", c.dia);
  ask_number("ENTER WEIGHT (GRAIN)", c.wgt);
  ask_number("ENTER VELOCITY @ 0 YD (FPS)", q.v0);
  print_items({"ENTER VELOCITY @", q.r1, "YD (FPS)"});
  console_.ask_num(q.v1);
  print_items({"ENTER VELOCITY @", q.r2, "YD (FPS)"});
  console_.ask_num(q.v2);
  Display& d = w_.display;
  d.typed_in = true;
  d.sw_c = d.sw_g = d.sw_e = 1;
  redisplay_typed_in();
  typed_in_keys();
}

void Session::redisplay_typed_in() {
  console_.clear_screen();
  print_items({w_.cartridge.wgt, "GRAIN,", w_.cartridge.dia, "INCH"});
  console_.line_end();
  show_typed_in(console_, w_);
}

}  // namespace spcalc
