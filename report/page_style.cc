/*
 * Supplies the fixed CSS and JavaScript of the report page and builds the short texts and colours
 * that vary with a load or a class. The style sheet and the script are constant text and meet the
 * page's markup only through names: a class, attribute or custom property renamed on one side has
 * to be renamed on the other. The script changes state by setting classes such as picked and on,
 * and the style sheet gives these their look. The other functions work from their arguments alone
 * and keep nothing between calls, so they can be called in any order.
 */
#include "report/page_style.h"

#include "gameguide/quarry.h"
#include "report/text_forms.h"

namespace ggreport {

// The view points at a string literal, so it stays valid for the whole run. The sheet reads
// --digits without setting it, so the page has to define it on the table or above it. Sticky
// columns get their left offsets by adding up the widths before them: with --digits 3, .pos is 3 *
// 8 + 24 = 48px wide, .name starts at 48px, .bullet at 248px and .count at 448px. This holds only
// while width, min-width and max-width agree, so change widths through the variables, which the
// phone and print rules also override. Header cells of these columns need the higher z-index to
// cover both scrolling directions.
std::string_view page_style() {
  // One colour per class, light to dark from pest to the heaviest game, so that dark
  // text stays readable on all of them.
  return R"(
body{font:14px/1.35 system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;color:#222;margin:16px 20px;background:#fff}
h1{font-size:22px;margin:0 0 4px}h2{font-size:18px;margin:22px 0 6px}
p{margin:4px 0;max-width:72em}h1,h2,p{overflow-wrap:anywhere}.meta{color:#555}
.c0{background:#eeeeee;fill:#eeeeee}.c1{background:#e3edf7;fill:#e3edf7}.c2{background:#d2e3f3;fill:#d2e3f3}
.c3{background:#bfd8ee;fill:#bfd8ee}.c4{background:#abcce8;fill:#abcce8}.c5{background:#bfe5d5;fill:#bfe5d5}
.c6{background:#a6dcc3;fill:#a6dcc3}.c7{background:#8fd2b0;fill:#8fd2b0}.c8{background:#e4f0a0;fill:#e4f0a0}
.c9{background:#f6e88a;fill:#f6e88a}.c10{background:#fad37a;fill:#fad37a}.c11{background:#f8b46c;fill:#f8b46c}
.c12{background:#f4945f;fill:#f4945f}.c13{background:#ee7c6c;fill:#ee7c6c}.c14{background:#e2728a;fill:#e2728a}
.c15{background:#cf78ad;fill:#cf78ad}
.classes{display:flex;flex-wrap:wrap;gap:4px;margin:6px 0;padding:0;list-style:none}
.classes li{padding:2px 7px;border-radius:3px;font-size:12px}.classes li.goal{outline:2px solid #111}
.scroll{overflow:auto;max-height:62vh;border:1px solid #bbb;max-width:100%}
table.summary{border-collapse:separate;border-spacing:0;font-size:12px;--pos:calc(var(--digits) * 8px + 24px);--name:200px;--bullet:200px}
.summary th,.summary td{border-right:1px solid #fff;border-bottom:1px solid #fff;padding:1px 4px;white-space:nowrap;box-sizing:border-box}
.summary thead th{position:sticky;background:#f4f4f4;z-index:2;font-weight:600;vertical-align:bottom}
.summary thead tr.screens th{top:0;height:18px;text-align:left}.summary thead tr.keys th{top:21px}
.summary th.key{text-align:center;padding:4px 1px;font-weight:500}
.summary th.key .k{display:inline-block;writing-mode:vertical-rl;transform:rotate(180deg);text-align:left}
.summary th .dir{display:inline-block;min-width:1em;font-size:10px;color:#124}.summary th.key .dir{display:block;height:12px}
.summary td.r{text-align:right;min-width:26px}.summary td.all,.legend .all{font-weight:700}
.summary td.short::after,.legend .short::after{content:"\2013";color:#666}.summary td.short{text-align:center}
.summary .pos,.summary .name,.summary .bullet{position:sticky;background:#fff;z-index:1;overflow:hidden;text-overflow:ellipsis}
.summary thead .pos,.summary thead .name,.summary thead .bullet{z-index:3;background:#f4f4f4}
.summary .pos{left:0;width:var(--pos);min-width:var(--pos);max-width:var(--pos);text-align:right}
.summary .name{left:var(--pos);width:var(--name);min-width:var(--name);max-width:var(--name)}
.summary .bullet{left:calc(var(--pos) + var(--name));width:var(--bullet);min-width:var(--bullet);max-width:var(--bullet);border-right:2px solid #999}
.summary .count{position:sticky;z-index:1;left:calc(var(--pos) + var(--name) + var(--bullet));min-width:30px;border-right:2px solid #999;background:#eef2f6}
.summary thead .count{z-index:3}
.summary td.bullet{color:#444}
.summary thead tr.keys th{cursor:pointer}.summary thead th[aria-sort]{background:#dde6ee}
.summary tbody tr{cursor:pointer}.summary tbody tr:hover td{filter:brightness(.93)}
.summary tbody tr.on td{box-shadow:inset 0 -2px #111}
.legend{margin:8px 0 0;font-size:13px;max-width:72em}.legend h3{font-size:15px;margin:10px 0 4px}.legend h4{font-size:13px;margin:8px 0 2px}
.legend dl{display:grid;grid-template-columns:max-content 1fr;gap:2px 10px;margin:0}
.legend dt{font-weight:600;text-align:right}.legend dd{margin:0}
.legend .cell{display:inline-block;min-width:26px;padding:0 4px;text-align:center;background:#f6e88a;font-weight:400}
@media (max-width:600px){
body{margin:10px 8px}table.summary{--name:92px;--bullet:64px}
.summary td.name,.summary td.bullet{white-space:normal;overflow-wrap:anywhere;font-size:11px;line-height:1.2}
.legend dl{grid-template-columns:minmax(0,max-content) minmax(0,1fr)}
}
details{margin:6px 0 10px}summary{cursor:pointer;color:#444}
.loads{display:flex;flex-wrap:wrap;gap:2px 12px;margin:6px 0 10px;padding:0;list-style:none;font-size:12px}
.loads li{cursor:pointer;overflow-wrap:anywhere}.loads li.on{font-weight:700;text-decoration:underline}
.loads i{display:inline-block;width:18px;height:4px;margin-right:4px;vertical-align:middle}
.charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(560px,100%),1fr));gap:14px}
figure.chart{margin:0;border:1px solid #ddd;padding:4px}
figure.chart figcaption{font-weight:600;font-size:13px;margin:0 0 2px 4px}
svg.chart{display:block;width:100%;max-width:600px;height:auto;font-size:10px}
svg.chart .plot{fill:none;stroke:#999}svg.chart .tick{stroke:#ccc;stroke-width:.5}
svg.chart .goal{stroke:#111;stroke-width:1.5;stroke-dasharray:6 3}
svg.chart .band text{fill:#333}svg.chart rect.band{opacity:.8}
.ln{fill:none;stroke-width:1.4;opacity:.85}.ln:hover{stroke-width:3.5;opacity:1}
body.picked .ln{opacity:.12}body.picked .ln.on{opacity:1;stroke-width:3}
@media print{
@page{size:landscape;margin:10mm}
*{color:#000 !important;background:#fff !important;box-shadow:none !important;filter:none !important}
body{margin:0;font-size:10px}h1{font-size:16px}h2{font-size:13px;break-after:avoid}
.scroll{overflow:visible;max-height:none;border:0}
table.summary{font:7px/1.2 "Arial Narrow","Liberation Sans Narrow",Arial,"Liberation Sans",Helvetica,sans-serif;font-stretch:condensed;--pos:calc(var(--digits) * 4px + 8px);--name:80px;--bullet:80px}
.summary th,.summary td{position:static !important;padding:0 .5px;border-right:1px solid #ccc;border-bottom:1px solid #ccc}
.summary td.r{min-width:0}.summary .name,.summary .bullet{white-space:normal;overflow:visible}
.summary th.key{padding:2px 0}.summary th .dir{font-size:7px}.summary th.key .dir{height:9px}
.summary tr{break-inside:avoid}.legend{font-size:9px;max-width:none}
.legend dl.keys{grid-template-columns:max-content 1fr max-content 1fr}
.classes li{border:1px solid #000}.charts{display:block}figure.chart{break-inside:avoid;margin:0 0 8px}
svg.chart rect.band{fill:#fff;stroke:#bbb;opacity:1}svg.chart text{fill:#000}
}
)";
}

// One listener on the document handles picking, so it goes on working after a sort, which moves
// the existing rows with appendChild. Picks are keyed by data-load, and body keeps picked while at
// least one load is on. Sorting uses a header's position in tr.keys as the cell index, so body
// rows need one cell per header in the same order, and each header needs a .dir element. The
// starting column is read from aria-sort, so a first click there reverses it. In number columns a
// blank becomes null and is placed before the direction factor applies; ties compare data-load as
// numbers.
std::string_view page_script() {
  // A click on a header of the table's lower header row sorts the rows by that column,
  // first in the order its data-first names (ranges and counts largest first, load
  // numbers and texts from the lowest), blank cells last either way; a second click on it
  // turns the order round. The sorted column carries aria-sort and its mark, ▲ or ▼.
  // Rows that tie keep the catalog order.
  return R"(
(function () {
  var picked = {};
  function toggle(n) {
    picked[n] = !picked[n];
    var any = false;
    for (var k in picked) { if (picked[k]) { any = true; } }
    document.body.classList.toggle('picked', any);
    document.querySelectorAll('[data-load="' + n + '"]').forEach(function (e) {
      e.classList.toggle('on', picked[n]);
    });
  }
  document.addEventListener('click', function (e) {
    var t = e.target.closest('[data-load]');
    if (t) { toggle(t.getAttribute('data-load')); }
  });
  var headers = document.querySelectorAll('table.summary tr.keys th');
  var sorted = { column: -1, up: false };
  headers.forEach(function (th, column) {
    if (th.hasAttribute('aria-sort')) {
      sorted = { column: column, up: th.getAttribute('aria-sort') === 'ascending' };
    }
  });
  headers.forEach(function (th, column) {
    var text = th.getAttribute('data-sort') === 'text';
    th.addEventListener('click', function () {
      var up = sorted.column === column ? !sorted.up
                                        : th.getAttribute('data-first') === 'ascending';
      sorted = { column: column, up: up };
      headers.forEach(function (h) {
        h.removeAttribute('aria-sort');
        h.querySelector('.dir').textContent = '';
      });
      th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      th.querySelector('.dir').textContent = up ? '\u25b2' : '\u25bc';
      var body = th.closest('table').tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      function key(row) {
        var cell = row.cells[column].textContent;
        if (text) { return cell; }
        return cell === '' ? null : parseFloat(cell);
      }
      rows.sort(function (a, b) {
        var x = key(a), y = key(b), order = 0;
        if (x === y) {
          order = 0;
        } else if (x === null) {
          order = 1;
        } else if (y === null) {
          order = -1;
        } else {
          order = (text ? x.localeCompare(y) : x - y) * (up ? 1 : -1);
        }
        return order || a.getAttribute('data-load') - b.getAttribute('data-load');
      });
      rows.forEach(function (row) { body.appendChild(row); });
    });
  });
})();
)";
}

// The product is cut to a whole number before the remainder, since % needs integers. Index 1 gives
// hue 137 with the second shade, hsl(137,80%,30%); index 3 gives 412.524, cut to 412, so hue 52
// with the first shade again. The same index gives the same colour on each call, so separate parts
// of the page agree without sharing a table.
std::string load_colour(std::size_t index) {
  // Hues a golden angle apart, in three shades, so that neighbours in the catalog differ.
  const long hue = static_cast<long>(index * 137.508) % 360;
  // Saturation and lightness, ready to follow the hue inside hsl(). The number of entries has to
  // match the index % 3 below.
  static const char* const kShades[] = {"70%,38%", "80%,30%", "60%,47%"};
  return "hsl(" + whole(hue) + "," + kShades[index % 3] + ")";
}

// An empty game means that no quarry was named, and the class text stands alone. The comparison is
// with the whole quarry list and is exact: for a class whose list is "elk, moose", the name "elk"
// differs and gives "elk (class 3 elk, moose)".
std::string goal_text(int cls, std::string_view game) {
  // Built first because both results contain it, either alone or in the brackets.
  const std::string cls_text = "class " + gameguide::class_text(cls);
  // "class 2 deer" says it all when the name is the class's own quarry.
  if (game.empty() || game == gameguide::quarry_names(cls)) return cls_text;
  // The view is copied into a string because + does not join a string_view to a string.
  return std::string(game) + " (" + cls_text + ")";
}

// Joins name, weight and description in that order; the description is the one part that may be
// missing.
std::string load_title(const Load& load) {
  const gameguide::Cartridge& c = load.cartridge;
  // The limit applies to the name and the description separately, so a full title can be longer
  // than kLongestText. The weight is never cut.
  std::string title = shortened_for_page(c.name, kLongestText) + ", " + plain(c.wgt) + " gr";
  // The separating space is added together with the description, so a load without one ends in
  // "gr" with no trailing blank.
  if (!c.desc.empty()) title += " " + shortened_for_page(c.desc, kLongestText);
  return title;
}

}  // namespace ggreport
