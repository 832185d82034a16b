// The filters of the finance check and the pre-order list over the dti test peer
// (SQLite): what each tree node, search, panel and pasted list binds and sends, and
// what it tells the user.
#include <soci/soci.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "orders/finance_check/finance_check_window.h"
#include "orders/pretrade/pretrade_window.h"
#include "platform/base/textfuncs.h"
#include "services/trade_utils/order_dialog_params.h"
#include "tests/orders/pretrade_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Columns the panels' conditions name, on both lists' views.
const char* kFilterColumns = R"(
alter table g_trade_tradelist add column GoodsTypeCount INT DEFAULT 1;
alter table g_trade_tradelist add column RemarkFlag INT DEFAULT 0;
alter table g_trade_goodslist add column bGift INT DEFAULT 0;
alter table g_trade_goodslist add column PlatGoodsName VARCHAR(255) DEFAULT '';
alter table g_goods_goodslist add column GoodsName2 VARCHAR(255) DEFAULT '';
insert into g_cfg_recordflag values(3, '#FF9999', '加急', 2), (5, '#9999FF', '大客户', 2);
alter table g_cfg_warehouselist add column bBlockUp INT DEFAULT 0;
)";

// Has to run after kFilterColumns, since the view names GoodsTypeCount and RemarkFlag, which that
// script adds. The left joins keep orders without shop, customer, company or flag, and the test on
// FlagType keeps a flag of another type with the same id from being joined. AllTotal is goods plus
// postage minus the favourable amount: 100, 10 and 5 give 105.
const char* kFinanceView = R"(
alter table g_trade_tradelist add column EstimateWeight DECIMAL DEFAULT 0;
alter table g_trade_tradelist add column Tel VARCHAR(255) DEFAULT '';
drop view V_TradeList3;
create view V_TradeList3 as select t.TradeID, t.TradeNO, t.TradeNO2, 0 as HandleDays, t.TradeStatus, c.NickName,
  s.ShopName, t.SndTo, '浙江省' as CusArea, t.Adr, t.GoodsTotal, t.PostageTotal, t.bInvoice, t.TradeType, t.TradeFrom,
  IFNULL(f.FlagName, '') as FlagName, t.PayTime, t.ChargeType, t.GoodsChanged, t.LogisticID, t.CustomerID,
  t.FavourableTotal, t.GoodsTotal + t.PostageTotal - t.FavourableTotal as AllTotal, t.RcvTotal,
  IFNULL(l.LogisticName, '') as LogisticName, t.CustomerRemark, t.Remark, t.AppendRemark, t.TradeFlagID,
  t.WarehouseID, t.CheckMsg, t.bFreezed, t.CheckoutOperatorID, t.RefundStatus, t.SellSkuCount, t.InvoiceTitle,
  t.InvoiceContent, t.ChkOperatorID, t.EstimateWeight, t.Tel, t.GoodsTypeCount, t.RemarkFlag, t.ShopID
  from g_trade_tradelist t left join g_cfg_shoplist s on s.ShopID = t.ShopID
  left join g_customer_customerlist c on c.CustomerID = t.CustomerID
  left join g_cfg_logisticlist l on l.LogisticID = t.LogisticID
  left join g_cfg_recordflag f on f.FlagID = t.TradeFlagID and f.FlagType = 2;
)";

// Gives the key of the statement the list is bound to, or an empty text when the list returns
// none.
std::wstring ListKey(htmlayout::CCoolWindow* w) {
  json::value ret;
  Find(w, L"#trade_list").xcall("sql", {}, &ret);
  return ret.get(L"");
}
// An unbound list and a statement without parameters both give an empty vector, so a test that
// needs to tell them apart also looks at ListKey.
std::vector<std::wstring> ListValues(htmlayout::CCoolWindow* w) {
  std::vector<std::wstring> out;
  if (const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, L"#trade_list")))
    for (const json::value& v : q->values) out.push_back(v.to_string());
  return out;
}
// Returns void because ASSERT_TRUE needs that. A missing element is recorded as a failure and
// leaves this function only; the calling test goes on.
void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
  const element e = Find(w, sel);
  ASSERT_TRUE(e) << qv::WideToUtf8(sel);
  in::SetEditValue(e, text);
}
// The pump belongs to the click: handlers and list refreshes may be queued, and the caller reads
// their results right afterwards.
void Press(htmlayout::CCoolWindow* w, const wchar_t* sel) {
  EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
  qvview::Pump();
}
// Takes the tree's tab first and then the node by its value. For tree "#trade_filter_type" and
// value 21 it clicks the tab of panel trade_type and then the option with value 21 inside that
// tree. A tree other than the first three named here is looked for on the trade_flag tab.
void ClickNode(htmlayout::CCoolWindow* w, const std::wstring& tree, int value) {
  const wchar_t* panel = tree == L"#trade_filter_time"   ? L"trade_time"
                         : tree == L"#trade_filter_type" ? L"trade_type"
                         : tree == L"#trade_filter_shop" ? L"trade_shop"
                                                         : L"trade_flag";
  in::Click(Find(w, (std::wstring(L"#left_tabs .strip > [panel=") + panel + L"]").c_str()));
  // Options that have options below them are expanded, so that a nested node is laid out and can
  // be clicked.
  for (const element& o : Find(w, tree.c_str()).select_all(L"option"))
    if (o.find_first(L":root > option")) o.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  qvview::Pump();
  const element node = Find(w, (tree + L" option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
  ASSERT_TRUE(node) << value;
  in::Click(node);
  qvview::Pump();
}
void ShowPanel(htmlayout::CCoolWindow* w) {
  in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
  qvview::Pump();
}

struct TreeCase {
  const wchar_t* tree;
  int value;
  const wchar_t* key;  // null: the list keeps its statement
  int param;           // -1: none
};

// Each node binds its statement or nothing; every click empties the detail memo.
void CheckTrees(htmlayout::CCoolWindow* w, const std::vector<TreeCase>& cases, const char* other,
                const wchar_t* memo) {
  // The list is put on `other` before the click, so a node with a null key has to leave it there.
  // A node with a parameter must bind exactly that one value, and a node with a key but no
  // parameter must bind none. For a null key the values are not compared.
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.tree) + " " + std::to_string(c.value));
    Find(w, L"#trade_list").xcall("page_bind", {json::value(other)});
    // The memo is given an order id first; otherwise finding it empty after the click would prove
    // nothing.
    Find(w, L"#goods_list").set_attribute(memo, L"201");
    ClickNode(w, c.tree, c.value);
    EXPECT_EQ(ListKey(w), c.key ? std::wstring(c.key) : qv::Utf8ToWide(other));
    const std::vector<std::wstring> values = ListValues(w);
    if (c.param >= 0)
      EXPECT_EQ(values, (std::vector<std::wstring>{std::to_wstring(c.param)}));
    else if (c.key) {
      EXPECT_TRUE(values.empty());
    }
    // The default "x" would come back for a missing attribute, so this demands that the memo is
    // still there and empty.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(memo, L"x"), L"");
  }
}

