// Searches, filter trees, the filter panel and the pasted lists of the pre-orders.
// The panel goes to SP_TRADE_PRE_QUERY as one bound query-parameter text; what the
// server cannot read from it (goods conditions, stock per warehouse) the client
// evaluates into the session's tmp_pre_trade_query_tradeids, integers only.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/processing_list_filters.h"
#include "orders/pretrade/pretrade_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"

using htmlayout::dom::element;
using processing_filters::TreeNode;

namespace {

// The unfiltered list, shared by the zero nodes of both trees, the shop tree and the "show all"
// button, so they all lead to the same statement.
constexpr const char* kPreAll = "trade_pre__tradelist";

// Maps the value of a tree node to its statement key. The values must equal those the page gives
// its nodes, since TreeNodeKey looks them up by number; node 6 leads to the 7-day statement, for
// example.
constexpr TreeNode kPreTimeNodes[] = {
    {0, kPreAll},
    {1, "trade_pre__trade_filter_trade_by_1day"},
    {2, "trade_pre__trade_filter_trade_by_yesterday"},
    {3, "trade_pre__trade_filter_trade_by_before_yesterday"},
    {4, "trade_pre__trade_filter_trade_by_2days"},
    {5, "trade_pre__trade_filter_trade_by_more3days"},
    {6, "trade_pre__trade_filter_trade_by_7days"},
    {7, "trade_pre__trade_filter_trade_by_30days"},
    {8, "trade_pre__trade_filter_trade_by_moredays"},
};

// 1 "异常" and 2 "其他" are group nodes.
constexpr TreeNode kPreTypeNodes[] = {
    {0, kPreAll},
    {11, "trade_pre__trade_filter_by_short_stock"},
    {12, "trade_pre__trade_filter_by_logistic_error"},
    {13, "trade_pre__trade_filter_by_warehouse_error"},
    {14, "trade_pre__trade_filter_by_invalid_goods"},
    {21, "trade_pre__trade_filter_by_remark_empty"},
    {22, "trade_pre__trade_filter_by_remark"},
    {221, "trade_pre__trade_filter_by_remark_unempty"},
    {222, "trade_pre__trade_filter_by_customerremark_unempty"},
    {223, "trade_pre__trade_filter_by_remark_allunempty"},
    {23, "trade_pre__trade_filter_by_sellback"},
    {24, "trade_pre__trade_filter_by_unmerged"},
    {25, "trade_pre__trade_filter_by_gift"},
    {26, "trade_pre__trade_filter_by_favourable"},
    {27, "trade_pre__trade_filter_by_COD"},
    {28, "trade_pre__trade_filter_by_manual"},
    {29, "trade_pre__trade_filter_by_invoice"},
};

using order_search::KeywordSearchRow;
using order_search::KeywordShape;

// One row per search type: the number chosen on the page, the statement key and how the keyword is
// shaped. Type 5 also has a minimum length and the text shown below it. Type 3 is marked Custom
// because pretrade::BuildSearch supplies its value.
constexpr KeywordSearchRow kPreSearches[] = {
    {1, "trade_pre__search_trade_by_tradeno", KeywordShape::Equal},
    {2, "trade_pre__search_trade_by_nickname", KeywordShape::NickName},
    {3, "trade_pre__search_trade_by_originaltradeno", KeywordShape::Custom},
    {4, "trade_pre__search_trade_by_adr", KeywordShape::Contains},
    {5, "trade_pre__search_trade_by_tel", KeywordShape::Prefix, 4, L"按电话查询需至少输入前四位数"},
    {6, "trade_pre__search_trade_by_customerremark", KeywordShape::Contains},
    {7, "trade_pre__search_trade_by_serverremark", KeywordShape::Contains},
    {8, "trade_pre__search_trade_by_appendremark", KeywordShape::Contains},
    {9, "trade_pre__search_trade_by_goodsno", KeywordShape::Equal},
    {10, "trade_pre__search_trade_by_goodsname", KeywordShape::Contains},
    {11, "trade_pre__search_trade_by_specbarcode", KeywordShape::Equal},
    {12, "trade_pre__search_trade_by_barcode", KeywordShape::Equal},
    {13, "trade_pre__search_trade_by_platgoodsname", KeywordShape::Contains},
    {14, "trade_pre__search_trade_by_platspecname", KeywordShape::Contains},
    {15, "trade_pre__search_trade_by_shortname", KeywordShape::Contains},
};

// The table ending in "s" takes the pasted numbers, the one without it collects those that found
// no order. If A and B are pasted and only A belongs to an order with TradeStatus 1, the insert
// stores B, which is then reported as unmatched. The members are filled by position, so their
// order must follow the struct.
const processing_filters::ImportList kPreTradeNO2Import = {
    L"无有效的原始单号!",
    "tmp_pretrade_tradeno2s",
    "TradeNO2",
    100,
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_pretrade_tradeno2s(TradeNO2 VARCHAR(100), UNIQUE "
    "IDX_UNIQUE(TradeNO2));",
    "TRUNCATE TABLE tmp_pretrade_tradeno2s;",
    "trade_pre__search_trade_by_import_tradeno2",
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_pretrade_tradeno2(TradeNO2 VARCHAR(100),Count VARCHAR(4),PRIMARY "
    "KEY(TradeNO2));",
    "TRUNCATE TABLE tmp_pretrade_tradeno2",
    "INSERT INTO tmp_pretrade_tradeno2(TradeNO2,Count) SELECT TradeNO2,'1' FROM tmp_pretrade_tradeno2s tt WHERE "
    "tt.TradeNO2 NOT IN(SELECT TradeNO2 FROM g_trade_tradelist tl WHERE tl.TradeStatus=1) ON DUPLICATE KEY UPDATE "
    "Count = '1'",
    "SELECT TradeNO2 FROM tmp_pretrade_tradeno2 WHERE Count = 1",
    L"未匹配原始单号",
    L"原始单号",
};

// Same scheme for customer nicknames, which are reached through the customer table. The test for a
// non-empty nickname also drops the NULLs a left join yields for orders without a customer; a
// single NULL in the subquery would keep NOT IN from ever being true, and no name would be
// reported.
const processing_filters::ImportList kPreNickNameImport = {
    L"无有效的客户网名!",
    "tmp_pretrade_nicknames",
    "NickName",
    50,
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_pretrade_nicknames(NickName varchar(50), UNIQUE "
    "IDX_UNIQUE(NickName));",
    "TRUNCATE TABLE tmp_pretrade_nicknames;",
    "trade_pre__search_trade_by_import_nickname",
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_pretrade_nickname(NickName VARCHAR(50),Count VARCHAR(4),PRIMARY "
    "KEY(NickName));",
    "TRUNCATE TABLE tmp_pretrade_nickname",
    "INSERT INTO tmp_pretrade_nickname(NickName,Count) SELECT NickName,'1' FROM tmp_pretrade_nicknames tt WHERE "
    "tt.NickName NOT IN(SELECT cc.NickName FROM g_trade_tradelist tl LEFT JOIN g_customer_customerlist cc ON "
    "cc.CustomerID = tl.CustomerID WHERE tl.TradeStatus=1 AND cc.NickName<>'') ON DUPLICATE KEY UPDATE Count = '1'",
    "SELECT NickName FROM tmp_pretrade_nickname WHERE Count = 1",
    L"未匹配客户网名",
    L"客户网名",
};

// A helper statement of the panel failed: its own text is shown, the list stays.
struct PreFilterOwnError {
  // Ready to display: RunFilter has already converted the database error, so OnFilter shows it
  // without further work.
  std::wstring text;
};

// Collects the first column of every row as an id. It takes a stored key as well as finished SQL,
// which lets the goods conditions and the stock statements share it. Returning true asks for the
// next row.
std::vector<int> PreIds(const std::string& keyOrSql, const db::SqlValues& values = {}) {
  std::vector<int> ids;
  ForEachServerRow(keyOrSql, [&](const soci::row& r) {
    ids.push_back(static_cast<int>(db::CellInt(r, 0)));
    return true;
  }, values);
  return ids;
}

}  // namespace

// The shared builder handles the shapes of the table; only the original order number gets its
// value here.
order_search::KeywordSearch pretrade::BuildSearch(int type, const std::wstring& keyword) {
  order_search::KeywordSearch s = processing_filters::BuildSearch(kPreSearches, std::size(kPreSearches), type, keyword);
  // Without a key the search was refused or the type is unknown, and no value may be added.
  // Otherwise the number is found anywhere in the text, with a typed "%" or "_" taken literally.
  if (type == 3 && s.key) s.values = {L"%" + order_search::EscapeLikeText(Trim(keyword)) + L"%"};
  return s;
}

// Splits pasted text by the rules of the same table the real import uses, so both agree on what a
// valid entry is.
processing_filters::ImportSplit pretrade::SplitImport(bool nicknames, const std::wstring& text) {
  return processing_filters::SplitImport(nicknames ? kPreNickNameImport : kPreTradeNO2Import, text);
}

// Fills the session table that the panel query reads beside its parameter text. Each row pairs an
// order id with the condition it meets: 1 for goods, 2 for lacking stock, 3 for enough stock. The
// table is emptied even when no condition is set, otherwise the ids of the previous filter would
// still take effect.
void pretrade::FillQueryOrderIds(const GoodsConditionSet& goods, const std::vector<int>& lack,
                                 const std::vector<int>& enough) {
  std::string goodsSql;
  if (!goods.rows.empty()) {
    // Built before the table is touched, so a refused goods condition leaves the rows of the last
    // filter in place.
    const GoodsConditionQuery q = BuildGoodsConditionQuery(goods, GoodsConditionDesk::PreOrders);
    if (q.refusal) throw OrderFilterStop{q.refusal};
    goodsSql = q.sql;
  }
  // The rows are gathered in memory first, so the many small queries are finished before the
  // insert starts.
  std::vector<db::SqlValues> rows;
  const auto add = [&rows](int tradeId, int type) { rows.push_back({db::SqlValue(tradeId), db::SqlValue(type)}); };
  // A temporary table exists only for the session that created it. The statements here and the
  // panel query must therefore run on the same connection, and on a reused one the table is
  // already there, hence IF NOT EXISTS and the separate truncate.
  ExecuteSql("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_pre_trade_query_tradeids(TradeID INT,TradeIDType INT);");
  ExecuteSql("TRUNCATE TABLE tmp_pre_trade_query_tradeids");
  if (!goodsSql.empty()) {
    // The row with id 0 records that the condition was asked for. Without it, a condition that
    // matches no order would leave the same empty table as no condition at all.
    add(0, 1);
    for (int id : PreIds(goodsSql)) add(id, 1);
  }
  // Adds one id 0 row per warehouse, followed by the orders found for it. For warehouse 3 with the
  // orders 41 and 57 and type 2 the rows are (0,2), (41,2) and (57,2). An order found in two
  // warehouses appears twice.
  const auto perWarehouse = [&](const std::vector<int>& warehouses, const char* key, int type) {
    for (int warehouse : warehouses) {
      add(0, type);
      for (int id : PreIds(key, {db::SqlValue(warehouse)})) add(id, type);
    }
  };
  perWarehouse(lack, "trade_pre__trades_lack_stock", 2);
  perWarehouse(enough, "trade_pre__trades_enough_stock", 3);
  // Batches keep the placeholders of one statement within the server's limit.
  if (!rows.empty())
    BasicTools::InsertRowsBound(*CreateDbConnection(), "tmp_pre_trade_query_tradeids", {"TradeID", "TradeIDType"}, rows,
                                1000);
}

// Adds the entries for searches, trees, panel and imports to the shared event list and leaves
// those already in it.
void CPreTradeWindow::AddFilterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CPreTradeWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnTimeTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnTypeTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnFilterReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_remark", SELECT_SELECTION_CHANGED, &W::OnRemarkChoice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_filter_by_tradeno2", MENU_ITEM_CLICK, &W::OnImportTradeNO2),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_filter_by_nickname", MENU_ITEM_CLICK, &W::OnImportNickNames),
  });
}

