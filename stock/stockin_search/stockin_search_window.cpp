// The stock-in search window: lists, searches, filters, the three tabs, notes,
// export, detail window and printing.
#include "stock/stockin_search/stockin_search_window.h"

#include <string>
#include <vector>

#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/stock_utils/document_notes.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_documents_list::DoubledBackslashes;
using stock_lines::Tell;

namespace stockin_search {
SearchBinding SearchFor(int mode, const std::wstring& keyword) {
  static const char* const kKeys[] = {
      nullptr,
      "stock_io__stockinlist_by_stockinno",
      "stock_io__stockinlist_by_goodsno",
      "stock_io__stockinlist_by_goodsname",
      "stock_io__stockinlist_by_specbarcode",
      "stock_io__stockinlist_by_barcode",
      "stock_io__stockinlist_by_remark",
      "stock_io__stockinlist_by_warehouse",
      "stock_io__stockinlist_by_operator",
      "stock_io__stockinlist_by_logisticno",
  };
  if (mode < 1 || mode > 9) return {};
  SearchBinding b{kKeys[mode], keyword};
  if (mode == 3 || mode == 6) b.value = MakeLikePattern(DoubledBackslashes(keyword));
  if (mode == 9) b.value = DoubledBackslashes(keyword) + L"%";
  return b;
}
}  // namespace stockin_search

const WindowClassRegistration& CStockInSearchWindow::Registration() {
  static const WindowClassRegistration r{"StockInSearchWindow", "CStockInSearchWindow",
                                         L"Stock/stock_io/stockin_search.html", L"入库单查询", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

bool CStockInSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockInSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_stockin_type", SELECT_SELECTION_CHANGED, &W::OnTypeChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list > tr", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockin_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockin_writeoff", MENU_ITEM_CLICK, &W::OnWriteOff),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockin_recheck", MENU_ITEM_CLICK, &W::OnRecheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CStockInSearchWindow::OnSearch() {
  const int mode = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) {
    Tell(hwnd(), L"查询关键词不能为空");
    return;
  }
  const stockin_search::SearchBinding b = stockin_search::SearchFor(mode, keyword);
  if (b.key && list_) list_.xcall("page_bind", {json::value(b.key), json::value(b.value)});
}

void CStockInSearchWindow::OnNewNote() {
  if (!stock_documents_list::AddNoteToChosen(hwnd(), list_, StockUtils::kStockinNote, L"请选择入库单!", L"入库单便签"))
    return;
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CStockInSearchWindow);
