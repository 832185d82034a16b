// Searches, filter trees, the filter panel and the export of the finance check. The
// panel's conditions reach "trade_finchk__tradelist2_sort" as one db::SqlFilter of
// fixed fragments and integers; everything typed is bound by name.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/processing_list_filters.h"
#include "orders/finance_check/finance_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;
using processing_filters::TreeNode;

namespace {

// The unfiltered list. Node 0 of the time and type trees, value 0 of the shop and flag trees and
// the show-all buttons lead back to it, and OnCreate in finance_check_window.cpp binds the same
// key under its own constant, so the two spellings have to stay equal.
constexpr const char* kFinAll = "trade_finchk__tradelist2";

// Pairs the value of a tree node with the key of the list it opens. The numbers have to match the
// node values in the page's #trade_filter_time, because OnTimeTree looks the key up by the
// selected value alone.
constexpr TreeNode kFinTimeNodes[] = {
    {0, kFinAll},
    {1, "trade_finchk__trade_filter_trade_by_1day"},
    {2, "trade_finchk__trade_filter_trade_by_yesterday"},
    {3, "trade_finchk__trade_filter_trade_by_before_yesterday"},
    {4, "trade_finchk__trade_filter_trade_by_2days"},
    {5, "trade_finchk__trade_filter_trade_by_more3days"},
    {6, "trade_finchk__trade_filter_trade_by_7days"},
    {7, "trade_finchk__trade_filter_trade_by_30days"},
    {8, "trade_finchk__trade_filter_trade_by_moredays"},
};

// 2 "其他" is a group node.
constexpr TreeNode kFinTypeNodes[] = {
    {0, kFinAll},
    {21, "trade_finchk__trade_filter_by_goodstotal_changed"},
    {23, "trade_finchk__trade_filter_by_sellback"},
    {25, "trade_finchk__trade_filter_by_gift"},
    {26, "trade_finchk__trade_filter_by_favourable"},
    {27, "trade_finchk__trade_filter_by_COD"},
    {28, "trade_finchk__trade_filter_by_manual"},
    {29, "trade_finchk__trade_filter_by_invoice"},
};

using order_search::KeywordSearchRow;
using order_search::KeywordShape;

// The first number is the value of #sel_search_type, then come the list key and the way the
// keyword is shaped for binding. Row 3 is Custom because its values depend on a customer id that
// the table cannot know; finance_check::BuildSearch fills them in. Row 5 also carries a minimum of
// 4 characters and the message for a shorter keyword.
constexpr KeywordSearchRow kFinSearches[] = {
    {1, "trade_finchk__search_trade_by_tradeno", KeywordShape::Equal},
    {2, "trade_finchk__search_trade_by_nickname", KeywordShape::NickName},
    {3, "trade_finchk__search_trade_by_originaltradeno", KeywordShape::Custom},
    {4, "trade_finchk__search_trade_by_adr", KeywordShape::Contains},
    {5, "trade_finchk__search_trade_by_tel", KeywordShape::Prefix, 4, L"按电话查询需至少输入前四位数"},
    {6, "trade_finchk__search_trade_by_customerremark", KeywordShape::Contains},
    {7, "trade_finchk__search_trade_by_serverremark", KeywordShape::Contains},
    {8, "trade_finchk__search_trade_by_appendremark", KeywordShape::Contains},
    {9, "trade_finchk__search_trade_by_goodsno", KeywordShape::Equal},
    {10, "trade_finchk__search_trade_by_goodsname", KeywordShape::Contains},
    {11, "trade_finchk__search_trade_by_specbarcode", KeywordShape::Equal},
    {12, "trade_finchk__search_trade_by_barcode", KeywordShape::Equal},
};

// The panel stopped with a message of its own (a helper statement's error).
struct FinFilterOwnError {
  // Already in display form from db::ErrorMessageW; OnFilter shows it unchanged.
  std::wstring text;
};

// Bound SQL text is UTF-8, while the page controls deliver wide strings.
std::string FinUtf8(const std::wstring& s) { return qv::WideToUtf8(s); }

// Remark states by `#sel_remark`; each "?" is an empty text.
const char* FinRemarkState(int v) {
  // A remark counts as missing when it is NULL or empty, so each column is tested both ways.
  // States 1, 2 and 5 mean that only the customer, the service or the appended remark is present,
  // 0 that none is, 3 that all three are and 4 that at least one is. Every text must hold exactly
  // three "?", since RunFilter cuts it at them into three bound pieces. An unlisted value such as
  // -1 yields null, which means no condition.
  switch (v) {
    case 0:
      return "(vt3.CustomerRemark IS NULL OR vt3.CustomerRemark=?) AND (vt3.Remark IS NULL OR vt3.Remark=?) AND "
             "(vt3.AppendRemark IS NULL OR vt3.AppendRemark=?)";
    case 1:
      return "(vt3.CustomerRemark IS NOT NULL AND vt3.CustomerRemark<>?) AND (vt3.Remark IS NULL OR vt3.Remark=?) "
             "AND (vt3.AppendRemark IS NULL OR vt3.AppendRemark=?)";
    case 2:
      return "(vt3.CustomerRemark IS NULL OR vt3.CustomerRemark=?) AND (vt3.Remark IS NOT NULL AND vt3.Remark<>?) "
             "AND (vt3.AppendRemark IS NULL OR vt3.AppendRemark=?)";
    case 3:
      return "(vt3.CustomerRemark IS NOT NULL AND vt3.CustomerRemark<>?) AND (vt3.Remark IS NOT NULL AND "
             "vt3.Remark<>?) AND (vt3.AppendRemark IS NOT NULL AND vt3.AppendRemark<>?)";
    case 4:
      return "(vt3.CustomerRemark IS NOT NULL AND vt3.CustomerRemark<>?) OR (vt3.Remark IS NOT NULL AND "
             "vt3.Remark<>?) OR (vt3.AppendRemark IS NOT NULL AND vt3.AppendRemark<>?)";
    case 5:
      return "(vt3.CustomerRemark IS NULL OR vt3.CustomerRemark=?) AND (vt3.Remark IS NULL OR vt3.Remark=?) AND "
             "(vt3.AppendRemark IS NOT NULL AND vt3.AppendRemark<>?)";
    default:
      return nullptr;
  }
}

// Collects the first column of every row as an integer, in server order. An empty result is normal
// and callers must test for it before building an IN list, because "IN ()" is not valid MySQL. A
// statement error is left to the caller, and the two callers in RunFilter treat it differently.
std::vector<int> FinIds(const std::string& sql, const db::SqlValues& values) {
  std::vector<int> ids;
  ForEachServerRow(sql, [&](const soci::row& r) {
    ids.push_back(static_cast<int>(db::CellInt(r, 0)));
    return true;
  }, values);
  return ids;
}

}  // namespace