// Common path of the trees and "show all". The reset of the details is handed over as a callback,
// so the binding helper needs to know nothing about this window.
void CPreTradeWindow::BindAndReset(const char* key, const std::vector<json::value>& values) {
  processing_filters::BindListAndReset(tradeList_, key, values, [this] { ResetDetails(); });
}

bool CPreTradeWindow::OnTimeTree(const element&, void* prm) {
  BindAndReset(processing_filters::TreeNodeKey(kPreTimeNodes, processing_filters::SelectedNodeValue(prm)));
  return true;
}

bool CPreTradeWindow::OnTypeTree(const element&, void* prm) {
  BindAndReset(processing_filters::TreeNodeKey(kPreTypeNodes, processing_filters::SelectedNodeValue(prm)));
  return true;
}

// Node 0 stands for all shops and uses the unfiltered statement. Any other value is bound as the
// shop id.
bool CPreTradeWindow::OnShopTree(const element&, void* prm) {
  const int v = processing_filters::SelectedNodeValue(prm);
  if (v == 0)
    BindAndReset(kPreAll);
  else
    BindAndReset("trade_pre__trade_filter_by_shop", {json::value(v)});
  return true;
}

bool CPreTradeWindow::OnRemarkChoice(const element& select, void*) {
  processing_filters::ApplyRemarkChoice(this, ElementValueInt(select, 0));
  return true;
}