class FinanceFilterTest : public FinanceCheckTest {
 protected:
  // The order matters: the base fixture sets up db_ and its tables, the first script adds columns
  // to them, and the view in the second script reads those columns.
  void SetUp() override {
    FinanceCheckTest::SetUp();
    db_.Exec(kFilterColumns);
    db_.Exec(kFinanceView);
  }
  // Returns the latest statement of the panel. With none sent it returns an empty request, because
  // back() on an empty vector is undefined.
  DtiRequest LastSort() const {
    const std::vector<DtiRequest> all = Sent("SELECT DISTINCT vt3.TradeID");
    return all.empty() ? DtiRequest{} : all.back();
  }
};

class PreFilterTest : public PreTradeTest {
 protected:
  void SetUp() override {
    PreTradeTest::SetUp();
    db_.Exec(kFilterColumns);
    // The procedure is the server's: here it lists the pre-orders of the marker table's
    // goods condition, so the bind shows that the table was filled on this session.
    std::string rows = ResolveSql("trade_pre__tradelist");
    // The condition goes in front of ORDER BY, where the WHERE part ends. Its "? IS NOT NULL"
    // takes up the one value bound to the procedure call, the query text. A row with TradeID 0
    // means that a goods condition was set: without it the pre-orders are listed unfiltered, with
    // it just those whose ids are in the table, so a 0 row alone gives an empty list.
    rows.insert(rows.find(" ORDER BY"),
                " AND ? IS NOT NULL AND (NOT EXISTS(SELECT 1 FROM tmp_pre_trade_query_tradeids WHERE TradeID=0) OR "
                "vt3.TradeID IN (SELECT TradeID FROM tmp_pre_trade_query_tradeids))");
    // From here on a request for the procedure runs the statement built above, on the same session
    // and so with the same temporary table.
    RewriteWhen("SP_TRADE_PRE_QUERY", rows);
  }
  // Returns the pairs of TradeID and TradeIDType in the order they were inserted, so a test can
  // also check which ids follow which 0 row. The text "0:2,202:2" becomes {0, 2}, {202, 2}.
  std::vector<std::pair<int, int>> MarkerTable() {
    std::vector<std::pair<int, int>> out;
    std::wstring text = qv::Utf8ToWide(DbText(
        "select group_concat(TradeID || ':' || TradeIDType, ',') from (select * from tmp_pre_trade_query_tradeids "
        "order by rowid)"));
    std::vector<std::wstring> pieces;
    Split(L",", text, pieces, true);
    for (const std::wstring& p : pieces) {
      // A piece without a colon is skipped. An empty table gives an empty text, and std::stoi
      // would throw on that.
      const std::size_t colon = p.find(L':');
      if (colon != std::wstring::npos) out.emplace_back(std::stoi(p.substr(0, colon)), std::stoi(p.substr(colon + 1)));
    }
    return out;
  }
};

// ---- keyword searches ---------------------------------------------------------------

TEST(ProcessingListSearch, EachTypeBindsItsKeyAndShapedValue) {
  struct Case {
    // Selects the builder, and the type numbers are not shared throughout: 13 is a platform goods
    // name for the pre-orders and binds nothing in the finance check.
    bool pre;
    int type;
    const wchar_t* keyword;
    // Used by the finance check alone. For type 3 a customer id of 5 selects a statement with two
    // values, the customer and the number as typed; with 0 the number is searched as a contained
    // text.
    int customer;
    const char* key;  // null: nothing bound
    std::vector<std::wstring> values;
    // The message for the user when the keyword cannot be searched. A telephone needs four digits,
    // so "138" is refused and "1380" is bound as "1380%". An unknown type binds nothing and has no
    // message either.
    const wchar_t* refusal = nullptr;
  } cases[] = {
      {false, 1, L" FC'02 ", 0, "trade_finchk__search_trade_by_tradeno", {L"FC'02"}},
      {false, 2, L"张 三", 0, "trade_finchk__search_trade_by_nickname", {L"张%三%"}},
      {false, 2, L"a_b", 0, "trade_finchk__search_trade_by_nickname", {L"a\\_b%"}},
      {false, 4, L"文三\x3000路", 0, "trade_finchk__search_trade_by_adr", {L"%文三%路%"}},
      {false, 6, L"满100%", 0, "trade_finchk__search_trade_by_customerremark", {L"%满100\\%%"}},
      {false, 7, L"it's", 0, "trade_finchk__search_trade_by_serverremark", {L"%it's%"}},
      {false, 5, L"138", 0, nullptr, {}, L"按电话查询需至少输入前四位数"},
      {false, 5, L"1380", 0, "trade_finchk__search_trade_by_tel", {L"1380%"}},
      {false, 9, L"G_1", 0, "trade_finchk__search_trade_by_goodsno", {L"G_1"}},
      {false, 11, L"SKU'A", 0, "trade_finchk__search_trade_by_specbarcode", {L"SKU'A"}},
      {false, 12, L"69_01%", 0, "trade_finchk__search_trade_by_barcode", {L"69_01%"}},
      {false, 3, L"TB101", 5, "trade_finchk__search_trade_by_originaltradeno", {L"5", L"TB101"}},
      {false, 3, L"TB_1", 0, "trade_finchk__search_trade_by_originaltradeno2", {L"%TB\\_1%"}},
      {false, 13, L"x", 0, nullptr, {}},
      {true, 1, L"PR'01", 0, "trade_pre__search_trade_by_tradeno", {L"PR'01"}},
      {true, 2, L"张 三", 0, "trade_pre__search_trade_by_nickname", {L"张%三%"}},
      {true, 3, L"TB_1 2", 0, "trade_pre__search_trade_by_originaltradeno", {L"%TB\\_1 2%"}},
      {true, 5, L"138", 0, nullptr, {}, L"按电话查询需至少输入前四位数"},
      {true, 10, L"保温 杯", 0, "trade_pre__search_trade_by_goodsname", {L"%保温%杯%"}},
      {true, 12, L"69_01", 0, "trade_pre__search_trade_by_barcode", {L"69_01"}},
      {true, 13, L"杯%", 0, "trade_pre__search_trade_by_platgoodsname", {L"%杯\\%%"}},
      {true, 14, L"蓝", 0, "trade_pre__search_trade_by_platspecname", {L"%蓝%"}},
      {true, 15, L"杯", 0, "trade_pre__search_trade_by_shortname", {L"%杯%"}},
      {true, 16, L"x", 0, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pre << " " << c.type << " " << qv::WideToUtf8(c.keyword));
    const order_search::KeywordSearch s =
        c.pre ? pretrade::BuildSearch(c.type, c.keyword) : finance_check::BuildSearch(c.type, c.keyword, c.customer);
    // Null pointers are turned into empty texts on both sides, since a std::string cannot be built
    // from null.
    EXPECT_EQ(s.key ? std::string(s.key) : "", c.key ? std::string(c.key) : "");
    EXPECT_EQ(s.values, c.values);
    EXPECT_EQ(s.refusal ? std::wstring(s.refusal) : L"", c.refusal ? std::wstring(c.refusal) : L"");
  }
}

