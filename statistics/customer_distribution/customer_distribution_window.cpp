/*
 * Shows how customers spread over province, class, power or sex, as a list and as a pie chart with
 * a legend. GetBrowserData picks a statement from the two selectors, binds the list to it, reads
 * the same rows for the chart and returns them as JSON, which DrawChart turns into a picture and
 * legend rows. Search and cancel both go through ReloadChart and differ only in cancelled_, which
 * has to be set before that call.
 */
#include "statistics/customer_distribution/customer_distribution_window.h"

#include <soci/soci.h>

#include <exception>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/chart/pie_chart.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

// One sector of the pie: the first column of the statement as its label, the second as its size.
struct ChartRow {
  std::wstring group;
  long long count = 0;
};

}  // namespace

const WindowClassRegistration& CCustomerDistributionWindow::Registration() {
  static const WindowClassRegistration r{"CustomerDistributionWindow",
                                         "CCustomerDistributionWindow",
                                         L"statistic/sta_customer/customer_distribution.html",
                                         L"客户分布",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// The handle is let go in the destructor body, which runs before the members and base classes are
// destroyed.
CCustomerDistributionWindow::~CCustomerDistributionWindow() {
  list_ = element();
}

// The selectors count from 1 and the table from 0: mode 2 with time type 2 reads keys[1][1],
// customer_distribution__byclass_last_time. Rows must stay in the order of the mode values and
// columns in that of the time types.
const char* CCustomerDistributionWindow::StatementKey(int mode, int timeType) {
  static const char* const keys[4][2] = {
      {"customer_distribution__byprovince_time", "customer_distribution__byprovince_last_time"},
      {"customer_distribution__byclass_time", "customer_distribution__byclass_last_time"},
      {"customer_distribution__bypower_time", "customer_distribution__bypower_last_time"},
      {"customer_distribution__bysex_time", "customer_distribution__bysex_last_time"},
  };
  // The range test has to come before the lookup, since a 0 would index in front of the table.
  // Null tells GetBrowserData to run no statement for the selection.
  if (mode < 1 || mode > 4 || timeType < 1 || timeType > 2) return nullptr;
  return keys[mode - 1][timeType - 1];
}

// The first bind is made directly with the by-province statement, and its failure is reported
// here. The chart is loaded after the try block, so it is attempted even when that bind failed.
void CCustomerDistributionWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#distribution_list");
  try {
    // The page's date fields start empty: today and the month's first day are written here.
    SetCtrlText(this, "#date_search_end", GetDateText(0));
    const std::wstring end = GetCtrlText(this, "#date_search_end");
    SetCtrlText(this, "#date_search_begin", GetMonthStartText());
    const std::wstring begin = GetCtrlText(this, "#date_search_begin");
    if (list_)
      list_.xcall("bind", {json::value("customer_distribution__byprovince_time"), json::value(begin + L" 00:00:00"),
                           json::value(end + L" 00:00:00")});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    win::SetFocus(hwnd());
  }
  // The chart page loaded by itself and asked for its data at once.
  ReloadChart();
}

bool CCustomerDistributionWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCustomerDistributionWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Despite its name it also rebinds the list, so the list and the chart come from the same
// statement and dates. The argument is ignored. Errors do not leave the method: they are shown and
// returned as an object with a code.
std::wstring CCustomerDistributionWindow::GetBrowserData(const std::wstring&) {
  try {
    // Both selectors default to 0, a value StatementKey refuses.
    const int mode = GetCtrlInt(this, "#sel_search_mod", 0);
    const int timeType = GetCtrlInt(this, "#sel_search_time", 0);
    const std::string begin = qv::WideToUtf8(GetCtrlText(this, "#date_search_begin")) + " 00:00:00";
    const std::string end = qv::WideToUtf8(GetCtrlText(this, "#date_search_end")) + " 00:00:00";
    std::vector<ChartRow> rows;
    const auto run = [&](const char* key) {
      if (list_) {
        json::value result;
        list_.xcall("page_bind", {json::value(key), json::value(begin), json::value(end)}, &result);
        // The list reports a failed statement through its result instead of throwing. Turning it
        // into an exception skips the chart query and leads to the same failure object as a
        // database error.
        if (result.is_map() && result.get_item("code").get(0) != 0)
          throw std::runtime_error(result.get_item("error").to_utf8());
      }
      std::vector<ChartRow> read;
      ForEachServerRow(
          key,
          [&](const soci::row& r) {
            read.push_back({qv::Utf8ToWide(db::CellText(r, 0)), db::CellInt(r, 1)});
            return true;
          },
          {db::SqlValue(begin), db::SqlValue(end)});
      // Replaces the rows instead of appending. After a cancel this lambda can run twice, first
      // for the selection and then for the default grouping, and the second result must stand
      // alone.
      rows = std::move(read);
    };
    if (const char* key = StatementKey(mode, timeType)) run(key);
    // A cancelled search falls back to the default grouping for the dates in the bar.
    if (cancelled_) run("customer_distribution__byprovince_time");
    json::value data = json::value::make_map();
    // Without rows the object carries only the radius and centre, with no key or value arrays.
    if (!rows.empty()) {
      json::value keys = json::value::make_array(), values = json::value::make_array();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // The "%%" is a placeholder that DrawChart fills in: the label "A%%--" with a share of 40
        // ends up as "A40%--". Keys and values use the same index, which is what ties a label to
        // its count.
        keys.set_item(static_cast<int>(i), json::value(rows[i].group + L"%%--"));
        values.set_item(static_cast<int>(i), json::value(rows[i].count));
      }
      data.set_item("key", keys);
      data.set_item("value", values);
    }
    // With the centre at 350 and a radius of 250 the circle spans 100 to 600 on both axes.
    data.set_item("radius", json::value(250));
    data.set_item("center_x", json::value(350));
    data.set_item("center_y", json::value(350));
    return data.to_string(json::CVT_JSON_LITERAL);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
    win::SetFocus(hwnd());
    // A successful answer has no "code", and DrawChart relies on that to tell the two apart;
    // adding one to the normal data would stop the chart from being redrawn.
    json::value failure = json::value::make_map();
    failure.set_item("code", json::value(-99));
    failure.set_item("msg", json::value(kNetworkError));
    return failure.to_string(json::CVT_JSON_LITERAL);
  }
}