// Checks, binds, and clears the details last. Each early return leaves the details of the current
// order visible, as the list has not changed either.
void CPreTradeWindow::OnSearch() {
  const std::wstring k = Trim(GetCtrlText(this, "#search_keyword", L""));
  if (k.empty()) {
    ShowMessage(false, L"输入查询关键字!", hwnd());
    return;
  }
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  // For a telephone search "138" is refused as too short, while "1380" goes on to the query.
  const order_search::KeywordSearch s = pretrade::BuildSearch(type, k);
  // A short telephone number leaves the list and the detail memo as they are.
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  std::vector<json::value> values;
  // The order is kept because the values are matched to the statement by position.
  for (const std::wstring& v : s.values) values.emplace_back(v);
  // The details are reset only after a successful bind; otherwise they would be emptied beside a
  // list that still shows the old orders.
  if (!processing_filters::BindSearchPage(hwnd(), tradeList_, s.key, values)) return;
  ResetDetails();
}

void CPreTradeWindow::OnShowAll() { BindAndReset(kPreAll); }

// Clears the panel and the chosen goods but does not query again. goods_.condition keeps its
// value, which has no effect while there are no rows, since FillQueryOrderIds then builds no goods
// query.
void CPreTradeWindow::OnFilterReset() {
  processing_filters::ResetFilterPanel(this);
  goods_.rows.clear();
  ShowGoodsConditionInfo();
}