// The window: typed text travels bound only, and refusals leave the list as it was.
TEST_F(FinanceFilterTest, SearchesBindTypedTextAndRefusalsKeepTheList) {
  // This remark holds a quote, a percent sign and an underscore, the characters that would change
  // a statement or a LIKE pattern if they were not bound and escaped.
  db_.Exec("update g_trade_tradelist set Remark = 'it''s 50%_off' where TradeID = 202");
  db_.Exec("update g_trade_tradelist set Tel = '13800001111' where TradeID = 203");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"输入查询关键字!");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"按电话查询需至少输入前四位数");
  Open([&](htmlayout::CCoolWindow* w) {
    // Runs a whole search as a user would: choose the type, type the keyword, press the button.
    // The expected message boxes above are used up in the order of these calls.
    const auto search = [&](int type, const std::wstring& k) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
      SetCtrlText(w, "#search_keyword", k);
      Press(w, L"#btn_search");
    };
    EXPECT_EQ(Find(w, L"#sel_search_type").select_all(L"option").front().get_attribute_int(L"value", 0), 2);
    // The blank matches anything in between while the typed "%" and "_" stand for themselves, so
    // the remark "it's 50%_off" is found.
    search(7, L"it's 50%_");
    EXPECT_EQ(ListKey(w), L"trade_finchk__search_trade_by_serverremark");
    EXPECT_EQ(Ids(w), (std::vector<int>{202}));
    search(7, L"s 5_%");  // "_" and "%" taken literally: no remark holds them so
    EXPECT_TRUE(Ids(w).empty());
    search(5, L"1380");
    EXPECT_EQ(Ids(w), (std::vector<int>{203}));
    // Blanks alone count as no keyword. After this refusal and the short telephone after it, the
    // list still has the statement and the row of the last search that ran.
    search(2, L"   ");
    search(5, L"138");
    EXPECT_EQ(ListKey(w), L"trade_finchk__search_trade_by_tel");
    EXPECT_EQ(Ids(w), (std::vector<int>{203}));
    Press(w, L"#btn_search_cancel");
    EXPECT_EQ(ListKey(w), L"trade_finchk__tradelist2");
    // Leaving the search binds the full list again but does not clear the typed keyword.
    EXPECT_EQ(GetCtrlText(w, "#search_keyword"), L"138");
  });
  // Read after the window has been worked through, over everything sent: the typed text may appear
  // among the bound values but not in a statement.
  for (const DtiRequest& r : Requests()) {
    EXPECT_EQ(r.sql.find("it's"), std::string::npos) << r.sql;
    EXPECT_EQ(r.sql.find("50%_"), std::string::npos) << r.sql;
  }
}

TEST_F(PreFilterTest, ASearchEmptiesTheMemoAndAShortTelephoneLeavesListAndMemo) {
  db_.Exec("update g_trade_tradelist set Tel = '13900002222' where TradeID = 202");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"按电话查询需至少输入前四位数");
  OpenPre([&](htmlayout::CCoolWindow* w) {
    const auto search = [&](int type, const std::wstring& k) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
      SetCtrlText(w, "#search_keyword", k);
      Press(w, L"#btn_search");
    };
    // The order of the options is part of what is checked: nickname, type 2, stands before type 1,
    // and the rest follow by number. The first option is the one a user meets first.
    std::vector<int> order;
    for (const element& o : Find(w, L"#sel_search_type").select_all(L"option"))
      order.push_back(o.get_attribute_int(L"value", -1));
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    Find(w, L"#goods_list").set_attribute(L"rec_id", L"201");
    // The blanks around the number are trimmed before the four-digit rule and the trailing "%" are
    // applied, hence "1390%".
    search(5, L" 1390 ");
    EXPECT_EQ(ListKey(w), L"trade_pre__search_trade_by_tel");
    EXPECT_EQ(ListValues(w), (std::vector<std::wstring>{L"1390%"}));
    EXPECT_EQ(Ids(w), (std::vector<int>{202}));
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"rec_id", L"x"), L"");
    // The memo is filled again, as the successful search has just emptied it. A refused search
    // must leave both the memo and the list alone.
    Find(w, L"#goods_list").set_attribute(L"rec_id", L"202");
    search(5, L"139");
    EXPECT_EQ(Ids(w), (std::vector<int>{202}));
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"rec_id", L"x"), L"202");
    Press(w, L"#btn_show_all");
    EXPECT_EQ(ListKey(w), L"trade_pre__tradelist");
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"rec_id", L"x"), L"");
  });
}