// Completes the table-driven search for type 3, the platform order number; other types, refusals
// and types without a key are returned as the table gave them. With customer 57 and keyword A100
// the values are "57" and "A100" under the table's key. With customer 0 the key changes to the "2"
// variant, which takes the single pattern "%A100%".
order_search::KeywordSearch finance_check::BuildSearch(int type, const std::wstring& keyword, int customerId) {
  order_search::KeywordSearch s = processing_filters::BuildSearch(kFinSearches, std::size(kFinSearches), type, keyword);
  if (type != 3 || !s.key || s.refusal) return s;
  const std::wstring k = Trim(keyword);
  if (customerId != 0) {
    s.values = {std::to_wstring(customerId), k};
  } else {
    s.key = "trade_finchk__search_trade_by_originaltradeno2";
    // The keyword is escaped before the outer "%" signs are added, so that those two stay
    // wildcards.
    s.values = {L"%" + order_search::EscapeLikeText(k) + L"%"};
  }
  return s;
}

void CTradeFinanceCheckWindow::AddFilterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeFinanceCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnFilterReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnTimeTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnTypeTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_flag", SELECT_SELECTION_CHANGED, &W::OnFlagTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_remark", SELECT_SELECTION_CHANGED, &W::OnRemarkChoice),
  });
}

// Every tree and the show-all buttons go through here, so that replacing the list also makes the
// detail lists forget their order.
void CTradeFinanceCheckWindow::BindAndReset(const char* key, const std::vector<json::value>& values) {
  processing_filters::BindListAndReset(tradeList_, key, values, [this] { ResetDetails(); });
}

bool CTradeFinanceCheckWindow::OnTimeTree(const element&, void* prm) {
  BindAndReset(processing_filters::TreeNodeKey(kFinTimeNodes, processing_filters::SelectedNodeValue(prm)));
  return true;
}

bool CTradeFinanceCheckWindow::OnTypeTree(const element&, void* prm) {
  BindAndReset(processing_filters::TreeNodeKey(kFinTypeNodes, processing_filters::SelectedNodeValue(prm)));
  return true;
}

// A shop has no key of its own: its id is bound as an integer to one shared key. Value 0 stands
// for all shops and must not be bound, or the list would be asked for a shop numbered 0.
// OnFlagTree works the same way.
bool CTradeFinanceCheckWindow::OnShopTree(const element&, void* prm) {
  const int v = processing_filters::SelectedNodeValue(prm);
  if (v == 0)
    BindAndReset(kFinAll);
  else
    BindAndReset("trade_finchk__trade_filter_by_shop", {json::value(v)});
  return true;
}