// Button and info text are both derived from the number of goods rows, so this has to run after
// every change to goods_.rows.
void CPreTradeWindow::ShowGoodsConditionInfo() {
  if (const element b = FindCtrl(this, "#btn_select_goods")) b.set_text(GoodsConditionButtonText(goods_.rows.size()));
  SetCtrlText(this, "#txt_goodsinfo", GoodsConditionInfoText(goods_.rows.size()));
}

void CPreTradeWindow::OnSelectGoods() {
  GoodsConditionPickParams params;
  // The dialog works directly on the window's own rows through this pointer. The condition is only
  // a copy, which is why it is written back after the modal call.
  params.mapspec = &goods_.rows;
  params.condition = goods_.condition;
  params.onlyinclude = 2;
  RunWindowModalByName("TradeGoodsSelectWindow", hwnd(), &params, nullptr);
  ShowGoodsConditionInfo();
  goods_.condition = params.condition;
}

// The one place where failures of the filter run become messages. RunFilter and its helpers throw,
// and the type decides which text is shown and whether the message has an owner window.
void CPreTradeWindow::OnFilter() {
  try {
    RunFilter();
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text, stop.ownerless ? nullptr : hwnd());
  } catch (const PreFilterOwnError& e) {
    ShowMessage(false, e.text, hwnd());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Runs the filter panel in a fixed order: check the inputs, collect the parameter text, fill the
// session table, then bind the list. It returns true if the run got through, and false if the
// result is known to be empty or the binding failed.
bool CPreTradeWindow::RunFilter() {
  const std::wstring have = Trim(GetCtrlText(this, "#edt_have_goodsname", L""));
  const std::wstring notHave = Trim(GetCtrlText(this, "#edt_nohave_goodsname", L""));
  const std::wstring begin = Trim(OrderFilterControlText(FindCtrl(this, "#begin_date")));
  const std::wstring end = Trim(OrderFilterControlText(FindCtrl(this, "#end_date")));
  // No order can both contain and lack the same goods name, so the lists are emptied without
  // asking the server.
  if (!have.empty() && have == notHave) {
    if (tradeList_) ClearListElement(tradeList_, true);
    if (goodsList_) ClearListElement(goodsList_, true);
    return false;
  }
  // A goods name condition needs both ends of the payment period; one date alone is not enough.
  if ((!have.empty() || !notHave.empty()) && (begin.empty() || end.empty()))
    throw OrderFilterStop{L"品名包含和不包含,当前只支持和付款时间共同搜索,请选择完整的付款时间!", true};
  const std::wstring query = CollectQueryParams(FindCtrl(this, "#tradesort"));

  try {
    // Must come before the list is bound, because the query behind it reads the ids stored here.
    pretrade::FillQueryOrderIds(goods_, OrderFilterIds(GetCtrlValue(this, "#sel_lack_warehouselist")),
                                OrderFilterIds(GetCtrlValue(this, "#sel_enough_warehouselist")));
  } catch (const std::exception& e) {
    throw PreFilterOwnError{db::ErrorMessageW(e)};
  }
  bool bound = true;
  if (tradeList_) {
    try {
      json::value r;
      tradeList_.xcall("new_page_bind", {json::value("trade_pre__sort2"), json::value(query)}, &r);
      // A map as the result signals an error. It and an exception from the call both end in the
      // same short message below.
      bound = !r.is_map();
    } catch (const std::exception&) {
      bound = false;
    }
  }
  if (!bound) {
    ShowMessage(false, L"筛选失败！", hwnd());
    return false;
  }
  // Reached only after a successful bind, so a failed filter keeps the details as they were.
  ResetDetails();
  return true;
}

// Each import passes its own member to the helper, so pasted order numbers and pasted nicknames do
// not mix.
void CPreTradeWindow::OnImportTradeNO2() {
  processing_filters::RunImport(kPreTradeNO2Import, importTradeNo2_, hwnd(), tradeList_, [this] { ResetDetails(); });
}

void CPreTradeWindow::OnImportNickNames() {
  processing_filters::RunImport(kPreNickNameImport, importNickNames_, hwnd(), tradeList_, [this] { ResetDetails(); });
}