// ---- trees -------------------------------------------------------------------------

TEST_F(FinanceFilterTest, TreeNodesBindTheirStatementsAndEmptyTheMemo) {
  // Node 0 of a tree goes back to the full list. Type node 2 has no statement of its own: it
  // leaves the list as it is but still empties the memo.
  const std::vector<TreeCase> cases = {
      {L"#trade_filter_time", 0, L"trade_finchk__tradelist2", -1},
      {L"#trade_filter_time", 1, L"trade_finchk__trade_filter_trade_by_1day", -1},
      {L"#trade_filter_time", 2, L"trade_finchk__trade_filter_trade_by_yesterday", -1},
      {L"#trade_filter_time", 3, L"trade_finchk__trade_filter_trade_by_before_yesterday", -1},
      {L"#trade_filter_time", 4, L"trade_finchk__trade_filter_trade_by_2days", -1},
      {L"#trade_filter_time", 5, L"trade_finchk__trade_filter_trade_by_more3days", -1},
      {L"#trade_filter_time", 6, L"trade_finchk__trade_filter_trade_by_7days", -1},
      {L"#trade_filter_time", 7, L"trade_finchk__trade_filter_trade_by_30days", -1},
      {L"#trade_filter_time", 8, L"trade_finchk__trade_filter_trade_by_moredays", -1},
      {L"#trade_filter_type", 0, L"trade_finchk__tradelist2", -1},
      {L"#trade_filter_type", 2, nullptr, -1},
      {L"#trade_filter_type", 21, L"trade_finchk__trade_filter_by_goodstotal_changed", -1},
      {L"#trade_filter_type", 23, L"trade_finchk__trade_filter_by_sellback", -1},
      {L"#trade_filter_type", 25, L"trade_finchk__trade_filter_by_gift", -1},
      {L"#trade_filter_type", 26, L"trade_finchk__trade_filter_by_favourable", -1},
      {L"#trade_filter_type", 27, L"trade_finchk__trade_filter_by_COD", -1},
      {L"#trade_filter_type", 28, L"trade_finchk__trade_filter_by_manual", -1},
      {L"#trade_filter_type", 29, L"trade_finchk__trade_filter_by_invoice", -1},
      {L"#trade_filter_shop", 0, L"trade_finchk__tradelist2", -1},
      {L"#trade_filter_flag", 0, L"trade_finchk__tradelist2", -1},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    CheckTrees(w, cases, "trade_finchk__trade_filter_by_COD", L"trade_id");
    // Shop and flag nodes carry their ids.
    Find(w, L"#trade_filter_shop").xcall("bind_tree", {json::value("common__get_shopname_for_treenode")});
    qvview::Pump();
    // Shop and flag nodes share one statement for a whole tree and bind the clicked node's value,
    // here "2" for the shop, where the time and type nodes have a statement each and bind nothing.
    // The node is tried when the loaded tree holds it.
    if (Find(w, L"#trade_filter_shop option[value=\"2\"]"))
      CheckTrees(w, {{L"#trade_filter_shop", 2, L"trade_finchk__trade_filter_by_shop", 2}},
                 "trade_finchk__trade_filter_by_COD", L"trade_id");
    if (Find(w, L"#trade_filter_flag option[value=\"4\"]"))
      CheckTrees(w, {{L"#trade_filter_flag", 4, L"trade_finchk__trade_filter_by_flag", 4}},
                 "trade_finchk__trade_filter_by_COD", L"trade_id");
  });
}

TEST_F(PreFilterTest, TreeNodesBindTheirStatementsAndGroupsOnlyEmptyTheMemo) {
  // Nodes 1 and 2 of the type tree bind nothing and leave the list on its statement. Node 22 has a
  // statement of its own, and so do 221, 222 and 223.
  const std::vector<TreeCase> cases = {
      {L"#trade_filter_time", 0, L"trade_pre__tradelist", -1},
      {L"#trade_filter_time", 1, L"trade_pre__trade_filter_trade_by_1day", -1},
      {L"#trade_filter_time", 8, L"trade_pre__trade_filter_trade_by_moredays", -1},
      {L"#trade_filter_type", 1, nullptr, -1},
      {L"#trade_filter_type", 11, L"trade_pre__trade_filter_by_short_stock", -1},
      {L"#trade_filter_type", 12, L"trade_pre__trade_filter_by_logistic_error", -1},
      {L"#trade_filter_type", 13, L"trade_pre__trade_filter_by_warehouse_error", -1},
      {L"#trade_filter_type", 14, L"trade_pre__trade_filter_by_invalid_goods", -1},
      {L"#trade_filter_type", 2, nullptr, -1},
      {L"#trade_filter_type", 21, L"trade_pre__trade_filter_by_remark_empty", -1},
      {L"#trade_filter_type", 22, L"trade_pre__trade_filter_by_remark", -1},
      {L"#trade_filter_type", 221, L"trade_pre__trade_filter_by_remark_unempty", -1},
      {L"#trade_filter_type", 222, L"trade_pre__trade_filter_by_customerremark_unempty", -1},
      {L"#trade_filter_type", 223, L"trade_pre__trade_filter_by_remark_allunempty", -1},
      {L"#trade_filter_type", 23, L"trade_pre__trade_filter_by_sellback", -1},
      {L"#trade_filter_type", 24, L"trade_pre__trade_filter_by_unmerged", -1},
      {L"#trade_filter_type", 25, L"trade_pre__trade_filter_by_gift", -1},
      {L"#trade_filter_type", 26, L"trade_pre__trade_filter_by_favourable", -1},
      {L"#trade_filter_type", 27, L"trade_pre__trade_filter_by_COD", -1},
      {L"#trade_filter_type", 28, L"trade_pre__trade_filter_by_manual", -1},
      {L"#trade_filter_type", 29, L"trade_pre__trade_filter_by_invoice", -1},
      {L"#trade_filter_shop", 0, L"trade_pre__tradelist", -1},
  };
  // The pre-order list keeps its memo in rec_id of the goods list, while the finance check keeps
  // it in trade_id.
  OpenPre([&](htmlayout::CCoolWindow* w) { CheckTrees(w, cases, "trade_pre__trade_filter_by_COD", L"rec_id"); });
}

