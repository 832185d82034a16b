// The customs order list's quick search and filter panel, each one bound filter: the
// typed text is a value (equality as typed, LIKE with "\", "%" and "_" taken
// literally), dates are parsed before they are bound and id lists are integers.
#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/keyword_search.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_menu_bodies.h"
#include "orders/trade_hg_order/trade_hg_order_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using order_search::KeywordShape;

namespace {

// One searchable column. BuildSearch pastes column and op straight into the SQL text, so both must
// stay literals from this table; the typed keyword goes through shape and is bound. goods picks
// the statement: the rows on a tg. column set it, the rows on tl. or cc. do not, and a new row has
// to follow the same split.
struct HgSearchRow {
  int kind;
  const char* column;
  const char* op;  // "=" or " LIKE "
  KeywordShape shape;
  bool goods;
};

// Kind 2 (platform order number) is looked up first and is not in the table.
constexpr HgSearchRow kHgSearches[] = {
    {30, "tl.OuterTradeNO", "=", KeywordShape::Equal, false},
    {4, "cc.NickName", " LIKE ", KeywordShape::Prefix, false},
    {1, "tl.TradeNO", "=", KeywordShape::Equal, false},
    {3, "tl.PostID", "=", KeywordShape::Equal, false},
    {5, "tl.SndTo", "=", KeywordShape::Equal, false},
    {6, "tl.Adr", " LIKE ", KeywordShape::Contains, false},
    {7, "tl.Tel", " LIKE ", KeywordShape::Prefix, false},
    {8, "tl.CustomerRemark", " LIKE ", KeywordShape::Contains, false},
    {9, "tl.Remark", " LIKE ", KeywordShape::Contains, false},
    {10, "tl.AppendRemark", " LIKE ", KeywordShape::Contains, false},
    {11, "tg.TradeGoodsNO", " LIKE ", KeywordShape::Contains, true},
    {12, "tg.TradeGoodsName", " LIKE ", KeywordShape::Contains, true},
    {13, "tg.TradeSpecCode", " LIKE ", KeywordShape::Contains, true},
    {17, "tg.PlatGoodsName", " LIKE ", KeywordShape::Contains, true},
    {18, "tg.PlatSpecName", " LIKE ", KeywordShape::Contains, true},
    {20, "tl.InvoiceTitle", " LIKE ", KeywordShape::Contains, false},
    {22, "tl.Reserved3", " LIKE ", KeywordShape::Prefix, false},
};

// Bound texts go to the database as UTF-8, while the controls deliver wide strings.
db::SqlValue HgText(const std::wstring& text) {
  return db::SqlValue(qv::WideToUtf8(text));
}

}  // namespace

