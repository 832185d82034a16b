// The stock-out search window: lists, searches, filters, the three tabs, notes,
// export, detail window and printing.
#include "stock/stockout_search/stockout_search_window.h"

#include <string>
#include <vector>

#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/stock_utils/document_notes.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_documents_list::DoubledBackslashes;
using stock_lines::Tell;

namespace stockout_search {
// Turns the chosen search into a statement key and the value to bind, without touching the window
// or the database. The mode is the index into the table, so the null at index 0 keeps mode 1 on
// the first key, and a new search must be added at the position of its number.
SearchBinding SearchFor(int mode, const std::wstring& keyword) {
  static const char* const kKeys[] = {
      nullptr,
      "stock_io__stockoutlist_by_stockoutno",
      "stock_io__stockoutlist_by_goodsno",
      "stock_io__stockoutlist_by_goodsname",
      "stock_io__stockoutlist_by_specbarcode",
      "stock_io__stockoutlist_by_barcode",
      "stock_io__stockoutlist_by_remark",
      "stock_io__stockoutlist_by_warehouse",
      "stock_io__stockoutlist_by_operator",
      "stock_io__stockoutlist_by_tradeid",
  };
  // Guards the array: it has ten entries, 0 to 9, and a mode outside 1 to 9 returns an empty
  // binding that OnSearch ignores.
  if (mode < 1 || mode > 9) return {};
  SearchBinding b{kKeys[mode], keyword};
  // Goods name and remark are searched by pattern, so their value becomes a LIKE pattern, with
  // backslashes doubled before it is built. The other modes bind the keyword as typed.
  if (mode == 3 || mode == 6) b.value = MakeLikePattern(DoubledBackslashes(keyword));
  return b;
}
}  // namespace stockout_search

const WindowClassRegistration& CStockOutSearchWindow::Registration() {
  static const WindowClassRegistration r{"StockOutSearchWindow", "CStockOutSearchWindow",
                                         L"Stock/stock_io/stockout_search.html", L"出库单查询", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

bool CStockOutSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockOutSearchWindow;
  // Several handlers named here, such as OnRowClick, OnExport and OnPrint, are not declared in
  // this class but inherited from CStockDocumentSearchWindow. A change to them there affects this
  // window as well.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_stockout_type", SELECT_SELECTION_CHANGED, &W::OnTypeChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list > tr", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockout_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockout_writeoff", MENU_ITEM_CLICK, &W::OnWriteOff),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockout_recheck", MENU_ITEM_CLICK, &W::OnRecheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockout_push", MENU_ITEM_CLICK, &W::OnPush),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockout_stop", MENU_ITEM_CLICK, &W::OnStop),
      {},
  };
  // The base class gets an event when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CStockOutSearchWindow::OnSearch() {
  // Falls back to 0 when no search can be read from the selector, and mode 0 has no key, so the
  // search then ends without a bind.
  const int mode = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  // The keyword is trimmed before this test, so blanks alone are refused too.
  if (keyword.empty()) {
    Tell(hwnd(), L"查询关键词不能为空");
    return;
  }
  const stockout_search::SearchBinding b = stockout_search::SearchFor(mode, keyword);
  if (!b.key || !list_) return;
  // Modes 1 to 8 bind their text directly. Mode 9 goes on, because the user types an order number
  // while its statement takes the order's numeric ID.
  if (mode != 9) {
    list_.xcall("page_bind", {json::value(b.key), json::value(b.value)});
    return;
  }
  int tradeId = 0;
  soci::indicator ind = soci::i_null;
  std::wstring tradeNo = keyword;
  soci::session& s = *CreateDbConnection();
  RunSql(s, "SELECT TradeID FROM g_trade_tradelist WHERE TradeNO=:TradeNO"), soci::use(tradeNo),
      soci::into(tradeId, ind);
  // An unknown number, a NULL or an ID that is not positive stops here with a message, and the
  // list keeps its former rows.
  if (!s.got_data() || ind != soci::i_ok || tradeId <= 0) {
    Tell(hwnd(), L"不存在的关联订单号!");
    return;
  }
  // Bound as an integer, unlike the text value of the other modes; b.value is not used on this
  // path.
  list_.xcall("page_bind", {json::value(b.key), json::value(tradeId)});
}

void CStockOutSearchWindow::OnNewNote() {
  // The notes are read again only if a note was added and the notes element exists; a refused or
  // abandoned entry leaves them untouched.
  if (stock_documents_list::AddNoteToChosen(hwnd(), list_, StockUtils::kStockoutNote, L"请选择出库单", L"出库单便签") &&
      notes_)
    notes_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CStockOutSearchWindow);
