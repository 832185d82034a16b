/*
 * Runs the two purchase reports from one window class, with a Kind choosing the list, statement,
 * drill-down window and extra check boxes. A search turns the filter bar into bound conditions and
 * keeps them in filter_, which then feeds the list, the totals and the summary's drill-down, so
 * all three cover the same lines. Goods, supplier, class and brand choices live in the base
 * window's members, while dates and check boxes are read from the controls at search time.
 * Creation fills the trees, resets the bar and runs a first search, in that order.
 */
#include "statistics/common/purchase_report.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/field_transform/transforms.h"
#include "services/list_export/list_export.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/stock_report.h"

using htmlayout::dom::element;

namespace sta_purchase {
namespace {

constexpr const wchar_t* kFailed = L"操作失败！";

}  // namespace

// Splits at commas and trims each part. A part that is not wholly an integer becomes 0 and an
// empty part is dropped: "3, 7x,,5" gives the ids 3, 0 and 5.
std::wstring ExportWarehouses(const std::wstring& stored) {
  std::vector<int> ids;
  std::size_t start = 0;
  // With a trailing comma, start equals the size on the last pass. substr still accepts that
  // position and yields an empty part, which is skipped.
  while (start <= stored.size()) {
    const std::size_t comma = stored.find(L',', start);
    const std::wstring part =
        Trim(stored.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    int id = 0;
    try {
      std::size_t used = 0;
      id = std::stoi(part, &used);
      // stoi stops at the first character that is no digit, so "7x" would read as 7; comparing the
      // consumed length turns it into 0. Text without a number, or one too large for int, throws
      // and ends as 0 as well.
      if (used != part.size()) id = 0;
    } catch (const std::exception&) {
      id = 0;
    }
    if (!part.empty()) ids.push_back(id);
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return FieldTransform::WarehouseNames(qv::Utf8ToWide(JoinIntsA(",", ids)));
}

const Kind kCollect{false, "#goods_purchase_collect_list", "sta_purchase_collect", "purchase_collect_detail"};
const Kind kLedger{true, "#goods_purchase_detail_list", "sta_purchase_collect_detail",
                   "goods_day_send_detail"};

// Both ends of the period are inclusive. The bound names are fixed, so a filter can take one such
// period. An unlisted kind adds nothing, which leaves the report unbounded in time.
void AddDateKind(db::SqlFilter& f, int kind, const std::string& begin, const std::string& end) {
  const db::SqlValue::Members period{{"pur_begin", db::SqlValue(begin)}, {"pur_end", db::SqlValue(end)}};
  switch (kind) {
    case 1:
      f.Add(" AND po.RcvDate BETWEEN :pur_begin AND :pur_end", period);
      break;
    case 2:
      f.Add(" AND po.RegDate BETWEEN :pur_begin AND :pur_end", period);
      break;
    case 3:
      f.Add(" AND po.CHKDate BETWEEN :pur_begin AND :pur_end", period);
      break;
    case 11:
    // These two kinds test the arrival documents instead of the order. The sub-select keeps an
    // order line single even when several arrivals of its order match, where a join would repeat
    // it.
    case 12:
      f.Add(std::string(" AND pod.OrderID IN (SELECT pa.OrderID FROM g_purchase_arrivalorder pa WHERE pa.") +
                (kind == 11 ? "RegDate" : "CHKDate") + " BETWEEN :pur_begin AND :pur_end) ",
            period);
      break;
    default:
      break;
  }
}

// Without a row the window is still run, with a rec_id of 0. Errors are shown here so that they
// don't escape into the event handling.
void OpenOrderLines(win::HWND owner, void* eventParams) {
  const element row = PlatformOrderList::EventRow(eventParams);
  json::value map = json::value::make_map();
  map.set_item("method", json::value(L"GetPurchaseOrderDetail"));
  map.set_item("rec_id", json::value(row ? row.get_attribute_int(L"rec_id", 0) : 0));
  try {
    RunWindowModalByName("goods_day_send_detail", owner, &map, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
  }
}

}  // namespace sta_purchase

CPurchaseReportWindow::~CPurchaseReportWindow() = default;

void CPurchaseReportWindow::OnCreate(void*) {
  list_ = FindCtrl(this, kind_.list);
  sta_stock::FillTrees(this);
  // The reset comes before the search because the search reads the bar: the summary starts with
  // today's period under date kind 1, the ledger with kind 0 and therefore no period.
  OnReset();
  OnSearch();
}

// The goods, supplier, class and brand handlers are inherited, but they are routed by this map,
// since unhandled events go straight to CBaseWindow.
bool CPurchaseReportWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReportWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      // Each report page holds one list.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "table.listview", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsno", BUTTON_CLICK, &W::OnGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_supplier", BUTTON_CLICK, &W::OnSupplier),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_brand", SELECT_SELECTION_CHANGED, &W::OnBrand),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Each part of the bar adds its condition only when something is chosen: ids below 1 and empty
// class or brand lists restrict nothing.
std::optional<db::SqlFilter> CPurchaseReportWindow::ReadFilter() const {
  db::SqlFilter f;
  if (goodsId_ >= 1) f.AddEquals("g.GoodsID", "pur_goods", db::SqlValue(goodsId_));
  if (supplierId_ >= 1) f.AddEquals("p.ProviderID", "pur_provider", db::SqlValue(supplierId_));
  const int kind = GetCtrlInt(this, "#peroidtime", 0);
  // Dates are read only for a kind that uses them, so a bad date doesn't stop a search under kind
  // 0.
  if (kind == 1 || kind == 2 || kind == 3 || kind == 11 || kind == 12) {
    const auto b =
        sta_stock::ControlDateTime(this, "#bussiness_date_begin", "#bussiness_time_begin", L"00:00:00");
    const auto e =
        sta_stock::ControlDateTime(this, "#bussiness_date_end", "#bussiness_time_end", L"23:59:59");
    if (!b || !e) return std::nullopt;
    sta_purchase::AddDateKind(f, kind, *b, *e);
  }
  // The check boxes combine with AND. The last one keeps lines whose stocked-in count equals the
  // purchased count exactly.
  if (kind_.ledger) {
    if (GetCtrlInt(this, "#chk_bonwaycount", 0) != 0) f.Add(" AND pod.OnwayCount>0 ");
    if (GetCtrlInt(this, "#chk_brcvcount", 0) != 0) f.Add(" AND pod.StockinCount>0 ");
    if (GetCtrlInt(this, "#chk_bovercount", 0) != 0) f.Add(" AND pod.StockinCount=pod.PurchaseCount ");
  }
  if (!brands_.empty()) f.AddIdList("g.BrandID", brands_);
  if (!classes_.empty()) f.AddIdList("g.ClassID", classes_);
  return f;
}

void CPurchaseReportWindow::OnSearch() {
  const auto f = ReadFilter();
  // An invalid period returns before anything is touched, so the list, the totals and filter_
  // still belong together from the previous search.
  if (!f) {
    ShowMessage(false, L"请选择正确的起止时间！", hwnd());
    return;
  }
  SetCtrlAttr(this, "#btn_filter", L"disabled", L"1");
  if (list_) ClearListElement(list_, true);
  // Stored before the bind because ShowTotals and the summary's drill-down read filter_, not the
  // controls.
  filter_ = *f;
  try {
    if (list_) list_.xcall("page_bind", {json::value(kind_.statement), filter_.ToValue()});
    ShowTotals();
  } catch (const std::exception&) {
    // The spans of both kinds are blanked, so totals of an earlier search don't stay beside a
    // failed one.
    for (const char* s : {"#all_purchasecount", "#all_onwaycount", "#all_stockincount",
                          "#all_purchase_amount", "#all_stockin_amount", "#all_amont"})
      SetCtrlText(this, s, L"");
    ShowMessage(false, sta_purchase::kFailed, hwnd());
  }
  // Reached after success and after a caught error alike; otherwise the filter button would stay
  // disabled.
  RemoveCtrlAttr(this, "#btn_filter", L"disabled");
}

void CPurchaseReportWindow::ShowTotals() {
  // OnwayCount, StockinCount, PurchaseCount, PurchasePrice, StockinCountPrice.
  const auto cells = sta_totals::ReadTotalsRow("sta_purchase_collect_bottom", filter_);
  // A missing row, a short row or a NULL cell all show as 0 here, unlike sta_totals::ShowTotals,
  // which leaves the span empty.
  const auto cell = [&](std::size_t i) { return i < cells.size() && cells[i] ? *cells[i] : decimal(0); };
  const auto count = [&](std::size_t i) {
    // The ledger shows counts with four decimals, the summary rounds them down: 12.75 becomes
    // "12.7500" or "12".
    return kind_.ledger ? cell(i).ToString(4) : cell(i).Floor().ToString(0);
  };
  SetCtrlTextUtf8(this, "#all_purchasecount", count(2));
  SetCtrlTextUtf8(this, "#all_onwaycount", count(0));
  SetCtrlTextUtf8(this, "#all_stockincount", count(1));
  if (kind_.ledger) {
    SetCtrlTextUtf8(this, "#all_amont", cell(3).ToString(4));
  } else {
    SetCtrlTextUtf8(this, "#all_purchase_amount", cell(3).ToString(4));
    SetCtrlTextUtf8(this, "#all_stockin_amount", cell(4).ToString(4));
  }
}

// Only the bar is reset; the list and filter_ keep the last search until the next one.
void CPurchaseReportWindow::OnReset() {
  SetCtrlText(this, "#edt_goodsno", L"");
  SetCtrlCaption(this, "#btn_select_goodsno", L"...");
  SetCtrlInt(this, "#select_brand", -1);
  SetCtrlInt(this, "#select_class", -1);
  SetCtrlText(this, "#suppliername", L"");
  SetCtrlCaption(this, "#btn_select_supplier", L"...");
  SetCtrlInt(this, "#peroidtime", kind_.ledger ? 0 : 1);
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  SetCtrlText(this, "#bussiness_time_begin", L"00:00:00");
  SetCtrlText(this, "#bussiness_time_end", L"23:59:59");
  // ReadFilter takes the goods and supplier from members, not from the texts blanked above, so
  // clearing the controls alone would leave the old conditions in force.
  ClearChoices();
}

void CPurchaseReportWindow::OnExport() {
  ListExport::CellConverter convert;
  // Only the ledger needs its state codes and warehouse id lists turned into text. The summary
  // passes an empty converter.
  if (kind_.ledger)
    convert = [](const std::wstring& field, const std::wstring& value) {
      if (field == L"CurStatus") return sta_stock::PurchaseStateText(value);
      if (field == L"WarehouseIDList") return sta_purchase::ExportWarehouses(value);
      return value;
    };
  sta_stock::ExportReport(this, list_, convert);
}

// A ledger row opens the lines of its purchase order. A summary row stands for a SKU, so its id
// goes along with the filter of the last search, and edits made in the bar since then don't affect
// the drill-down.
bool CPurchaseReportWindow::OnRowDblClick(const element&, void* params) {
  if (kind_.ledger) {
    sta_purchase::OpenOrderLines(hwnd(), params);
    return true;
  }
  const element row = PlatformOrderList::EventRow(params);
  json::value map = json::value::make_map();
  map.set_item("spec_id", json::value(row ? row.get_attribute_int(L"rec_id", 0) : 0));
  map.set_item("sql", filter_.ToValue());
  try {
    RunWindowModalByName(kind_.drill, hwnd(), &map, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}