// ---- the finance check's panel --------------------------------------------------------

TEST_F(FinanceFilterTest, PanelBecomesCodeAndBoundValues) {
  // One way of filling the panel and the statement it must give. The `code` parts have to occur in
  // the SQL, the `absent` parts must not, and `values` must equal the bound values exactly and in
  // order. Typed text belongs in the values; numbers and ids the program has parsed or looked up
  // may stand in the code.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::vector<std::string> code;  // empty: no list statement
    std::vector<std::string> values;
    const wchar_t* message = nullptr;
    std::vector<std::string> absent = {};
  };
  // A typed goods name is bound three times, once for each place it is compared with, and "保温 5%"
  // becomes "%保温%5\%%". An excluded name goes another way: the orders holding it are looked up
  // first and their ids are written into the statement, which then needs no join to the goods.
  const Case cases[] = {
      {"empty panel", [](auto*) {}, {" WHERE vt3.TradeStatus=4 "}, {}, nullptr, {" AND", "vg."}},
      {"same goods names",
       [](auto* w) {
         // Asking for and excluding the same name cannot match any order, so the panel sends no
         // statement, and no message is expected either.
         Type(w, L"#edt_have_goodsname", L"杯");
         Type(w, L"#edt_nothave_goodsname", L"杯");
       },
       {},
       {}},
      {"goods name contains, typed wildcard literal",
       [](auto* w) { Type(w, L"#edt_have_goodsname", L"保温 5%"); },
       {" LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt3.TradeID ", " AND (vg.TradeGoodsName LIKE :f1"},
       {"%保温%5\\%%", "%保温%5\\%%", "%保温%5\\%%"}},
      {"goods excluded by id", [](auto* w) { Type(w, L"#edt_nothave_goodsname", L"杯套"); },
       {" AND vt3.TradeID NOT IN(202)"}, {}, nullptr, {"V_TradeGoodsList"}},
      {"kinds 3-0", [](auto* w) { Type(w, L"#goods_type_count_min", L"3"); }, {" AND vt3.GoodsTypeCount>=3"}, {}},
      {"kinds 0-3", [](auto* w) { Type(w, L"#goods_type_count_max", L"3"); },
       {" AND vt3.GoodsTypeCount BETWEEN 0 AND 3"}, {}},
      {"kinds 3-3",
       [](auto* w) {
         // Equal bounds become an equality. A maximum left empty counts as no upper limit, so 3
         // alone gives ">=3", while an empty minimum with a maximum of 3 gives "BETWEEN 0 AND 3".
         Type(w, L"#goods_type_count_min", L"3");
         Type(w, L"#goods_type_count_max", L"3");
       },
       {" AND vt3.GoodsTypeCount=3"},
       {}},
      {"kinds 5-3",
       [](auto* w) {
         // A minimum above a set maximum is refused with a message before anything is sent.
         Type(w, L"#goods_type_count_min", L"5");
         Type(w, L"#goods_type_count_max", L"3");
       },
       {},
       {},
       L"填写货品种类数区间有误!"},
      {"weights 1.5-0",
       [](auto* w) {
         // "0.0" counts as no upper limit, as an empty box does, so just the lower bound is used.
         // Unlike the number of kinds, the weight is bound as a value.
         Type(w, L"#es_weight_min", L"1.5");
         Type(w, L"#es_weight_max", L"0.0");
       },
       {" AND vt3.EstimateWeight>=:f1"},
       {"1.5"}},
      {"weights 2-1",
       [](auto* w) {
         Type(w, L"#es_weight_min", L"2");
         Type(w, L"#es_weight_max", L"1");
       },
       {},
       {},
       L"填写重量区间有误!"},
      {"flag 有 without a choice",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(1))); },
       {" AND vt3.TradeFlagID >0"},
       {}},
      {"flag 有 with 3 and 5",
       [](auto* w) {
         // Choosing 有 alone gives "TradeFlagID >0". The pump lets the page react to that choice
         // before the flags are clicked, and the two picks then narrow the condition to "IN
         // (3,5)".
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(1)));
         qvview::Pump();
         for (const wchar_t* v : {L"3", L"5"}) {
           const element o = Find(w, (std::wstring(L"#flag_content option[value=\"") + v + L"\"]").c_str());
           ASSERT_TRUE(o) << qv::WideToUtf8(v);
           in::Click(o);
         }
       },
       {" AND vt3.TradeFlagID IN (3,5)"},
       {}},
      {"cash on delivery after reset", [](auto*) {}, {" WHERE vt3.TradeStatus=4 "}, {}, nullptr, {" AND vt3.ChargeType"}},
      {"cash on delivery 否",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_filter_cod"), json::value(-1))); },
       {" AND vt3.ChargeType<>4 "},
       {}},
      {"a remark with a quote",
       [](auto* w) { Type(w, L"#edit_remark", L"it's"); },
       {" AND vt3.Remark LIKE :f1"},
       {"%it's%"}},
      {"print remark only",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_remark"), json::value(5))); },
       {"(vt3.AppendRemark IS NOT NULL AND vt3.AppendRemark<>:f3))"},
       {"", "", ""}},
      {"a goods number no order holds",
       [](auto* w) { Type(w, L"#edt_filter_specbarcode", L"G'9"); }, {}, {}},
      {"a goods number", [](auto* w) { Type(w, L"#edt_filter_specbarcode", L"G1"); },
       {" AND vt3.TradeID IN (201,203)"}, {}},
      {"pay time with its time of day",
       [](auto* w) {
         // Date and time come from two controls and are joined with a blank into the single value
         // "2026-12-04 08:30:00".
         Find(w, L"#begin_date").set_value(json::value(L"2026-12-04"));
         Find(w, L"#begin_time").set_value(json::value(L"08:30:00"));
       },
       {" AND vt3.PayTime >=:f1"},
       {"2026-12-04 08:30:00"}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    ShowPanel(w);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Each case starts from a reset panel, or the conditions of the cases before would pile up
      // in its statement. The case without any setting after 否 could otherwise not tell what the
      // reset does to cash on delivery.
      Press(w, L"#btn_sort_reset");
      c.set(w);
      // Counted before the press because Sent returns everything sent so far. A case with no code
      // is proved by an unchanged count, even if a look-up of goods was sent in between.
      const std::size_t before = Sent("SELECT DISTINCT vt3.TradeID").size();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
      Press(w, L"#btn_sort");
      if (c.code.empty()) {
        EXPECT_EQ(Sent("SELECT DISTINCT vt3.TradeID").size(), before);
        continue;
      }
      ASSERT_GT(Sent("SELECT DISTINCT vt3.TradeID").size(), before);
      const DtiRequest r = LastSort();
      for (const std::string& part : c.code) EXPECT_NE(r.sql.find(part), std::string::npos) << part << "\n" << r.sql;
      for (const std::string& part : c.absent) EXPECT_EQ(r.sql.find(part), std::string::npos) << part << "\n" << r.sql;
      EXPECT_EQ(Values(r), c.values) << r.sql;
    }
  });
  // The goods-number look-up binds the number as typed.
  EXPECT_EQ(LastValues("tg.TradeGoodsNO=:GoodsNO"), (std::vector<std::string>{"G1"}));
}