namespace trade_hg_order {

// Turns the chosen kind and the typed text into a statement key plus one condition. Kind 4, for
// example, finds the cc.NickName row and gives the condition " AND cc.NickName LIKE :kw" with the
// shaped keyword bound as kw. A kind without a row returns the default Search, whose key is null
// and whose filter is empty.
Search BuildSearch(int kind, const std::wstring& keyword) {
  Search s;
  // The filter is still empty here, because the condition depends on a buyer that has to be looked
  // up in the database. The caller must fill it from PlatformSearch before binding, or the list
  // would be bound without a condition.
  if (kind == 2) {
    s.key = "trade_hg_order_query";
    s.platformNumber = true;
    return s;
  }
  for (const HgSearchRow& row : kHgSearches) {
    if (row.kind != kind) continue;
    s.key = row.goods ? "trade_hg_order_query_with_goods" : "trade_hg_order_query";
    // The placeholder :kw in the text and the name kw in the value list belong together; renaming
    // one without the other leaves the placeholder unbound.
    s.filter.Add(std::string(" AND ") + row.column + row.op + ":kw",
                 {{"kw", HgText(order_search::ShapeKeyword(row.shape, keyword))}});
    return s;
  }
  return s;
}

// Trims the keyword itself, so it does not rely on the caller having done so. FIND_IN_SET compares
// whole entries of a comma-separated list: with TradeNO2 "A1,A22" the keyword "A22" matches and
// "A2" does not. Without a buyer the prefix pattern is compared from the start of TradeNO2, so
// there "A1" matches and "A22" does not. customerId is an integer, which is why it can be written
// into the text.
db::SqlFilter PlatformSearch(const std::wstring& keyword, long long customerId) {
  const std::wstring k = Trim(keyword);
  db::SqlFilter f;
  // A known buyer: exactly this number among the order's merged platform numbers.
  if (customerId != 0)
    f.Add(" AND tl.CustomerID=" + std::to_string(customerId) + " AND FIND_IN_SET(:kw,tl.TradeNO2)",
          {{"kw", HgText(k)}});
  else
    f.Add(" AND tl.TradeNO2 LIKE :kw", {{"kw", HgText(order_search::ShapeKeyword(KeywordShape::Prefix, k))}});
  return f;
}

// Collects the conditions in one OrderFilterWhere, and they are joined by AND. It works on the
// FilterInput alone and touches neither window nor database. The dates come first, so an
// unreadable date stops the build before anything else is added.
db::SqlFilter BuildFilter(const FilterInput& in) {
  // The index ties these columns to the rows of kDates in ReadFilterPanel, and the control names
  // do not help: "#regtime_*" feeds tl.TradeTime, "#tradetime_*" feeds tl.PayTime and "#chktime_*"
  // feeds tl.ChkTime. Reordering one array without the other would filter on the wrong date.
  static const char* const kColumns[3] = {"tl.TradeTime", "tl.PayTime", "tl.ChkTime"};
  OrderFilterWhere w;
  for (int i = 0; i < 3; ++i)
    OrderFilterRange(w, kColumns[i], OrderFilterDateAndTime(in.dates[i][0], in.dates[i][1]),
                     OrderFilterDateAndTime(in.dates[i][2], in.dates[i][3]));
  // The pairs point into the caller's input instead of copying the vectors; they are used up
  // before this call returns. The site is the one column here taken from cs rather than tl.
  const std::pair<const char*, const std::vector<int>*> kIds[] = {{"tl.ShopID", &in.shops},
                                                                  {"tl.WarehouseID", &in.warehouses},
                                                                  {"tl.OuterTradeStatus", &in.states},
                                                                  {"cs.OrderFrom", &in.orderFroms},
                                                                  {"tl.LogisticID", &in.logistics}};
  for (const auto& [column, ids] : kIds) OrderFilterIdList(w, column, *ids);
  // Zero and negative codes add no condition, so both an untouched selection (0) and a reset one
  // (-1) leave the list unrestricted. The value is an int, so its text can go into the SQL as it
  // is.
  if (in.tradeType > 0) w.Code(" AND tl.TradeType=" + std::to_string(in.tradeType));
  if (in.chargeType > 0) w.Code(" AND tl.ChargeType=" + std::to_string(in.chargeType));
  if (in.tradeFrom > 0) w.Code(" AND tl.TradeFrom=" + std::to_string(in.tradeFrom));
  OrderFilterFlagState(w, "tl.TradeFlagID", in.flagState, in.flags);
  // The two invoice choices split the orders without overlap. A NULL bInvoice fails "<>0" and so
  // is missing from choice 1, while IFNULL turns it into 0 and puts it under choice 2.
  if (in.invoice == 1) w.Code(" AND tl.bInvoice<>0");
  if (in.invoice == 2) w.Code(" AND IFNULL(tl.bInvoice,0)=0");
  // 无 wins over a typed text, a typed text over 有; the text's wildcards are literal.
  const auto remark = [&w](const char* column, int choice, const std::wstring& typed) {
    // Trimming first means that a box holding only spaces counts as empty, so the choice decides
    // and no pattern of blanks is searched.
    const std::wstring text = Trim(typed);
    const std::string c = std::string(" AND ") + column;
    // The order of these tests is the rule. With "gift" typed, choice 2 still asks for empty
    // remarks, while choice 1 asks for remarks containing "gift" and needs no separate non-empty
    // test. With nothing typed, choice 0 or -1 adds no condition.
    if (choice == 2)
      w.Bind(c + "=?", db::SqlValue(std::string()));
    else if (!text.empty())
      w.Bind(c + " LIKE ?", HgText(order_search::ShapeKeyword(KeywordShape::Contains, text)));
    else if (choice == 1)
      w.Bind(c + "<>?", db::SqlValue(std::string()));
  };
  remark("tl.CustomerRemark", in.customerRemarkChoice, in.customerRemark);
  remark("tl.Remark", in.sellerRemarkChoice, in.sellerRemark);
  // The printer remark has a choice but no text box, so it does not go through the lambda above.
  if (in.printerRemarkChoice == 1) w.Bind(" AND tl.AppendRemark<>?", db::SqlValue(std::string()));
  if (in.printerRemarkChoice == 2) w.Bind(" AND tl.AppendRemark=?", db::SqlValue(std::string()));
  return w.filter();
}

}  // namespace trade_hg_order

// Appends to the table that HandleEvent is building. It must not add an end marker, because
// further groups of entries and the one closing entry follow it.
void CTradeHgOrderWindow::AddFilterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeHgOrderWindow;
  m.insert(m.end(),
           {
               QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
               QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
               QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
               QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flag_state", SELECT_SELECTION_CHANGED, &W::OnFlagState),
           });
}

