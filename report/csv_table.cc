/*
 * Turns rated loads into CSV text appended to a caller's string, so a catalog can go out in pieces
 * or whole. `header` and `rows` walk the same figure list and make the same rated test, which
 * keeps the columns aligned.
 */
#include "report/csv_table.h"

#include "common/csv_writer.h"
#include "gameguide/classes.h"

namespace ggreport {

// Keeps a reference to `figures`, so the list must outlive the table. The class codes are made
// into cells once here instead of for every row.
CsvTable::CsvTable(const std::vector<Figure>& figures) : figures_(figures) {
  for (int cls = 0; cls < gameguide::kClassCount; ++cls)
    class_codes_.push_back(common::csv_text_cell(class_code(cls)));
}

void CsvTable::header(std::string& out) const {
  common::CsvWriter csv(out);
  for (const char* name :
       {"position", "name", "description", "diameter", "weight", "range", "velocity", "energy"}) {
    csv.text(name);
  }
  for (const Figure& figure : figures_) {
    csv.text(figure.key);
    // A rated figure takes two columns, an unrated one a single column; `rows` must make the same
    // choice.
    if (figure.rated()) csv.text(figure.key + " class");
  }
  csv.end_row();
}

void CsvTable::rows(const Load& load, std::string& out) const {
  const gameguide::Cartridge& c = load.cartridge;
  // The load's texts stand in every row of it.
  const std::string name = common::csv_text_cell(c.name);
  const std::string description = common::csv_text_cell(c.desc);
  common::CsvWriter csv(out);
  for (const RangeFigures& at : load.ranges) {
    csv.number(static_cast<long>(load.position));
    csv.cell(name);
    csv.cell(description);
    csv.number(c.dia);
    csv.number(c.wgt);
    csv.number(at.range);
    csv.number(at.velocity);
    csv.number(at.energy);
    // Expects `at.figures` in the order of `figures_` and no shorter. A rated figure needs a class
    // from 0 up, because the class is the index into `class_codes_` and -1 would fall outside it.
    for (std::size_t i = 0; i < figures_.size(); ++i) {
      csv.number(at.figures[i].value);
      if (figures_[i].rated()) csv.cell(class_codes_[static_cast<std::size_t>(at.figures[i].cls)]);
    }
    csv.end_row();
  }
}

std::string csv_table(const Report& report) {
  const CsvTable table(report.figures);
  std::string out;
  table.header(out);
  for (const Load& load : report.loads) table.rows(load, out);
  return out;
}

}  // namespace ggreport