TEST_F(FinanceFilterTest, StopsEmptyTheListsAndResetLeavesCashOnDeliveryOnAll) {
  Open([&](htmlayout::CCoolWindow* w) {
    ShowPanel(w);
    EXPECT_FALSE(Ids(w).empty());
    Type(w, L"#edt_have_goodsname", L"杯");
    Type(w, L"#edt_nothave_goodsname", L"杯");
    // Counts requests of any kind, so the stop is shown to come before the look-ups too, not just
    // before the list's statement.
    const std::size_t before = RequestCount();
    Press(w, L"#btn_sort");
    EXPECT_EQ(RequestCount(), before);  // no server call
    EXPECT_TRUE(Ids(w).empty());
    // The rows are taken out, but the header row has to stay.
    EXPECT_TRUE(Find(w, L"#trade_list > tr.header"));

    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_filter_cod"), json::value(-1)));
    // This choice disables the three remark inputs. The reset below returns the choice to -1
    // without raising the inputs' state again, which the last check of this test relies on.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_remark"), json::value(0)));
    Type(w, L"#goods_type_count_min", L"2");
    Press(w, L"#btn_sort_reset");
    // The default 9 is no value of these controls, so a control that cannot be read would not pass
    // for a reset one.
    EXPECT_EQ(GetCtrlInt(w, "#sel_filter_cod", 9), 0);
    EXPECT_EQ(GetCtrlInt(w, "#sel_remark", 9), -1);
    EXPECT_EQ(GetCtrlText(w, "#goods_type_count_min"), L"");
    EXPECT_TRUE(Ids(w).empty());  // the list is not bound again
    // Reset keeps the enabled state the remark choice gave.
    EXPECT_TRUE(Find(w, L"#edit_remark").get_state(htmlayout::STATE_DISABLED));
  });
}

// A choice enables the inputs it concerns and empties the ones it disables; an enabled input keeps
// its text. With 1 the customer remark keeps "旧" while the other two are disabled and blank. Both
// 3 and -1 leave the three inputs open.
TEST_F(FinanceFilterTest, RemarkChoiceSwitchesTheThreeRemarkInputs) {
  struct Case {
    int value;
    bool customer, service, print;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
               {5, false, false, true},  {3, true, true, true},   {-1, true, true, true}};
  Open([&](htmlayout::CCoolWindow* w) {
    ShowPanel(w);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      for (const wchar_t* s : {L"#edit_customer_remark", L"#edit_remark", L"#edit_append_remark"}) {
        // The choice before may have disabled and emptied the input, so each case enables it and
        // types the text again.
        Find(w, s).set_state(0, htmlayout::STATE_DISABLED);
        Type(w, s, L"旧");
      }
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_remark"), json::value(c.value)));
      qvview::Pump();
      const std::pair<const wchar_t*, bool> boxes[] = {
          {L"#edit_customer_remark", c.customer}, {L"#edit_remark", c.service}, {L"#edit_append_remark", c.print}};
      for (const auto& [sel, on] : boxes) {
        SCOPED_TRACE(qv::WideToUtf8(sel));
        EXPECT_EQ(!Find(w, sel).get_state(htmlayout::STATE_DISABLED), on);
        EXPECT_EQ(GetCtrlText(w, qv::WideToUtf8(sel).c_str()), on ? L"旧" : L"");
      }
    }
  });
}

// A code the table does not know is returned as it is, so trade type 9 stays "9". The field
// decides too: "1" becomes 是 for bInvoice but stays "1" for TradeNO, which is not a coded field.
TEST(FinanceCheckExport, CodesBecomeTheirTexts) {
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  } cases[] = {
      {L"TradeType", L"3", L"现款销售"}, {L"TradeType", L"4", L"售后换货"}, {L"TradeType", L"0", L"无"},
      {L"TradeType", L"9", L"9"},       {L"TradeFrom", L"4", L"Excel导入"}, {L"bInvoice", L"1", L"是"},
      {L"bCodTrade", L"0", L"否"},       {L"TradeNO", L"1", L"1"},
  };
  for (const Case& c : cases) EXPECT_EQ(finance_check::ExportText(c.field, c.value), c.text) << qv::WideToUtf8(c.field);
}

// ---- the pre-order panel -------------------------------------------------------------