// Runs a quick search in up to three steps: BuildSearch chooses the statement, a platform number
// is first resolved to its buyer, and PageBind fills the list. Database errors from the lookup and
// from the bind end in the same message with the error's own text.
void CTradeHgOrderWindow::OnSearch() {
  const std::wstring keyword = Trim(GetCtrlText(this, "#search_content", L""));
  if (keyword.empty()) {
    ShowMessage(false, L"请输入查询关键字!", hwnd());
    return;
  }
  try {
    trade_hg_order::Search s = trade_hg_order::BuildSearch(GetCtrlInt(this, "#select_type", 0), keyword);
    if (s.platformNumber) {
      // 0 covers two cases: the number is in no downloaded order, or it is there but its nickname
      // has no customer, which the left join and IFNULL turn into 0. Both lead to the prefix
      // search. The callback stores the id and, through the comma operator, returns false after
      // the first row.
      long long customerId = 0;
      ForEachServerRow(
          "SELECT IFNULL(CustomerID,0) FROM g_api_tradelist at left join g_customer_customerlist cl on "
          "at.NickName=cl.NickName where at.TradeNO=:TradeNO",
          [&](const soci::row& r) { return customerId = db::CellInt(r, 0), false; }, {HgText(keyword)});
      s.filter = trade_hg_order::PlatformSearch(keyword, customerId);
    }
    // An unknown kind searches nothing: the list shows all orders.
    PageBind(s.key ? s.key : "trade_hg_order_query", s.filter);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  // Selects the keyword so that the next typing replaces it. An exception above returns earlier
  // and leaves the box as it was.
  if (const element box = FindCtrl(this, "#search_content")) box.xcall("selectAll", {json::value(true)});
}

// Copies the panel's controls into a plain struct without judging them; parsing and the meaning of
// the codes are left to BuildFilter.
trade_hg_order::FilterInput CTradeHgOrderWindow::ReadFilterPanel() const {
  static const char* const kDates[3][4] = {
      {"#regtime_start", "#regtime_start_time", "#regtime_over", "#regtime_over_time"},
      {"#tradetime_start", "#tradetime_start_time", "#tradetime_over", "#tradetime_over_time"},
      {"#chktime_start", "#chktime_start_time", "#chktime_over", "#chktime_over_time"}};
  trade_hg_order::FilterInput in;
  // The second index keeps the order start date, start time, end date, end time. BuildFilter joins
  // 0 with 1 and 2 with 3.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) in.dates[i][j] = OrderFilterControlText(FindCtrl(this, kDates[i][j]));
  // The reset leaves -1 in the multi-selects: it chooses nothing.
  const auto ids = [this](const char* sel) {
    std::vector<int> out;
    for (int id : OrderFilterIds(GetCtrlValue(this, sel)))
      if (id != -1) out.push_back(id);
    return out;
  };
  in.shops = ids("#shop");
  in.warehouses = ids("#warehouse");
  in.states = ids("#order_status");
  in.orderFroms = ids("#sel_orderfrom");
  in.logistics = ids("#logistic");
  in.flags = ids("#flag_content");
  in.tradeType = GetCtrlInt(this, "#tradetype", 0);
  in.chargeType = GetCtrlInt(this, "#chargetype", 0);
  in.tradeFrom = GetCtrlInt(this, "#sel_tradefrom", 0);
  // The fallback is -1 here and not 0 as for the other selections, the same as the default in
  // FilterInput.
  in.flagState = GetCtrlInt(this, "#flag_state", -1);
  in.invoice = GetCtrlInt(this, "#sel_invoice", 0);
  in.customerRemarkChoice = GetCtrlInt(this, "#sel_customer_remark", 0);
  in.customerRemark = GetCtrlText(this, "#edt_customer_remark", L"");
  in.sellerRemarkChoice = GetCtrlInt(this, "#sel_seller_remark", 0);
  in.sellerRemark = GetCtrlText(this, "#edt_sales_remark", L"");
  in.printerRemarkChoice = GetCtrlInt(this, "#sel_printer_remark", 0);
  return in;
}

// Two stages with different messages. Reading the panel can stop with a text meant for the user,
// such as a bad date, and the list is then left untouched. A failed bind, whether reported as
// false or thrown, gives the general message.
void CTradeHgOrderWindow::OnFilter() {
  db::SqlFilter filter;
  try {
    filter = trade_hg_order::BuildFilter(ReadFilterPanel());
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text, hwnd());
    return;
  }
  try {
    if (!PageBind("trade_hg_order_query", filter)) ShowMessage(false, L"筛选失败！", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"筛选失败！", hwnd());
  }
}

// Resets the controls only; the list keeps its current filter until the next search, filter or
// show-all.
void CTradeHgOrderWindow::OnReset() {
  ResetOrderFilterPanel(FindCtrl(this, "#tradesort"));
}

// Passes the state's control and the flag list on to the shared menu code. Returning false leaves
// the event open for further handling.
bool CTradeHgOrderWindow::OnFlagState(const element& he, void*) {
  TradeMenus::FlagStateChanged(he, FindCtrl(this, "#flag_content"));
  return false;
}