bool CTradeFinanceCheckWindow::OnFlagTree(const element&, void* prm) {
  const int v = processing_filters::SelectedNodeValue(prm);
  if (v == 0)
    BindAndReset(kFinAll);
  else
    BindAndReset("trade_finchk__trade_filter_by_flag", {json::value(v)});
  return true;
}

bool CTradeFinanceCheckWindow::OnRemarkChoice(const element& select, void*) {
  processing_filters::ApplyRemarkChoice(this, ElementValueInt(select, 0));
  return true;
}

// Runs in two passes. The first BuildSearch only finds out whether the keyword is refused or the
// type has no key, so that no server query is spent on such input; after the customer lookup
// finance_check::BuildSearch produces the key and values that are really bound.
void CTradeFinanceCheckWindow::OnSearch() {
  const std::wstring k = Trim(GetCtrlText(this, "#search_keyword", L""));
  if (k.empty()) {
    ShowMessage(false, L"输入查询关键字!", hwnd());
    return;
  }
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  order_search::KeywordSearch s = processing_filters::BuildSearch(kFinSearches, std::size(kFinSearches), type, k);
  if (s.refusal || !s.key) {
    // A type without a key and without a refusal text leaves the list as it is and shows no
    // message.
    if (!s.refusal) return ResetDetails();
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  // Stays 0 when the platform order is not found, and IFNULL turns an order whose nickname matches
  // no customer into 0 too. Both cases then take the pattern search instead of the search by
  // customer.
  int customerId = 0;
  if (type == 3) {
    try {
      ForEachServerRow(
          "SELECT IFNULL(CustomerID,0) FROM g_api_tradelist at left join g_customer_customerlist cl on "
          "at.NickName=cl.NickName where at.TradeNO=:TradeNO",
          [&](const soci::row& r) {
            customerId = static_cast<int>(db::CellInt(r, 0));
            return false;
          },
          {FinUtf8(k)});
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      return;
    }
  }
  s = finance_check::BuildSearch(type, k, customerId);
  std::vector<json::value> values;
  for (std::size_t i = 0; i < s.values.size(); ++i) {
    // The customer id of the platform-number search is an integer.
    if (type == 3 && customerId != 0 && i == 0)
      values.emplace_back(customerId);
    else
      values.emplace_back(s.values[i]);
  }
  // If the page was not bound, the keyword selection and the details stay as they were.
  if (!processing_filters::BindSearchPage(hwnd(), tradeList_, s.key, values)) return;
  if (const element edit = FindCtrl(this, "#search_keyword")) edit.xcall("selectAll", {json::value(true)});
  ResetDetails();
}

void CTradeFinanceCheckWindow::OnShowAll() { BindAndReset(kFinAll); }

void CTradeFinanceCheckWindow::OnFilterReset() { processing_filters::ResetFilterPanel(this); }

// RunFilter stops in three ways. The first two exceptions carry a text meant for the user;
// anything else gets the general message. FinFilterOwnError does not derive from std::exception,
// so without its own handler it would leave this method uncaught.
void CTradeFinanceCheckWindow::OnFilter() {
  try {
    RunFilter();
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text, hwnd());
  } catch (const FinFilterOwnError& e) {
    ShowMessage(false, e.text, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"筛选失败！", hwnd());
  }
}

// Shows an empty result without asking the server, for conditions already known to match no order.
void CTradeFinanceCheckWindow::EmptyFilteredLists() {
  if (tradeList_) ClearListElement(tradeList_, true);
  if (goodsList_) ClearListElement(goodsList_, true);
}

