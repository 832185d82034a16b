// Keyword search, show all, exports, goods summary and flag editor of the review desk.
#include "orders/trade_check/trade_check_search.h"

#include <exception>
#include <utility>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace trade_check {

namespace {

using order_search::KeywordSearchRow;
using order_search::KeywordShape;

// Type 3 picks its statement by the platform order's customer (BuildKeywordSearch).
constexpr KeywordSearchRow kDeskSearches[] = {
    {1, "trade_chk__search_trade_by_tradeno", KeywordShape::Equal},
    {2, "trade_chk__search_trade_by_nickname", KeywordShape::NickName},
    {3, "trade_chk__search_trade_by_originaltradeno", KeywordShape::Custom},
    {4, "trade_chk__search_trade_by_adr", KeywordShape::Contains},
    {5, "trade_chk__search_trade_by_tel", KeywordShape::Prefix, 4, L"按电话查询需至少输入前四位数"},
    {6, "trade_chk__search_trade_by_customerremark", KeywordShape::Contains},
    {7, "trade_chk__search_trade_by_serverremark", KeywordShape::Contains},
    {8, "trade_chk__search_trade_by_appendremark", KeywordShape::Contains},
    {9, "trade_chk__search_trade_by_goodsno", KeywordShape::Equal},
    {10, "trade_chk__search_trade_by_goodsname", KeywordShape::Contains},
    {11, "trade_chk__search_trade_by_specbarcode", KeywordShape::Equal},
    {12, "trade_chk__search_trade_by_barcode", KeywordShape::Equal},
    {13, "trade_chk__search_trade_by_platgoodsname", KeywordShape::Contains},
    {14, "trade_chk__search_trade_by_platspecname", KeywordShape::Contains},
    {15, "trade_chk__search_trade_by_sndto", KeywordShape::Contains},
    {16, "trade_chk__search_trade_by_shortname", KeywordShape::Contains},
};

}  // namespace

// Takes the statement and value from the table, then replaces them for type 3 once the customer is
// known. A null key or a refusal comes back unchanged.
KeywordSearch BuildKeywordSearch(int type, const std::wstring& keyword, int customerId) {
  KeywordSearch s = order_search::BuildKeywordSearch(kDeskSearches, type, keyword);
  if (type != 3 || !s.key) return s;
  const std::wstring k = Trim(keyword);
  if (customerId != 0) {
    // The order matters: customer id first, then the order number. OnSearch relies on it when it
    // sends the first value as an integer.
    s.values = {std::to_wstring(customerId), k};
  } else {
    // Without a customer the search moves to a second statement with one LIKE value. The keyword
    // is escaped before the outer wildcards are added, so a typed percent sign matches only
    // itself.
    s.key = "trade_chk__search_trade_by_originaltradeno2";
    s.values = {L"%" + order_search::EscapeLikeText(k) + L"%"};
  }
  return s;
}

}  // namespace trade_check

void CTradeCheckWindow::AddSearchEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_gather", BUTTON_CLICK, &W::OnTradeGather),
  });
}

void CTradeCheckWindow::OnSearch() {
  const std::wstring k = Trim(GetCtrlText(this, "#search_keyword", L""));
  if (k.empty()) {
    ShowMessage(false, L"输入查询关键字!", hwnd());
    return;
  }
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  int customerId = 0;
  // Type 3 needs the customer before its statement can be chosen. The nickname of the platform
  // order leads to the customer; an order without one gives 0 through IFNULL, and an unknown order
  // leaves the initial 0, so both take the LIKE search.
  if (type == 3) {
    try {
      ForEachServerRow(
          "SELECT IFNULL(CustomerID,0) FROM g_api_tradelist at left join g_customer_customerlist cl on "
          "at.NickName=cl.NickName where at.TradeNO=:TradeNO",
          [&](const soci::row& r) {
            customerId = static_cast<int>(db::CellInt(r, 0));
            return false;
          },
          {qv::WideToUtf8(k)});
    } catch (const std::exception& e) {
      // A failed lookup stops the search, since going on with 0 would quietly choose the other
      // statement.
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      return;
    }
  }
  const trade_check::KeywordSearch s = trade_check::BuildKeywordSearch(type, k, customerId);
  // A refused keyword stops before the list is touched, for example a phone search with only 138,
  // which is shorter than the four characters type 5 asks for.
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  // Remembered because the same condition decides later whether the side form has to be emptied.
  const bool rebinds = s.key && tradeList_;
  try {
    if (rebinds) {
      // The statement name comes first, then its values in order. For type 3 with customer 42 and
      // number T100 the arguments are the name, the integer 42 and the text T100.
      std::vector<json::value> args{json::value(s.key)};
      for (std::size_t i = 0; i < s.values.size(); ++i) {
        // The customer id of the source-number search is an integer.
        if (type == 3 && customerId != 0 && i == 0)
          args.emplace_back(customerId);
        else
          args.emplace_back(s.values[i]);
      }
      tradeList_.xcall("page_bind", args);
    }
  } catch (const std::exception&) {
    // Leaving here keeps the detail views and the side form as they were before the failed search.
    ShowMessage(false, L"搜索出错！", hwnd());
    return;
  }
  // Selects the keyword so that the next one typed replaces it.
  if (const element edit = FindCtrl(this, "#search_keyword")) edit.xcall("selectAll", {json::value(true)});
  ResetDetailViews();
  if (rebinds) ShowNoOrderAfterRebind();
}

void CTradeCheckWindow::OnShowAll() {
  // Binds the plain list statement with no values, which drops any keyword or filter condition
  // from the list.
  if (tradeList_) tradeList_.xcall("page_bind", {json::value("trade_chk__tradelist")});
  ResetDetailViews();
  ShowNoOrderAfterRebind();
}

// The rows of a new search are new: none is chosen, so the side form shows no order
// rather than the one chosen before the search.
void CTradeCheckWindow::ShowNoOrderAfterRebind() {
  // The old row belongs to the list before the rebind. With currentRow_ empty, OnSaveReceiver
  // stops instead of writing to an order that is no longer chosen.
  currentRow_ = element();
  ClearOrderSideForm();
}

void CTradeCheckWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出excel失败！", hwnd());
  }
}

void CTradeCheckWindow::OnExportDetail() {
  // Pairs each tab name with the address of the window's own element, so the current state of the
  // view is seen and no element is copied.
  const std::pair<const wchar_t*, const element*> kViews[] = {
      {L"tab_goods", &goodsList_}, {L"tab_stock", &stockList_}, {L"tab_pay", &payList_},
      {L"tab_note", &noteList_},   {L"tab_log", &logList_},
  };
  // Exports the view of the open tab and stops. A tab outside the table, or one whose view does
  // not exist, exports nothing.
  for (const auto& [name, view] : kViews)
    if (currentTab_ == name && *view) {
      ListExport::ExportListData(*view, hwnd(), {}, nullptr);
      return;
    }
}

void CTradeCheckWindow::OnTradeGather() {
  // The dialog receives the address of this local, which stays valid because the modal call
  // returns only after the dialog has closed.
  int status = 2;
  RunWindowModalByName("TradeGatherWindow", hwnd(), &status, nullptr);
}

