// The futures order desk's quick search, trees, advanced filter and reset. Each
// binds its own conditions only; typed text and dates travel as bound values.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/keyword_search.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/processing_list_filters.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using order_search::KeywordShape;

namespace {

// One row per search type that needs no lookup: the column to test, how the keyword is matched,
// and the list statement to use. The key has to name a statement that joins the column's table
// alias, which is why the tg columns go with kWithGoodsKey and u.Ucode with kUcodeKey. Type 4 has
// no row, because BuildQuickSearch handles it before it reads the table.
struct QhoSearchRow {
  int type;
  const char* column;
  KeywordShape shape;
  const char* key;
};
// Equality kinds bind the text as typed; LIKE kinds take the user's "%", "_" and "\"
// literally and add their own wildcards.
constexpr QhoSearchRow kQhoSearches[] = {
    {1, "tl.TradeNO", KeywordShape::Equal, trade_qh_order::kListKey},
    {2, "cc.NickName", KeywordShape::Prefix, trade_qh_order::kListKey},
    {3, "u.Ucode", KeywordShape::Equal, trade_qh_order::kUcodeKey},
    {5, "tl.PostID", KeywordShape::Equal, trade_qh_order::kListKey},
    {6, "tl.SndTo", KeywordShape::Equal, trade_qh_order::kListKey},
    {7, "tl.Adr", KeywordShape::Contains, trade_qh_order::kListKey},
    {8, "tl.Tel", KeywordShape::Prefix, trade_qh_order::kListKey},
    {9, "tl.CustomerRemark", KeywordShape::Contains, trade_qh_order::kListKey},
    {10, "tl.Remark", KeywordShape::Contains, trade_qh_order::kListKey},
    {11, "tl.AppendRemark", KeywordShape::Contains, trade_qh_order::kListKey},
    {12, "tg.TradeGoodsNO", KeywordShape::Contains, trade_qh_order::kWithGoodsKey},
    {13, "tg.TradeSpecCode", KeywordShape::Contains, trade_qh_order::kWithGoodsKey},
    {14, "tg.TradeGoodsName", KeywordShape::Contains, trade_qh_order::kWithGoodsKey},
};

// The customer is found through the nickname on the platform order. The LEFT JOIN keeps an order
// whose nickname has no customer record, and IFNULL turns its id into 0, the same answer as for an
// unknown number.
const char kQhoCustomerOfPlatformNo[] =
    "SELECT IFNULL(cl.CustomerID,0) FROM g_api_tradelist at LEFT JOIN g_customer_customerlist cl ON "
    "at.NickName=cl.NickName WHERE at.TradeNO=:TradeNO";

// Choice 2 asks for an empty remark and ignores the text. Otherwise typed text decides, and choice
// 1 counts only when there is none: choice 1 with " gift " looks for "gift", choice 1 with blanks
// looks for a remark that isn't empty. Any other choice without text adds no condition. The column
// goes into the SQL as it stands, so it must come from code, not from input.
void QhoRemark(OrderFilterWhere& w, const std::string& column, int choice, const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (choice == 2) return w.Bind(" AND " + column + "=?", db::SqlValue(std::string()));
  if (!t.empty())
    return w.Bind(" AND " + column + " LIKE ?", db::SqlValue(order_search::ShapeKeyword(KeywordShape::Contains, t)));
  if (choice == 1) w.Bind(" AND " + column + "<>?", db::SqlValue(std::string()));
}

// An empty list means no restriction and must add nothing, since "IN ()" is not valid MySQL. Ids 3
// and 8 for tl.ShopID give " AND tl.ShopID IN (3,8)". Being ints, they can go into the text
// unbound.
void QhoIdList(OrderFilterWhere& w, const char* column, const std::vector<int>& ids) {
  if (ids.empty()) return;
  std::string code = std::string(" AND ") + column + " IN (";
  for (std::size_t i = 0; i < ids.size(); ++i) code += (i ? "," : "") + std::to_string(ids[i]);
  w.Code(code + ")");
}

}  // namespace

