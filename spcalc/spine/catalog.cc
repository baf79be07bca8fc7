#include "spcalc/spine/catalog.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/error.h"
#include "console/console.h"
#include "files/text_file.h"
#include "spcalc/screens/screens.h"
#include "spcalc/spine/session.h"

namespace spcalc {

namespace {

constexpr int kChkKind = 5;
constexpr int kUserKind = 4;
constexpr std::array<const char*, 3> kBuiltInCatalogs{"RIFLE.DAT", "PISTOL.DAT", "MUZZLE.DAT"};

// The items other than the velocities change places between the current cartridge and the
// reader's record; done before and after a read, the cartridge gets the items read and
// keeps its own for the others, without copying a text.
void exchange_items(Cartridge& c, files::CatalogRecord& record) {
  std::swap(c.dia, record.diameter);
  std::swap(c.name, record.name);
  std::swap(c.guide_class, record.guide_class);
  std::swap(c.cxp, record.cxp);
  std::swap(c.desc, record.description);
  std::swap(c.wgt, record.weight);
  std::swap(c.gamewt, record.game_weight);
}

}  // namespace

void CatalogFile::open(int kind, const std::string& name) {
  // Set before the read, because copy_back looks at it to choose between storing the range count
  // and forcing range 0.
  kind_ = kind;
  const files::CatalogKind format =
      kind == kChkKind ? files::CatalogKind::reference : files::CatalogKind::catalog;
  read_into_working(true, [&] { reader_.open(format, name, header_); });
}

void CatalogFile::read_record() {
  read_into_working(false, [&] { reader_.read_record(record_); });
}

void CatalogFile::rewind(int skip) {
  read_into_working(true, [&] { reader_.reopen(header_); });
  // A step of its own: the header reread above is already in the working copy if skipping raises
  // an error.
  read_into_working(false, [&] { reader_.skip_to(skip, record_); });
}

template <typename Step>
void CatalogFile::read_into_working(bool with_header, Step step) {
  Cartridge& c = w_.cartridge;
  exchange_items(c, record_);
  record_.velocities.assign(c.v.begin(), c.v.end());
  // The header is read again from its start: ranges read before an error are kept, the
  // range count only when the whole header was read. The reader's header still holds the
  // ranges of the file read before; emptied first, a file that cannot be opened brings
  // none of them back.
  if (with_header) header_.ranges.clear();
  auto copy_back = [&](bool header_read) {
    exchange_items(c, record_);
    std::copy(record_.velocities.begin(), record_.velocities.end(), c.v.begin());
    if (!with_header) return;
    CatalogHeader& header = w_.header;
    std::copy(header_.ranges.begin(), header_.ranges.end(), header.rng.begin());
    if (!header_read) return;
    if (kind_ == kChkKind) {
      // A *.CHK file shows only range 0, at 0 yd.
      header.rng[0] = 0;
      w_.q.r0 = 0;
    } else {
      header.nrng = static_cast<int>(header_.ranges.size());
    }
  };
  try {
    step();
  } catch (...) {
    copy_back(false);
    throw;
  }
  copy_back(true);
}

void Session::menu_catalogs() {
  Display& d = w_.display;
  for (;;) {
    d.cat = 1;
    lvl_load();
    console_.line_end();
    print_lines({" CARTRIDGE CATALOGS:", " (1) RIFLE", " (2) PISTOL", " (3) MUZZLE LOADER",
                 " (4) USER DEFINED", ""});
    // Kept as a float so that an answer such as 1.5 matches no entry and the menu is shown again.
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
      // A reference, so a name typed here changes the settings themselves.
      std::string& dat_file = w_.settings.dat_file;
      // Browsing runs inside the handler too, so an error that leaves browse reaches it just as
      // one from open does.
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
  // The starting values are set once; later visits offer what the cartridge and quantities then
  // hold, for example the diameter of a catalog record read since. If lvl_load fails, uin_ stays 0
  // and the next visit starts here again.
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

// Draws from the working state alone, so the screen can be shown again without asking for the
// values.
void Session::redisplay_typed_in() {
  console_.clear_screen();
  print_items({w_.cartridge.wgt, "GRAIN,", w_.cartridge.dia, "INCH"});
  console_.line_end();
  show_typed_in(console_, w_);
}

}  // namespace spcalc