TEST_F(PreFilterTest, PanelFillsTheMarkerTableAndSendsTheQueryText) {
  // 201 lacks SKU 11 in warehouse 2 (4 there, 2 asked), 202's line has no stock record.
  db_.Exec("update g_trade_goodslist set SellCount = 5 where TradeID = 201");
  struct Pick {
    std::vector<std::pair<int, GoodsConditionRow>> rows;
    int condition;
  };
  struct Case {
    const char* what;
    std::optional<Pick> pick;
    // Ids of the warehouses clicked in the two lists, the one for lacking stock and the one for
    // enough stock.
    std::vector<int> lack, enough;
    // The expected marker table in insertion order. A condition writes a 0 row first and then the
    // orders that meet it, with type 1 for chosen goods, 2 for lacking and 3 for enough stock.
    std::vector<std::pair<int, int>> table;
    std::vector<std::string> goodsSql = {};  // parts of the goods statement
    // Whether the goods statement must group by order and ask for two matching lines, which is
    // needed when two goods are combined with 并且.
    bool grouped = false;
  };
  // Two lacking warehouses write two groups, each with its own 0 row, so 202 appears twice. For
  // two goods with 并且 no order holds both and the 0 row stands alone, which still tells the query
  // that a condition was set. With 或者 the same goods let 201 and 203 in.
  const Case cases[] = {
      {"nothing chosen", std::nullopt, {}, {}, {}},
      {"lacking in one warehouse", std::nullopt, {1}, {}, {{0, 2}, {202, 2}}},
      {"lacking in two warehouses", std::nullopt, {1, 2}, {}, {{0, 2}, {202, 2}, {0, 2}, {201, 2}, {202, 2}}},
      {"enough in warehouse 1", std::nullopt, {}, {1}, {{0, 3}, {201, 3}, {203, 3}}},
      {"one goods", Pick{{{11, {1, 1}}}, 0}, {}, {}, {{0, 1}, {201, 1}, {203, 1}}, {"( SpecID= 11 AND  SellCount>=1)"}},
      {"two goods 并且", Pick{{{11, {1, 1}}, {22, {0, 1}}}, 0}, {}, {}, {{0, 1}},
       {" OR ( SpecID= 22"}, true},
      {"two goods 或者", Pick{{{11, {1, 1}}, {22, {0, 1}}}, 1}, {}, {}, {{0, 1}, {201, 1}, {203, 1}},
       {" OR ( SpecID= 22"}},
  };
  OpenPre([&](htmlayout::CCoolWindow* w) {
    ShowPanel(w);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Press(w, L"#btn_sort_reset");
      if (c.pick) {
        const Pick pick = *c.pick;
        standIns_.Register("TradeGoodsSelectWindow", 1, [pick](const StandInRun&, void* p) {
          auto* params = static_cast<GoodsConditionPickParams*>(p);
          EXPECT_EQ(params->onlyinclude, 2);
          for (const auto& [spec, row] : pick.rows) (*params->mapspec)[spec] = row;
          params->condition = pick.condition;
        });
        Press(w, L"#btn_select_goods");
        // The panel shows how many goods were chosen, and the button changes from 选择 to 查看 once
        // there is something to look at.
        EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo"),
                  L"已经选择" + std::to_wstring(pick.rows.size()) + L"个货品");
        EXPECT_EQ(Find(w, L"#btn_select_goods").text(), L"查看");
      }
      for (int id : c.lack) in::Click(Find(w, (L"#sel_lack_warehouselist option[value=\"" + std::to_wstring(id) + L"\"]").c_str()));
      for (int id : c.enough) in::Click(Find(w, (L"#sel_enough_warehouselist option[value=\"" + std::to_wstring(id) + L"\"]").c_str()));
      qvview::Pump();
      Find(w, L"#goods_list").set_attribute(L"rec_id", L"201");
      const std::size_t before = Sent("SP_TRADE_PRE_QUERY").size();
      Press(w, L"#btn_sort");
      // One press makes exactly one call of the procedure, also when nothing was chosen.
      ASSERT_EQ(Sent("SP_TRADE_PRE_QUERY").size(), before + 1);
      // The table must hold this press's rows alone; rows left over from the case before would
      // show up here as extra pairs.
      EXPECT_EQ(MarkerTable(), c.table);
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"rec_id", L"x"), L"");
      if (!c.goodsSql.empty()) {
        const std::vector<DtiRequest> goods = Sent("SELECT DISTINCT(tg.tradeid)");
        ASSERT_FALSE(goods.empty());
        for (const std::string& part : c.goodsSql) EXPECT_NE(goods.back().sql.find(part), std::string::npos) << goods.back().sql;
        // Checks both directions: the HAVING part must be there for 并且 and must be missing for 或者
        // and for a single goods.
        EXPECT_EQ(goods.back().sql.find("HAVING COUNT(SpecID) >=2") != std::string::npos, c.grouped) << goods.back().sql;
      }
      // The id rows go in bound, never as text.
      for (const DtiRequest& r : Sent("INSERT INTO tmp_pre_trade_query_tradeids"))
        EXPECT_EQ(r.sql.find("(0,"), std::string::npos) << r.sql;
    }
    // The reset empties the goods conditions.
    Press(w, L"#btn_sort_reset");
    EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo"), L"（未选择货品）");
    EXPECT_EQ(Find(w, L"#btn_select_goods").text(), L"选择");
    EXPECT_EQ(GetCtrlInt(w, "#sel_filter_cod", 9), 0);
    EXPECT_EQ(GetCtrlInt(w, "#refund_status", 9), -1);
  });
}