namespace trade_qh_order {

// Returns 0 when no row is found or the nickname has no customer. A database error is not caught
// here; OnQuickSearch shows it.
int PlatformOrderCustomer(const std::wstring& tradeNo2) {
  int id = 0;
  ForEachServerRow(
      kQhoCustomerOfPlatformNo,
      [&](const soci::row& r) {
        // The first row wins. Further orders with the same number are not looked at.
        id = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      {tradeNo2});
  return id;
}

// Turns a search type and the typed text into a statement key and a filter, or into a refusal that
// the caller must test first. The customer lookup is passed in, so the function runs no query of
// its own. Type 4 and types without a table row leave the key at the value a new QuickSearch has.
QuickSearch BuildQuickSearch(int type, const std::wstring& text,
                             const std::function<int(const std::wstring&)>& customerOf) {
  QuickSearch s;
  // Trimming comes first, so a keyword of blanks is refused as empty and blanks don't count
  // towards the four characters a phone search needs.
  const std::wstring t = Trim(text);
  if (t.empty()) {
    s.refusal = L"请输入查询关键字!";
    return s;
  }
  if (type == 4) {
    // TradeNO2 can hold several numbers joined by commas. With a known customer, FIND_IN_SET looks
    // for a whole number among that customer's orders: "A12" is found in "A11,A12" but not in
    // "A123". Without one, the prefix match tests just the start of the field, so "A12" finds
    // "A123" and misses "A11,A12". An empty customerOf counts as no customer.
    const int customer = customerOf ? customerOf(t) : 0;
    if (customer != 0)
      s.filter.Add(" AND tl.CustomerID=" + std::to_string(customer) + " AND FIND_IN_SET(:kw, tl.TradeNO2)",
                   {{"kw", db::SqlValue(t)}});
    else
      s.filter.Add(" AND tl.TradeNO2 LIKE :kw", {{"kw", db::SqlValue(order_search::ShapeKeyword(KeywordShape::Prefix, t))}});
    return s;
  }
  for (const QhoSearchRow& row : kQhoSearches) {
    if (row.type != type) continue;
    // Counts characters of any kind: "138" is refused, "1380" goes on.
    if (type == 8 && t.size() < 4) {
      s.refusal = L"按电话查询需至少输入前四位数";
      return s;
    }
    s.key = row.key;
    // The operator and ShapeKeyword must go by the same shape. An "=" would compare the added
    // wildcards as plain characters, and a LIKE on unescaped text would read a typed "%" as a
    // wildcard. Type 7 gives " AND tl.Adr LIKE :kw".
    const std::string op = row.shape == KeywordShape::Equal ? "=" : " LIKE ";
    s.filter.Add(std::string(" AND ") + row.column + op + ":kw",
                 {{"kw", db::SqlValue(order_search::ShapeKeyword(row.shape, t))}});
    return s;
  }
  return s;  // another type lists every futures order
}

// Adds one condition per field that is set, joined by AND. Values below 1, empty id lists and
// blank remarks add nothing, with flagState as the exception, where 0 is a choice of its own.
db::SqlFilter BuildAdvancedFilter(const FilterFields& f) {
  OrderFilterWhere w;
  // Date and time come from separate boxes, so each end is joined into one value before the range
  // is built.
  const auto range = [&](const char* column, const FilterFields::Bound& from, const FilterFields::Bound& to) {
    OrderFilterRange(w, column, OrderFilterDateAndTime(from.date, from.time), OrderFilterDateAndTime(to.date, to.time));
  };
  range("tl.TradeTime", f.tradeFrom, f.tradeTo);
  range("tl.PayTime", f.payFrom, f.payTo);
  range("tl.ChkTime", f.chkFrom, f.chkTo);
  QhoIdList(w, "tl.ShopID", f.shops);
  QhoIdList(w, "tl.WarehouseID", f.warehouses);
  QhoIdList(w, "tl.LogisticID", f.logistics);
  // Mind the underscore: tradeFrom_ is the choice from #sel_tradefrom and is compared with
  // tl.TradeFrom, while tradeFrom is the lower end of the TradeTime range above.
  if (f.tradeFrom_ >= 1) w.Code(" AND tl.TradeFrom=" + std::to_string(f.tradeFrom_));
  if (f.tradeType >= 1) w.Code(" AND tl.TradeType=" + std::to_string(f.tradeType));
  if (f.chargeType >= 1) w.Code(" AND tl.ChargeType=" + std::to_string(f.chargeType));
  // Here 0 asks for orders without a flag. "No choice" is therefore the -1 from ReadFilterFields,
  // which neither of the two tests matches.
  if (f.flagState == 0) w.Code(" AND tl.TradeFlagID=0");
  if (f.flagState == 1) {
    // State 1 without picked flags means any flag at all. Calling QhoIdList with the empty list
    // would add nothing and let orders without a flag through.
    if (f.flags.empty())
      w.Code(" AND tl.TradeFlagID>0");
    else
      QhoIdList(w, "tl.TradeFlagID", f.flags);
  }
  QhoRemark(w, "tl.CustomerRemark", f.customerRemarkChoice, f.customerRemark);
  QhoRemark(w, "tl.Remark", f.serviceRemarkChoice, f.serviceRemark);
  // This remark has no text to search for, so it is tested just for being filled (1) or empty (2).
  if (f.printRemarkChoice == 1) w.Bind(" AND tl.AppendRemark<>?", db::SqlValue(std::string()));
  if (f.printRemarkChoice == 2) w.Bind(" AND tl.AppendRemark=?", db::SqlValue(std::string()));
  return w.filter();
}

}  // namespace trade_qh_order

void CTradeQhOrderWindow::AddSearchEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQhOrderWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnQuickSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnAdvancedFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnResetFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flag_state", SELECT_SELECTION_CHANGED, &W::OnFlagStateChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopTreeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_order_status", SELECT_SELECTION_CHANGED, &W::OnStatusTreeChanged),
  });
}