// Builds one WHERE text piece by piece and binds it to the list at the end. The order matters: the
// optional join has to come before WHERE, and every later piece starts with AND. Id conditions are
// written as integers into the text, while typed texts go through Bind. Returns true only when the
// list was bound.
bool CTradeFinanceCheckWindow::RunFilter() {
  const auto text = [this](const char* sel) { return Trim(GetCtrlText(this, sel, L"")); };
  const auto raw = [this](const char* sel) { return OrderFilterControlText(FindCtrl(this, sel)); };
  const auto integer = [this](const char* sel, int def) { return GetCtrlInt(this, sel, def); };
  const auto list = [this](const char* sel) { return OrderFilterIds(GetCtrlValue(this, sel)); };

  const std::wstring have = text("#edt_have_goodsname");
  const std::wstring notHave = text("#edt_nothave_goodsname");
  OrderFilterWhere w;
  if (!have.empty()) w.Code(" LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt3.TradeID ");
  w.Code(" WHERE vt3.TradeStatus=4 ");
  // The same text wanted and excluded can match nothing, so the lists are emptied before any query
  // runs.
  if (!have.empty() && have == notHave) {
    EmptyFilteredLists();
    return false;
  }
  const auto pattern = [](const std::wstring& t) {
    return FinUtf8(order_search::ShapeKeyword(order_search::KeywordShape::Contains, t));
  };
  if (!have.empty()) {
    const std::string p = pattern(have);
    // The three names form one bracketed OR group: the bracket opens in this piece and closes in
    // the third. Changing or dropping one piece has to keep the pair intact, or the OR would reach
    // the conditions around it. Each placeholder takes its own copy of the pattern.
    w.Bind(" AND (vg.TradeGoodsName LIKE ?", db::SqlValue(p));
    w.Bind(" OR vg.PlatGoodsName LIKE ?", db::SqlValue(p));
    w.Bind(" OR vg.GoodsName2 LIKE ?)", db::SqlValue(p));
  }
  if (!notHave.empty()) {
    const std::string q = pattern(notHave);
    try {
      // The exclusion is resolved to order ids first, so one matching goods line rules out the
      // whole order and not just that line.
      const std::vector<int> ids = FinIds(
          "SELECT DISTINCT tg.TradeID FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt ON "
          "tt.TradeID=tg.TradeID LEFT JOIN g_goods_goodslist g ON tg.GoodsID=g.GoodsID  WHERE TradeStatus=4 AND "
          "(TradeGoodsName LIKE :Name OR PlatGoodsName LIKE :Name2 OR g.GoodsName2 LIKE :Name3) ;",
          {db::SqlValue(q), db::SqlValue(q), db::SqlValue(q)});
      // No id found means that nothing has to be excluded, so the condition is left out.
      if (!ids.empty()) w.Code(" AND vt3.TradeID NOT IN(" + JoinIntsA(",", ids) + ")");
    } catch (const std::exception&) {
      // The filter goes on without the exclusion.
      ShowMessage(false, L"网络异常!", hwnd());
    }
  }
  OrderFilterRange(w, "vt3.PayTime", OrderFilterDateAndTime(raw("#begin_date"), raw("#begin_time")),
                   OrderFilterDateAndTime(raw("#end_date"), raw("#end_time")));
  if (const int v = integer("#sel_tradefrom", 0); v != 0) w.Code(" AND vt3.TradeFrom =" + std::to_string(v));
  // An empty selection adds no condition, which means all of them. Ids 3 and 8 in #sel_shoplist
  // give " AND vt3.ShopID IN (3,8)".
  const auto idList = [&](const char* sel, const char* column) {
    const std::vector<int> ids = list(sel);
    if (!ids.empty()) w.Code(std::string(" AND ") + column + " IN (" + JoinIntsA(",", ids) + ")");
  };
  idList("#sel_logistic", "vt3.LogisticID");
  idList("#sel_shoplist", "vt3.ShopID");
  idList("#sel_warehouselist", "vt3.WarehouseID");
  // 0 is a real remark flag here, so the value for no choice is -1; the order source above uses 0
  // for that instead.
  if (const int v = integer("#sel_remarkflag", -1); v >= 0) w.Code(" AND vt3.RemarkFlag =" + std::to_string(v));
  // Typed "%" and "_" keep their wildcard meaning in these texts; only "\" is literal.
  const auto contains = [&](const char* sel, const char* column) {
    const std::wstring t = text(sel);
    if (!t.empty())
      w.Bind(std::string(" AND ") + column + " LIKE ?", db::SqlValue("%" + EscapeLikeBackslash(FinUtf8(t)) + "%"));
  };
  contains("#edit_address", "vt3.Adr");
  // Each of the three pieces ends just after its own "?", because Bind takes one value per piece:
  // up to and including a, then b - a characters up to and including b, then the rest. The added
  // outer brackets are needed by state 4, whose bare OR would otherwise let in orders that fail
  // the conditions before it.
  if (const char* state = FinRemarkState(integer("#sel_remark", -1))) {
    const std::string s = state;
    const std::size_t a = s.find('?'), b = s.find('?', a + 1);
    w.Bind(" AND (" + s.substr(0, a + 1), db::SqlValue(""));
    w.Bind(s.substr(a + 1, b - a), db::SqlValue(""));
    w.Bind(s.substr(b + 1) + ")", db::SqlValue(""));
  } else {
    w.Code(" ");
  }
  contains("#edit_customer_remark", "vt3.CustomerRemark");
  contains("#edit_remark", "vt3.Remark");
  contains("#edit_append_remark", "vt3.AppendRemark");
  OrderFilterCountRange(w, "vt3.GoodsTypeCount", integer("#goods_type_count_min", 0),
                        integer("#goods_type_count_max", 0), L"填写货品种类数区间有误!");
  OrderFilterCountRange(w, "vt3.SellSkuCount", integer("#goods_total_count_min", 0),
                        integer("#goods_total_count_max", 0), L"填写货品总数区间有误!");
  OrderFilterWeightRange(w, "vt3.EstimateWeight", GetCtrlText(this, "#es_weight_min", L"0.0"),
                         GetCtrlText(this, "#es_weight_max", L"0.0"));
  // The text is compared with TradeGoodsNO for equality, so a part of the number finds nothing.
  if (const std::wstring v = text("#edt_filter_specbarcode"); !v.empty()) {
    std::vector<int> ids;
    try {
      ids = FinIds(
          "SELECT DISTINCT(tg.TradeID)AS TradeID FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt "
          "USING(TradeID)   WHERE tt.TradeStatus=4 AND tg.TradeGoodsNO=:GoodsNO",
          {db::SqlValue(FinUtf8(v))});
    } catch (const std::exception& e) {
      // Unlike the goods-name exclusion, a failed query ends the filter here: going on without
      // this condition would show orders the user did not ask for.
      throw FinFilterOwnError{db::ErrorMessageW(e)};
    }
    // No matching order means an empty result, not a missing condition, so the lists are emptied
    // and the filter is not bound.
    if (ids.empty()) {
      EmptyFilteredLists();
      return false;
    }
    w.Code(" AND vt3.TradeID IN (" + JoinIntsA(",", ids) + ")");
  }
  // 0 keeps orders without a flag. 1 keeps flagged orders: with flags 2 and 5 picked in
  // #flag_content only those two, with none picked every order whose flag id is above 0. Other
  // values add nothing.
  switch (integer("#flag_state", -1)) {
    case 0:
      w.Code(" AND vt3.TradeFlagID =0");
      break;
    case 1:
      if (const std::vector<int> ids = list("#flag_content"); !ids.empty())
        w.Code(" AND vt3.TradeFlagID IN (" + JoinIntsA(",", ids) + ")");
      else
        w.Code(" AND vt3.TradeFlagID >0");
      break;
    default:
      break;
  }
  // -1 leaves out charge type 4, 1 keeps only that type, and 0 takes both.
  switch (integer("#sel_filter_cod", 0)) {
    case -1: w.Code(" AND vt3.ChargeType<>4 "); break;
    case 1: w.Code(" AND vt3.ChargeType=4 "); break;
    default: break;
  }
  switch (integer("#sel_invoice", 0)) {
    case 1: w.Code(" AND vt3.bInvoice=1 "); break;
    case 2: w.Code(" AND vt3.bInvoice=0 "); break;
    default: break;
  }
  // The details are reset only after a successful bind; on failure they keep the order they show.
  if (!BindOrderFilter(tradeList_, "trade_finchk__tradelist2_sort", w)) {
    ShowMessage(false, L"筛选失败！", hwnd());
    return false;
  }
  ResetDetails();
  return true;
}

