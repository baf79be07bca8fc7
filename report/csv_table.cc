#include "report/csv_table.h"

#include <vector>

#include "report/text_forms.h"

namespace ggreport {

namespace {

void add_row(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += csv_field(fields[i]);
  }
  out += "\r\n";
}

}  // namespace

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_table(const Report& report) {
  std::string out;
  std::vector<std::string> fields{"position", "name",  "description", "diameter",
                                  "weight",   "range", "velocity",    "energy"};
  for (const Figure& figure : report.figures) {
    fields.push_back(figure.key);
    if (figure.rated()) fields.push_back(figure.key + " class");
  }
  add_row(out, fields);
  for (const Load& load : report.loads) {
    const spcalc::Cartridge& c = load.cartridge;
    for (const RangeFigures& at : load.ranges) {
      fields = {whole(load.position),
                c.name,
                c.desc,
                round_trip(c.dia),
                round_trip(c.wgt),
                round_trip(at.range),
                round_trip(at.velocity),
                round_trip(at.energy)};
      for (std::size_t i = 0; i < report.figures.size(); ++i) {
        fields.push_back(round_trip(at.figures[i].value));
        if (report.figures[i].rated()) fields.push_back(class_code(at.figures[i].cls));
      }
      add_row(out, fields);
    }
  }
  return out;
}

}  // namespace ggreport
