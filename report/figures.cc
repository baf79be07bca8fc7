#include "report/figures.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "common/mask.h"
#include "gameguide/index_formulas.h"

namespace ggreport {

namespace {

using gameguide::Column;
using gameguide::FormulaRow;
using gameguide::Working;

// The semi-wadcutter multiplier: the G screen names its WGT_IDX row " SWC" and the other
// sections leave it out.
constexpr int kSwcSlot = 2;

std::string label_of(const FormulaRow& row) {
  std::string label(row.label);
  if (!label.empty() && label.back() == '=') label.pop_back();
  return label;
}

std::string key_of(const FormulaRow& row) {
  if (row.rating == gameguide::Rating::own_table) {
    return std::string(gameguide::kColumnKeys[static_cast<int>(row.column)]);
  }
  return label_of(row);
}

// One section of the index screens: its name, the text after the multiplier in a key,
// and whether the semi-wadcutter row is part of it.
struct IndexSection {
  FigureKind kind;
  std::string_view screen;
  std::string_view name;
  std::string_view after;
  bool swc_row;
};

constexpr IndexSection kIndexSections[] = {
    {FigureKind::wgt_idx, "G", "WGT_IDX", "", true},
    {FigureKind::pen_idx, "G", "PEN_IDX", "", false},
    {FigureKind::wetpk, "C", "WETPK", "xD", false},
    {FigureKind::gell, "C", "GELL", "xD", false},
};

}  // namespace

std::vector<Figure> report_figures(const gameguide::GameGuide& guide) {
  std::vector<Figure> figures;
  std::vector<bool> seen(gameguide::kColumnCount, false);
  auto add_rows = [&](const auto& rows, std::string_view screen) {
    for (const FormulaRow& row : rows) {
      if (row.rating == gameguide::Rating::own_table) {
        // OPTIMAL WGT and OGW are one figure rated by one table.
        if (seen[static_cast<int>(row.column)]) continue;
        seen[static_cast<int>(row.column)] = true;
      }
      figures.push_back(Figure{key_of(row), label_of(row), screen, FigureKind::formula, &row, 0});
    }
  };
  add_rows(gameguide::main_rows(), "MAIN");
  add_rows(gameguide::additional_rows(), "ADDITIONAL");
  static const common::Mask multiplier = common::parse_mask("#.##");
  for (const IndexSection& section : kIndexSections) {
    for (int slot = 1; slot <= 8; ++slot) {
      if (slot == kSwcSlot && !section.swc_row) continue;
      std::string name(section.name);
      name += ' ';
      name += slot == kSwcSlot ? "SWC" : common::format_masked(guide.xd[slot], multiplier);
      std::string key = name + std::string(section.after);
      figures.push_back(Figure{key, name, section.screen, section.kind, nullptr, slot});
    }
  }
  return figures;
}

const gameguide::LimitTable* bounds_of(const Figure& figure, const Working& w) {
  switch (figure.kind) {
    case FigureKind::formula:
      return gameguide::table_of(*figure.row, w.guide);
    case FigureKind::wgt_idx:
    case FigureKind::pen_idx:
      return &w.guide.ggw;
    case FigureKind::wetpk:
      return &w.guide.wetpk_lim;
    case FigureKind::gell:
      return &w.guide.gell_lim;
  }
  return nullptr;
}

void set_cartridge_quantities(Working& w) {
  w.q.sd = gameguide::sectional_density(w.cartridge);
  w.q.area = gameguide::frontal_area(w.cartridge);
}

void compute_range(Working& w, const std::vector<Figure>& figures, int slot, RangeFigures& out) {
  const float vel = w.cartridge.v[slot];
  out.range = w.header.rng[slot];
  out.velocity = vel;
  out.energy = gameguide::energy(w.cartridge, vel);
  // The range is shown as the first column of the screens.
  w.q.v0 = vel;
  w.q.e0 = out.energy;
  out.figures.resize(figures.size());
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& figure = figures[i];
    Rated rated;
    if (figure.kind == FigureKind::formula) {
      rated.value = gameguide::run_column(*figure.row, w, 0);
    } else {
      w.side.xp = w.guide.xd[figure.slot];
      w.values.vel = vel;
      switch (figure.kind) {
        case FigureKind::wgt_idx:
          gameguide::calc_wgt_idx(w);
          rated.value = w.values.wx;
          break;
        case FigureKind::pen_idx:
          gameguide::calc_pen_idx(w);
          rated.value = w.values.pi;
          break;
        case FigureKind::wetpk:
          gameguide::calc_wetpk(w);
          rated.value = w.values.wp;
          break;
        case FigureKind::gell:
          gameguide::calc_gell(w);
          rated.value = w.side.gel;
          break;
        case FigureKind::formula:
          break;
      }
    }
    if (figure.rated()) rated.cls = w.cls.ggn;
    out.figures[i] = rated;
  }
}

std::vector<std::size_t> shortest_first(const std::vector<float>& ranges) {
  std::vector<std::size_t> order(ranges.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ranges[a] < ranges[b]; });
  return order;
}

std::optional<float> longest_range(const Load& load, std::size_t figure, int cls) {
  std::vector<float> ranges;
  for (const RangeFigures& r : load.ranges) ranges.push_back(r.range);
  return longest_range(load, shortest_first(ranges), figure, cls);
}

std::optional<float> longest_range(const Load& load, const std::vector<std::size_t>& order,
                                   std::size_t figure, int cls) {
  std::optional<float> longest;
  for (std::size_t i : order) {
    if (load.ranges[i].figures[figure].cls < cls) break;
    longest = load.ranges[i].range;
  }
  return longest;
}

std::string class_code(int cls) {
  std::string code(gameguide::kClassCodes[cls]);
  if (code.back() == ' ') code.pop_back();
  return code;
}

std::optional<int> parse_class_code(std::string_view code) {
  std::string upper(code);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int cls = 0; cls < static_cast<int>(gameguide::kClassCodes.size()); ++cls) {
    if (upper == class_code(cls)) return cls;
  }
  return std::nullopt;
}

}  // namespace ggreport