// Hands the list a statement key along with the filter, and both must fit: a filter on tg or u
// fails under a statement without that table. No conditions from an earlier search are added.
void CTradeQhOrderWindow::PageBind(const char* key, const db::SqlFilter& filter) {
  if (tradeList_) tradeList_.xcall("page_bind", {json::value(key), filter.ToValue()});
}

// Both the customer lookup and the bind can throw, so both stand inside the try.
void CTradeQhOrderWindow::OnQuickSearch() {
  try {
    const trade_qh_order::QuickSearch s = trade_qh_order::BuildQuickSearch(
        GetCtrlInt(this, "#select_type", 1), GetCtrlText(this, "#search_content", L""),
        &trade_qh_order::PlatformOrderCustomer);
    // A null refusal means the search may run. With a refusal the list keeps the rows it has.
    if (s.refusal) {
      ShowMessage(false, s.refusal, hwnd());
      return;
    }
    PageBind(s.key, s.filter);
    // Selecting the text after the bind lets the next keyword replace the old one as soon as the
    // user types.
    if (const element box = FindCtrl(this, "#search_content")) box.xcall("selectAll", {json::value(true)});
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

// The empty filter brings back the unfiltered list. The typed text stays in the search box.
void CTradeQhOrderWindow::OnCancelSearch() { PageBind(trade_qh_order::kListKey, {}); }

// Copies the panel's controls into plain fields and judges nothing, so BuildAdvancedFilter can
// work without a window.
trade_qh_order::FilterFields CTradeQhOrderWindow::ReadFilterFields() const {
  trade_qh_order::FilterFields f;
  const auto text = [&](const char* id) { return OrderFilterControlText(FindCtrl(this, id)); };
  const auto bound = [&](const char* date, const char* time) {
    return trade_qh_order::FilterFields::Bound{text(date), text(time)};
  };
  // The control names don't match the columns one to one: the #regtime boxes end up on
  // tl.TradeTime, and the #tradetime boxes on tl.PayTime.
  f.tradeFrom = bound("#regtime_start", "#regtime_start_time");
  f.tradeTo = bound("#regtime_over", "#regtime_over_time");
  f.payFrom = bound("#tradetime_start", "#tradetime_start_time");
  f.payTo = bound("#tradetime_over", "#tradetime_over_time");
  f.chkFrom = bound("#chktime_start", "#chktime_start_time");
  f.chkTo = bound("#chktime_over", "#chktime_over_time");
  f.shops = OrderFilterIds(GetCtrlValue(this, "#shop"));
  f.warehouses = OrderFilterIds(GetCtrlValue(this, "#warehouse"));
  f.logistics = OrderFilterIds(GetCtrlValue(this, "#logistic"));
  f.flags = OrderFilterIds(GetCtrlValue(this, "#flag_content"));
  // The -1 stands for "nothing chosen" in all the selects that follow. For #flag_state a default
  // of 0 would filter for orders without a flag.
  f.tradeFrom_ = GetCtrlInt(this, "#sel_tradefrom", -1);
  f.tradeType = GetCtrlInt(this, "#tradetype", -1);
  f.chargeType = GetCtrlInt(this, "#chargetype", -1);
  f.flagState = GetCtrlInt(this, "#flag_state", -1);
  f.customerRemarkChoice = GetCtrlInt(this, "#sel_customer_remark", -1);
  f.serviceRemarkChoice = GetCtrlInt(this, "#sel_seller_remark", -1);
  f.printRemarkChoice = GetCtrlInt(this, "#sel_printer_remark", -1);
  f.customerRemark = GetCtrlText(this, "#edt_customer_remark", L"");
  f.serviceRemark = GetCtrlText(this, "#edt_sales_remark", L"");
  return f;
}

void CTradeQhOrderWindow::OnAdvancedFilter() {
  try {
    // The filter is complete before PageBind is entered, so an exception while building it leaves
    // the list as it was.
    PageBind(trade_qh_order::kListKey, trade_qh_order::BuildAdvancedFilter(ReadFilterFields()));
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text, stop.ownerless ? nullptr : hwnd());
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

// Clears the panel but doesn't bind, so the rows stay until the next search or filter.
void CTradeQhOrderWindow::OnResetFilter() {
  ResetOrderFilterPanel(FindCtrl(this, "#tradesort"));
  // Disabled is also what OnFlagStateChanged sets for a state other than 1, so the flag picker
  // matches the cleared panel.
  SetCtrlState(this, "#flag_content", htmlayout::STATE_DISABLED, 0);
}

bool CTradeQhOrderWindow::OnFlagStateChanged(const element&, void*) {
  const unsigned disabled = htmlayout::STATE_DISABLED;
  const bool on = GetCtrlInt(this, "#flag_state", -1) == 1;
  // The third argument holds the bits to set and the fourth those to clear. State 1 sets none and
  // clears the disabled bit; another state sets that bit and clears none.
  SetCtrlState(this, "#flag_content", on ? 0u : disabled, on ? disabled : 0u);
  return true;
}

// A value of 0 stands for all shops and binds without a condition.
bool CTradeQhOrderWindow::OnShopTreeChanged(const element&, void* prm) {
  const int shop = processing_filters::SelectedNodeValue(prm);
  db::SqlFilter f;
  if (shop != 0) f.Add(" AND tl.ShopID=" + std::to_string(shop));
  PageBind(trade_qh_order::kListKey, f);
  return true;
}

bool CTradeQhOrderWindow::OnStatusTreeChanged(const element&, void* prm) {
  const element node = prm ? static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he : element();
  const std::wstring value = node ? node.get_attribute(L"value", L"") : L"";
  // A missing node or a blank value counts as status 0 and filters for it. The value that lists
  // every status is -1, unlike the shop tree, where 0 does that.
  const int status = value.empty() ? 0 : node.get_attribute_int(L"value", 0);
  db::SqlFilter f;
  if (status != -1) f.Add(" AND tl.OuterTradeStatus=" + std::to_string(status));
  PageBind(trade_qh_order::kListKey, f);
  return true;
}
