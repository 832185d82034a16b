/*
 * Shows archived stock-out bills in a paged list and the details of a clicked one in three further
 * tables. Keyword search, type choice and cancel each end in PageBind, which gives the list a
 * query key and its values, so a new choice replaces the earlier one and the filters don't add up.
 * A click on a row passes its rec_id to the detail, log and note tables. The window itself queries
 * the server directly just to turn an order number into an id.
 */
#include "orders/stockout_history/stockout_history_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/tree_dropdown.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kStockoutHisAllKey[] = "stock_history_io__stockoutlist_all";
const char kStockoutHisDetailKey[] = "stock_history_io__get_stockout_detail";
const char kStockoutHisLogKey[] = "stock_history_io__get_stockout_log";
const char kStockoutHisNoteKey[] = "stock_history_io__get_stockout_note";
// Only the archive is searched: an order still live counts as unknown here.
const char kStockoutHisTradeSql[] = "SELECT TradeID FROM g_trade_his_tradelist WHERE TradeNO=:TradeNO";

// Page text is wide, while the query values are handed over as UTF-8.
json::value StockoutHisText(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

}  // namespace

const WindowClassRegistration& CStockoutHistoryWindow::Registration() {
  static const WindowClassRegistration r{"StockoutHistoryWindow", "CStockoutHistoryWindow",
                                         L"trade/trade_history/stockout_history.html", L"历史出库单", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockoutHistoryWindow::~CStockoutHistoryWindow() { stockoutList_ = stockoutDetailList_ = noteList_ = element(); }

void CStockoutHistoryWindow::OnCreate(void*) {
  stockoutList_ = FindCtrl(this, "#stockout_list");
  stockoutDetailList_ = FindCtrl(this, "#stockout_detail");
  noteList_ = FindCtrl(this, "#trade_notelist");
  if (stockoutDetailList_) stockoutDetailList_.xcall("attach", {json::value(kStockoutHisDetailKey)});
  // The causes come as (id, father, name) rows: a list bind would show the father.
  try {
    // A failure here costs the user the causes in the drop-down and a message; the full list below
    // is still loaded.
    goods_common::FillTreeDropdown(FindCtrl(this, "#sel_stockout_type"), "cfg_stockout_cause_tree");
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  PageBind(kStockoutHisAllKey, {});
}

// Passes one flat argument list, the query key first and its values after it: a search by bill
// number sends two arguments, the full list just the key.
void CStockoutHistoryWindow::PageBind(const char* key, const std::vector<json::value>& values) {
  if (!stockoutList_) return;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  json::value result;
  stockoutList_.xcall("page_bind", args, &result);
}

// Maps the chosen search field to a query key and its value; numbers, barcodes, warehouse and
// operator are passed as typed. Type 9 is missing because OnSearch must look up an id for it
// first. An unknown type gives a Search without a key, which OnSearch ignores.
CStockoutHistoryWindow::Search CStockoutHistoryWindow::BuildSearch(int type, const std::wstring& keyword) {
  const json::value exact = StockoutHisText(keyword);
  // Goods names and remarks are free text: the user's own % and _ stay wildcards.
  const json::value pattern = StockoutHisText(MakeLikePattern(keyword));
  switch (type) {
    case 1: return {"stock_history_io__stockoutlist_by_stockoutno", {exact}};
    case 2: return {"stock_history_io__stockoutlist_by_goodsno", {exact}};
    case 3: return {"stock_history_io__stockoutlist_by_goodsname", {pattern}};
    case 4: return {"stock_history_io__stockoutlist_by_specbarcode", {exact}};
    case 5: return {"stock_history_io__stockoutlist_by_barcode", {exact}};
    case 6: return {"stock_history_io__stockoutlist_by_remark", {pattern}};
    case 7: return {"stock_history_io__stockoutlist_by_warehouse", {exact}};
    case 8: return {"stock_history_io__stockoutlist_by_operator", {exact}};
    default: return {};
  }
}

// Loads the three detail tables for the clicked bill. A click that didn't come from a table row is
// treated like a row without an id.
bool CStockoutHistoryWindow::OnStockoutClick(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element row = p && p->he && p->he.tag() == L"tr" ? p->he : element();
  // A row without an id loads id 0, which empties all three tabs.
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  const json::value value(id);
  json::value result;
  if (stockoutDetailList_) stockoutDetailList_.xcall("bind", {json::value(kStockoutHisDetailKey), value}, &result);
  if (element log = FindCtrl(this, "#log_detail")) log.xcall("bind", {json::value(kStockoutHisLogKey), value}, &result);
  if (noteList_) noteList_.xcall("bind", {json::value(kStockoutHisNoteKey), value}, &result);
  return true;
}

void CStockoutHistoryWindow::OnSearch() {
  const int type = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) {
    ShowMessage(false, L"查询关键词不能为空", hwnd());
    return;
  }
  // The types other than 9 need no look-up: the keyword goes straight into the list query.
  if (type != 9) {
    const Search s = BuildSearch(type, keyword);
    if (s.key) PageBind(s.key, s.values);
    return;
  }
  // Stays 0 when the archive has no such order, which leads to the "doesn't exist" message below.
  long long tradeId = 0;
  try {
    // The comma expression stores the id and then returns false, so reading ends after the first
    // row.
    ForEachServerRow(
        kStockoutHisTradeSql, [&](const soci::row& r) { return tradeId = db::CellInt(r, 0), false; },
        {db::SqlValue(qv::WideToUtf8(keyword))});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (tradeId > 0)
    PageBind("stock_history_io__stockoutlist_by_tradeid", {json::value(static_cast<int>(tradeId))});
  else
    ShowMessage(false, L"不存在的关联订单号!", hwnd());
}

void CStockoutHistoryWindow::OnSearchCancel() { PageBind(kStockoutHisAllKey, {}); }

// Filters by the drop-down, which mixes fixed types, bound by number, with causes, bound by name.
// It first finds out which of the two was chosen.
bool CStockoutHistoryWindow::OnTypeChosen(const element&, void*) {
  const element dd = FindCtrl(this, "#sel_stockout_type");
  if (!dd) return true;
  const int value = ElementValueInt(dd, 0);
  // A cause shares the drop-down with the fixed types; its option sits in the group.
  const std::wstring chosen = L"[value=\"" + std::to_wstring(value) + L"\"]";
  element cause = dd.find_first(L"optgroup option:checked");
  // Used when no option in the group is marked as checked. A fixed option with the same number
  // wins: for 7 the group is searched just if no option directly in the popup has the value 7.
  if (!cause && !dd.find_first(L"popup > option" + chosen)) cause = dd.find_first(L"optgroup option" + chosen);
  if (cause) {
    // The shown caption is the chosen cause's name; the option holds the same text
    // even before the caption is redrawn.
    std::wstring text = cause.text();
    if (text.empty())
      if (const element caption = dd.find_first(L"caption")) text = caption.text();
    // The percent signs find the name anywhere in the compared text: a cause named "Loss" is sent
    // as "%Loss%".
    PageBind("stock_history_io__stockoutlist_by_cause", {StockoutHisText(L"%" + text + L"%")});
    return true;
  }
  // Negative values mean no filter: -1 brings back the full list, while 0 or 3 is bound as the
  // operation type.
  if (value <= -1)
    PageBind(kStockoutHisAllKey, {});
  else
    PageBind("stock_history_io__stockoutlist_by_operationtype", {json::value(value)});
  return true;
}

void CStockoutHistoryWindow::OnExportDetail() {
  // The export reports trouble by exception, and its text is shown to the user instead of leaving
  // the event handler.
  try {
    ListExport::ExportListData(stockoutDetailList_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
}

bool CStockoutHistoryWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CStockoutHistoryWindow;
  // Built once at the first event; the empty entry ends it. Events without a match go on to the
  // base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list", TABLE_ROW_CLICK, &W::OnStockoutClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_stockout_type", SELECT_SELECTION_CHANGED, &W::OnTypeChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CStockoutHistoryWindow);