// Because the data comes from GetBrowserData, a redraw also queries the server and rebinds the
// list.
void CCustomerDistributionWindow::ReloadChart() {
  DrawChart(GetBrowserData());
}

// Works from the JSON text alone and does not look at the selectors. Picture and legend are
// independent: either element may be absent and the other is still updated.
void CCustomerDistributionWindow::DrawChart(const std::wstring& text) {
  const json::value data = json::value::from_string(text, json::CVT_JSON_LITERAL);
  const element picture = FindCtrl(this, "#widget_pie");
  const element legend = FindCtrl(this, "#pie_legend");
  // The failure object has no key: the last chart stays, as the chart page left it.
  if (!data.is_map() || !data.get_item("code").is_undefined()) return;
  const json::value keys = data.get_item("key"), values = data.get_item("value");
  std::vector<long long> counts;
  for (int i = 0; i < values.length(); ++i) counts.push_back(values.get_item(i).get(0LL));
  qvchart::PieLayout layout;
  layout.radius = data.get_item("radius").get(250);
  layout.centerX = data.get_item("center_x").get(350);
  layout.centerY = data.get_item("center_y").get(350);
  // The picture reaches 10 pixels past the circle's right and lower edge: 350 + 250 + 10 gives 610
  // each way.
  layout.width = layout.centerX + layout.radius + 10;
  layout.height = layout.centerY + layout.radius + 10;
  if (picture) {
    const std::string url = qvchart::PngDataUrl(qvchart::DrawPiePng(counts, layout));
    // An empty URL goes out as null instead of as an empty source. The converted text is a
    // temporary, valid until this call returns.
    picture.set_attribute(L"src", url.empty() ? nullptr : qv::Utf8ToWide(url).c_str());
  }
  if (!legend) return;
  // Old rows go first, or each reload would add another legend below the last.
  legend.clear_children();
  // The shares are computed from the counts in their original order, so index i means the same
  // sector in shares, labels and colours. The loop ends at the shorter of labels and shares.
  const std::vector<int> shares = qvchart::PieShares(counts);
  for (int i = 0; i < keys.length() && i < static_cast<int>(shares.size()); ++i) {
    // The chart library wrote a label's "%%" as the sector's share.
    std::wstring label = keys.get_item(i).get(L"");
    // Only the first "%%" is replaced; a label without one is shown as it is.
    const std::size_t at = label.find(L"%%");
    if (at != std::wstring::npos) label.replace(at, 2, std::to_wstring(shares[i]) + L"%");
    element row = element::create(*legend.document(), L"tr");
    legend.append(row);
    // The round swatch sits inside its cell: a cell takes the row's height.
    element swatch = element::create(*legend.document(), L"td");
    row.append(swatch);
    swatch.set_attribute(L"class", L"swatch");
    element dot = element::create(*legend.document(), L"div");
    swatch.append(dot);
    dot.set_attribute(L"class", L"dot");
    // The colour is chosen by position, so sorting or skipping legend rows would pair labels with
    // the wrong sectors.
    const std::wstring colour = qv::Utf8ToWide(qvchart::PieColourText(static_cast<std::size_t>(i)));
    dot.set_style_attribute(L"background-color", colour.c_str());
    element text = element::create(*legend.document(), L"td", label);
    row.append(text);
    text.set_attribute(L"class", L"label");
  }
}

// cancelled_ is cleared before the reload because GetBrowserData reads it during that call; left
// true, the by-province result would overwrite the chosen grouping.
void CCustomerDistributionWindow::OnSearch() {
  const element button = FindCtrl(this, "#btn_search");
  if (button) button.set_attribute(L"disabled", L"1");
  // The chart page asked only after the handler had cleared the flag.
  cancelled_ = false;
  ReloadChart();
  if (button) button.remove_attribute(L"disabled");
}

// The flag stays set until the next search. Dates and selectors are not touched, so the default
// grouping covers the range still shown in the bar.
void CCustomerDistributionWindow::OnCancelSearch() {
  cancelled_ = true;
  ReloadChart();
}

void CCustomerDistributionWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

QV_REGISTER_WINDOW(CCustomerDistributionWindow);