TEST_F(PreFilterTest, PanelTextsTravelInTheQueryTextAndGoodsNamesNeedBothPayDates) {
  boxes_.ExpectMessageBox(win::IDOK)
      .Caption(L"雀洛管理系统")
      .Text(L"品名包含和不包含,当前只支持和付款时间共同搜索,请选择完整的付款时间!")
      .Owner(nullptr);
  OpenPre([&](htmlayout::CCoolWindow* w) {
    ShowPanel(w);
    Type(w, L"#edit_address", L"O'Neil");
    Type(w, L"#edt_have_goodsname", L"杯");
    Find(w, L"#begin_date").set_value(json::value(L"2026-12-01"));
    const std::size_t before = RequestCount();
    Press(w, L"#btn_sort");
    // With just the first pay date set, the goods name cannot be searched: the message is shown
    // and nothing at all is sent, so the address condition does not go out alone.
    EXPECT_EQ(RequestCount(), before);
    Find(w, L"#end_date").set_value(json::value(L"2026-12-31"));
    Press(w, L"#btn_sort");
    const std::vector<std::string> sent = LastValues("SP_TRADE_PRE_QUERY");
    ASSERT_EQ(sent.size(), 1u);
    // A typed text is preceded by its length as four digits, counted in characters and not in
    // bytes: "O'Neil" gives 0006 and "杯" gives 0001. The quote goes in unchanged, as the whole
    // query text is one bound value.
    EXPECT_NE(sent[0].find("11-haveaddress:0006-O'Neil"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("13-havegoodsname:0001-杯"), std::string::npos) << sent[0];
    // Equal names: the lists are emptied without a statement, even without dates.
    Press(w, L"#btn_sort_reset");
    // The dates were cleared by the reset and one message box is expected in the whole test, so
    // the comparison of the two names has to come before the test for the pay dates.
    Type(w, L"#edt_have_goodsname", L"杯");
    Type(w, L"#edt_nohave_goodsname", L"杯");
    const std::size_t at = RequestCount();
    Press(w, L"#btn_sort");
    EXPECT_EQ(RequestCount(), at);
    EXPECT_TRUE(Ids(w).empty());
  });
}

// ---- imports -------------------------------------------------------------------------

TEST(PreOrderImports, TextsSplitAtCommasAndLongEntriesCannotMatch) {
  // Commas separate entries, while line breaks are just dropped, so "1001\r\n1002" becomes the
  // single entry 10011002. Entries are trimmed, blank ones vanish and a repeated one is kept once.
  // A nickname of 50 characters is stored and one of 51 is not; too long entries are kept apart so
  // that they can be reported as unmatched.
  struct Case {
    bool nicknames;
    std::wstring text;
    std::vector<std::wstring> stored, tooLong;
  } cases[] = {
      {false, L"1001\r\n1002,1003", {L"10011002", L"1003"}, {}},
      {false, L" , ,\r\n, ", {}, {}},
      {true, L"O'Brien,a\\b, O'Brien", {L"O'Brien", L"a\\b"}, {}},
      {true, std::wstring(50, L'买') + L"," + std::wstring(51, L'买'), {std::wstring(50, L'买')}, {std::wstring(51, L'买')}},
      {false, std::wstring(101, L'9'), {}, {std::wstring(101, L'9')}},
  };
  for (const Case& c : cases) {
    const processing_filters::ImportSplit s = pretrade::SplitImport(c.nicknames, c.text);
    EXPECT_EQ(s.stored, c.stored) << qv::WideToUtf8(c.text);
    EXPECT_EQ(s.tooLong, c.tooLong) << qv::WideToUtf8(c.text);
  }
}

class PreImportTest : public PreFilterTest {
 protected:
  // Sets the texts the import dialog will return, one for each time it is opened. What the dialog
  // was given to show is noted first, before the typed text replaces it. When the list is used up,
  // the dialog returns the text it was opened with.
  void Typing(std::vector<std::wstring> typed) {
    typed_ = std::move(typed);
    next_ = 0;
    standIns_.Register("ExpandEditDisplayWindow", 1, [this](const StandInRun&, void* param) {
      auto* map = static_cast<json::value*>(param);
      shown_.push_back(map->get_item("txt").get_chars());
      if (next_ < typed_.size()) map->set_item("txt", json::value(typed_[next_]));
      ++next_;
    });
  }
  // The batch menu's items sit in its popup.
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* item) {
    const element menu = Find(w, L"#btn_batch_menu > menu");
    ASSERT_TRUE(menu);
    // The popup is opened before the press, since the item needs to be on view to be clicked.
    menu.show_popup(Find(w, L"#btn_batch_menu"));
    qvview::Pump();
    Press(w, item);
  }
  std::vector<std::wstring> typed_, shown_;
  std::size_t next_ = 0;
};

// The list is matched by prefix but the report goes by the exact number. TB500 brings in TB500-1
// and TB500-2, so 201 and 202 are listed together with 203, yet TB500 is reported because no order
// has just that number. TB700 matches exactly and is not reported.
TEST_F(PreImportTest, PlatformNumbersMatchByPrefixAndExactMissesAreListed) {
  db_.Exec("update g_trade_tradelist set TradeNO2 = 'TB500-1' where TradeID = 201");
  db_.Exec("update g_trade_tradelist set TradeNO2 = 'TB500-2' where TradeID = 202");
  db_.Exec("update g_trade_tradelist set TradeNO2 = 'TB700' where TradeID = 203");
  Typing({L"TB500,\r\nTB700", L",, ,"});
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"无有效的原始单号!");
  OpenPre([&](htmlayout::CCoolWindow* w) {
    Find(w, L"#goods_list").set_attribute(L"rec_id", L"201");
    Menu(w, L"#mnu_filter_by_tradeno2");
    EXPECT_EQ(ListKey(w), L"trade_pre__search_trade_by_import_tradeno2");
    EXPECT_EQ(Ids(w), (std::vector<int>{203, 202, 201}));
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"rec_id", L"x"), L"");
    ASSERT_EQ(invalid_.size(), 1u);
    EXPECT_EQ(invalid_[0].first, L"未匹配原始单号");
    EXPECT_EQ(invalidCaptions_, (std::vector<std::wstring>{L"原始单号"}));
    EXPECT_EQ(invalid_[0].second, (TradeErrorRows{{L"TB500"}}));
    Menu(w, L"#mnu_filter_by_tradeno2");  // only commas: nothing left
  });
  // The second dialog opens with the entries of the first import, joined by a comma and without
  // the line break that was typed.
  EXPECT_EQ(shown_, (std::vector<std::wstring>{L"", L"TB500,TB700"}));
}

// The repeated name must not be stored or looked up twice. The unmatched one is reported, and the
// matched one leads to order 201.
TEST_F(PreImportTest, ANicknameTypedTwiceIsStoredOnce) {
  Typing({L"买家小林,买家小林,无名氏"});
  OpenPre([&](htmlayout::CCoolWindow* w) {
    Menu(w, L"#mnu_filter_by_nickname");
    EXPECT_EQ(ListKey(w), L"trade_pre__search_trade_by_import_nickname");
    EXPECT_EQ(Ids(w), (std::vector<int>{201}));
    ASSERT_EQ(invalid_.size(), 1u);
    EXPECT_EQ(invalid_[0].second, (TradeErrorRows{{L"无名氏"}}));
  });
  const std::vector<DtiRequest> inserts = Sent("tmp_pretrade_nicknames(NickName)");
  // One statement carries both names as bound values: three were typed, the double is dropped and
  // two remain.
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].sql.find("买家小林"), std::string::npos) << inserts[0].sql;
  EXPECT_EQ(Values(inserts[0]).size(), 2u);
}

}  // namespace
}  // namespace qvtest
