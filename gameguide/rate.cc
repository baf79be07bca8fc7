#include "gameguide/rate.h"

#include "common/csv_writer.h"
#include "common/mask.h"
#include "gameguide/index_formulas.h"

namespace gameguide {

namespace {

// The semi-wadcutter multiplier: the G screen names its WGT_IDX row " SWC" and the other
// sections leave it out.
constexpr int kSwcSlot = 2;

std::string label_of(const FormulaRow& row) {
  std::string label(row.label);
  if (!label.empty() && label.back() == '=') label.pop_back();
  return label;
}

std::string key_of(const FormulaRow& row) {
  if (row.rating == Rating::own_table) {
    return std::string(kColumnKeys[static_cast<int>(row.column)]);
  }
  return label_of(row);
}

// One section of the index screens: its name, the text after the multiplier in a name,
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

// The value of an index figure at the current VEL, with its class set.
float index_value(const Figure& figure, Working& w) {
  w.side.xp = w.guide.xd[figure.slot];
  switch (figure.kind) {
    case FigureKind::wgt_idx:
      calc_wgt_idx(w);
      return w.values.wx;
    case FigureKind::pen_idx:
      calc_pen_idx(w);
      return w.values.pi;
    case FigureKind::wetpk:
      calc_wetpk(w);
      return w.values.wp;
    case FigureKind::gell:
      calc_gell(w);
      return w.side.gel;
    case FigureKind::formula:
      break;
  }
  return 0;
}

}  // namespace

std::vector<Figure> figure_list(const GameGuide& guide) {
  std::vector<Figure> figures;
  std::vector<bool> seen(kColumnCount, false);
  auto add_rows = [&](const auto& rows, std::string_view screen) {
    for (const FormulaRow& row : rows) {
      if (row.rating == Rating::own_table) {
        // OPTIMAL WGT and OGW are one figure rated by one table.
        if (seen[static_cast<int>(row.column)]) continue;
        seen[static_cast<int>(row.column)] = true;
      }
      figures.push_back(Figure{key_of(row), label_of(row), screen, FigureKind::formula, &row, 0});
    }
  };
  add_rows(main_rows(), "MAIN");
  add_rows(additional_rows(), "ADDITIONAL");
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

const LimitTable* bounds_of(const Figure& figure, const GameGuide& guide) {
  switch (figure.kind) {
    case FigureKind::formula:
      return table_of(*figure.row, guide);
    case FigureKind::wgt_idx:
    case FigureKind::pen_idx:
      return &guide.ggw;
    case FigureKind::wetpk:
      return &guide.wetpk_lim;
    case FigureKind::gell:
      return &guide.gell_lim;
  }
  return nullptr;
}

std::string RatedFigure::value_text() const { return common::shortest_text(value); }

Rater::Rater(const GameGuide& guide, const Settings& settings) : figures_(figure_list(guide)) {
  w_.guide = guide;
  w_.settings = settings;
  rated_.resize(figures_.size());
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    rated_[i].name = figures_[i].key;
    rated_[i].rated = figures_[i].rated();
  }
}

const std::vector<RatedFigure>& Rater::rate(const Load& load) {
  // Every value that a formula reads is set afresh, in the order of the figures.
  Working& w = w_;
  w.cartridge.dia = load.diameter;
  w.cartridge.wgt = load.weight;
  w.side = SideValues{};
  w.cls = ClassState{};
  // The range is the first column of the screens.
  w.q.sd = sectional_density(w.cartridge);
  w.q.area = frontal_area(w.cartridge);
  w.q.v0 = load.velocity;
  w.q.e0 = energy(w.cartridge, load.velocity);
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    const Figure& figure = figures_[i];
    RatedFigure& rated = rated_[i];
    if (figure.kind == FigureKind::formula) {
      rated.value = run_column(*figure.row, w, 0);
    } else {
      w.values.vel = load.velocity;
      rated.value = index_value(figure, w);
    }
    rated.cls = rated.rated ? w.cls.ggn : -1;
  }
  return rated_;
}

void Rater::rate(const Load& load, std::vector<RatedFigure>& out) { out = rate(load); }

void rate(const Load& load, const GameGuide& guide, const Settings& settings,
          std::vector<RatedFigure>& out) {
  Rater(guide, settings).rate(load, out);
}

std::vector<RatedFigure> rate(const Load& load, const GameGuide& guide, const Settings& settings) {
  std::vector<RatedFigure> rated;
  rate(load, guide, settings, rated);
  return rated;
}

}  // namespace gameguide
