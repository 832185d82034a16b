/*
 * The list starts attached but empty, and Page is the one place that fills it, either with all
 * records or through a filter. OnSearch builds its filter from one typed text; OnFilter first
 * turns an order number and a merchant code into ids and filters by both. bound_ records that Page
 * has run, which decides what a refresh does. Export works on the list element itself.
 */
#include "orders/trade_addinfo/trade_addinfo_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

// Page uses the first key for reading without a condition and the second when it has a filter to
// pass along.
const char kAddInfoListKey[] = "trade_addinfo_list";
const char kAddInfoSearchKey[] = "trade_addinfo_search";

// Returns the first column as an id, or 0 when no row matches, so callers treat anything below 1
// as not found. The value is bound, not joined into the statement.
long long AddInfoLookupId(const char* sql, const std::wstring& value) {
  long long id = 0;
  // The comma expression stores the id first and then returns false to the row loop.
  ForEachServerRow(sql, [&](const soci::row& r) { return id = db::CellInt(r, 0), false; },
                   {db::SqlValue(qv::WideToUtf8(value))});
  return id;
}

}  // namespace

const WindowClassRegistration& CStaTradeAddInfoWindow::Registration() {
  static const WindowClassRegistration r{"StaTradeAddInfoWindow", "CStaTradeAddInfoWindow",
                                         L"trade/trade_stockout/trade_addinfo.html", L"订单附加信息界面", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStaTradeAddInfoWindow::~CStaTradeAddInfoWindow() { list_ = element(); }

void CStaTradeAddInfoWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#addinfo_list");
  // Empty until asked: the records can be many.
  if (list_) list_.xcall("attach", {json::value(kAddInfoListKey)});
}

// The match is exact and the text is not trimmed. The prefixes ga and gs must be aliases in the
// statement behind the search key.
db::SqlFilter CStaTradeAddInfoWindow::SearchFilter(int type, const std::wstring& typed) {
  db::SqlFilter f;
  const std::string text = qv::WideToUtf8(typed);
  if (type == 1) f.AddEquals("ga.AddInfo", "addinfo", db::SqlValue(text));
  if (type == 2) f.AddEquals("gs.SpecBarcode", "specbarcode", db::SqlValue(text));
  return f;
}

// A null filter means all records, which is different from an empty filter; OnSearch therefore
// never passes an empty one.
void CStaTradeAddInfoWindow::Page(const db::SqlFilter* filter) {
  if (!list_) return;
  if (filter)
    list_.xcall("page_bind", {json::value(kAddInfoSearchKey), filter->ToValue()});
  else
    list_.xcall("page_bind", {json::value(kAddInfoListKey)});
  // From now on OnRefresh asks the list to refresh instead of binding it to all records.
  bound_ = true;
}

void CStaTradeAddInfoWindow::OnRefresh() {
  // An attached list has nothing to read again yet: the first refresh reads them all.
  if (bound_ && list_)
    list_.xcall("refresh", {});
  else
    Page(nullptr);
}

void CStaTradeAddInfoWindow::OnSearch() {
  const int type = GetCtrlInt(this, "#search_style", 0);
  const std::wstring typed = GetCtrlText(this, "#search_text", L"");
  // Trimming serves only this test; the search itself gets the text as typed, blanks included.
  if (Trim(typed).empty()) {
    ShowMessage(false, L"请输入搜索内容！", hwnd());
    return;
  }
  const db::SqlFilter f = SearchFilter(type, typed);
  if (list_) {
    // An unknown type gives no condition. The list is cleared then, so that a search without a
    // condition does not show every record.
    if (f.empty())
      list_.xcall("clear_all", {});
    else
      Page(&f);
  }
  // The box is emptied after each accepted search, ready for the next code or text.
  SetCtrlText(this, "#search_text", L"");
}

void CStaTradeAddInfoWindow::OnFilter() {
  const std::wstring tradeNo = GetCtrlText(this, "#edit_tradeno", L"");
  if (tradeNo.empty()) {
    ShowMessage(false, L"请输入订单编号！", hwnd());
    return;
  }
  const std::wstring specBarcode = GetCtrlText(this, "#edit_specbarcode", L"");
  if (specBarcode.empty()) {
    ShowMessage(false, L"请输入商家编码！", hwnd());
    return;
  }
  try {
    // The list is filtered by ids, so the number and the code must each be resolved first. Each
    // lookup has its own message, which tells the user which entry is wrong.
    const long long tradeId = AddInfoLookupId("select tradeid from g_trade_tradelist where tradeno=:tradeno", tradeNo);
    if (tradeId < 1) {
      ShowMessage(false, L"订单编号不存在", hwnd());
      return;
    }
    const long long specId =
        AddInfoLookupId("select specid from g_goods_goodsspec where specbarcode=:specbarcode", specBarcode);
    if (specId < 1) {
      ShowMessage(false, L"商家编码不存在", hwnd());
      return;
    }
    // Both conditions go into one filter: ids 42 and 7 ask for TradeID 42 together with SpecID 7.
    db::SqlFilter f;
    f.AddEquals("ga.TradeID", "tradeid", db::SqlValue(tradeId)).AddEquals("ga.SpecID", "specid", db::SqlValue(specId));
    Page(&f);
  } catch (const std::exception& e) {
    ShowMessage(false, L"获取数据失败：" + db::ErrorMessageW(e), hwnd());
  }
}

// Clears only the two edits; the list keeps what it shows.
void CStaTradeAddInfoWindow::OnReset() {
  SetCtrlText(this, "#edit_tradeno", L"");
  SetCtrlText(this, "#edit_specbarcode", L"");
}

// Failures, such as a database error, end in a message here and do not leave the event handler.
void CStaTradeAddInfoWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CStaTradeAddInfoWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CStaTradeAddInfoWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::OnRefresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CStaTradeAddInfoWindow);
