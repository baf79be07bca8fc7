#ifndef REPORT_SUMMARY_TEXT_H_
#define REPORT_SUMMARY_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "report/catalog_report.h"
#include "report/html_page.h"

namespace ggreport {

/// Columns of the text summary at most: it fits a terminal of 100 columns.
inline constexpr std::size_t kTextColumns = 100;

/// The longest range of the report's catalog, yd (0 for none).
float last_range(const Report& report);

/// "Game-guide report of RIFLE.DAT", and " for elk" with a quarry asked for by name.
std::string report_title(const Report& report, std::string_view game);

/// What the catalog holds and which of its loads are shown, in words, as the page and the
/// text summary say it at their top: "The catalog holds 215 loads; the page shows 20 of
/// them, ranked by how many of the 61 rated figures reach elk (class 3 elk, moose) at 300 yd
/// ...". `shown_in` names where they are shown ("the page", "the table").
std::string loads_notice(const Report& report, int cls, const PageNotice& notice,
                         std::string_view shown_in);

/// The page's summary table as fixed-width text, within kTextColumns: a title line, the
/// notice, then the page's first columns (record number, load, bullet, with a ranking
/// range its count of figures there, and as many rated figures as fit, each cell the
/// longest range out to which the load reaches class `cls`, "-" where it falls short at
/// the first range), the loads in the page's order, and what the cells mean. Catalog
/// texts are cut to their column and their control characters shown as "?".
std::string summary_text(const Report& report, int cls, const PageNotice& notice);

}  // namespace ggreport

#endif  // REPORT_SUMMARY_TEXT_H_