// Called back by the export with a column's field name and its raw value. A pair in the table is
// replaced by its text, so TradeFrom "4" becomes "Excel导入"; other fields and unlisted codes go out
// unchanged. The match is on exact text, so "04" would stay as it is.
std::wstring finance_check::ExportText(const std::wstring& field, const std::wstring& value) {
  struct Code {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  };
  static const Code kCodes[] = {
      {L"TradeType", L"0", L"无"},        {L"TradeType", L"1", L"零售业务"},  {L"TradeType", L"2", L"批发业务"},
      {L"TradeType", L"3", L"现款销售"},  {L"TradeType", L"4", L"售后换货"},  {L"TradeFrom", L"1", L"API抓单"},
      {L"TradeFrom", L"2", L"手工新建"},  {L"TradeFrom", L"3", L"现款销售"},  {L"TradeFrom", L"4", L"Excel导入"},
      {L"TradeFrom", L"5", L"售后建单"},  {L"bInvoice", L"0", L"否"},         {L"bInvoice", L"1", L"是"},
      {L"bCodTrade", L"0", L"否"},        {L"bCodTrade", L"1", L"是"},
  };
  for (const Code& c : kCodes)
    if (field == c.field && value == c.value) return c.text;
  return value;
}

void CTradeFinanceCheckWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, &finance_check::ExportText);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出excel失败！", hwnd());
  }
}
