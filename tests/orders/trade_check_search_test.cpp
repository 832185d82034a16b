// The review desk's keyword search, filter panel, typed-list filters, coverage,
// logistics refresh, goods condition and automatic review over the dti test peer
// (SQLite): what each binds and sends, and what it tells the user.
#include <soci/soci.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_check/trade_check_auto.h"
#include "orders/trade_check/trade_check_lists.h"
#include "orders/trade_check/trade_check_search.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/test_paths.h"
#include "tests/orders/trade_check_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Extends the base fixture's schema with the columns and region tables the searches join, and
// seeds three contrasting orders. Order 101 belongs to O'Brien in a known district, 102 to a_b in
// a known city with an unknown district, and 103 lies in a region found in none of the tables.
// Platform payment TB101 names a buyer who is a customer, while TB103 names one who is not. The
// quote and the underscore in the nicknames are deliberate test input, so renaming them weakens
// several tests below.
const char* kSearchTables = R"(
alter table g_trade_goodslist add column TradeGoodsNO VARCHAR(255) DEFAULT '';
alter table g_trade_goodslist add column TradeGoodsName VARCHAR(255) DEFAULT '';
alter table g_trade_goodslist add column TradeSpecName VARCHAR(255) DEFAULT '';
alter table g_trade_goodslist add column PlatGoodsName VARCHAR(255) DEFAULT '';
alter table g_trade_tradelist add column GoodsTypeCount INT DEFAULT 1;
alter table g_api_tradelist add column NickName VARCHAR(255) DEFAULT '';
alter table V_TradeGoodsList add column PlatGoodsName VARCHAR(255) DEFAULT '';
alter table g_goods_goodslist add column GoodsName2 VARCHAR(255) DEFAULT '';
alter table g_goods_goodslist add column ClassID INT DEFAULT 0;
alter table g_goods_goodslist add column BrandID INT DEFAULT 0;
alter table g_goods_goodslist add column FlagID INT DEFAULT 0;
create table province(ProvinceID INT, ProvinceName VARCHAR(255));
create table city(cityid INT, ProvinceID INT, CityName VARCHAR(255));
create table district(districtid INT, CityID INT, DistrictName VARCHAR(255));
insert into province values(33, '浙江省');
insert into city values(3301, 33, '杭州市');
insert into district values(330106, 3301, '西湖区');
insert into g_customer_customerlist values(6, 'O''Brien', 0, '', 1), (7, 'a_b', 0, '', 1);
update g_trade_tradelist set CustomerID = 6, Province = '浙江省', City = '杭州市', Town = '西湖区' where TradeID = 101;
update g_trade_tradelist set CustomerID = 7, Province = '浙江省', City = '杭州市', Town = '未知区' where TradeID = 102;
update g_trade_tradelist set Province = '火星省', City = '无名市', Town = '某区' where TradeID = 103;
insert into g_api_tradelist(BillID, TradeID, TotalMoney, TradeNO, PayTime, NickName) values
  ('P1', 101, 1, 'TB101', '2026-01-05 08:00:00', 'O''Brien'), ('P2', 103, 1, 'TB103', '2026-01-01 08:00:00', '路人');
)";

// Base of the fixtures below: runs the parent set-up first, because the script alters tables that
// must already exist, and adds static helpers that read bound values and drive the search bar.
class TradeCheckSearchTest : public TradeCheckTest {
 protected:
  void SetUp() override {
    TradeCheckTest::SetUp();
    db_.Exec(kSearchTables);
  }
  // Cuts each recorded binding down to its bare value. The colon is looked for only from the first
  // equals sign on, and only that one colon separates, so a value with colons of its own, such as
  // 2026-01-02 08:30:00, comes back whole. A text without such a colon is returned unchanged.
  static std::vector<std::string> Values(const DtiRequest& r) {
    std::vector<std::string> out;
    for (const std::string& u : r.UseTexts()) {
      const std::size_t colon = u.find(':', u.find('='));
      out.push_back(colon == std::string::npos ? u : u.substr(colon + 1));
    }
    return out;
  }
  // Reads the parameters stored with the order list on the page, not those of a recorded request.
  // A list that carries no query parameters gives an empty vector, which looks the same as a query
  // with nothing bound.
  static std::vector<std::wstring> ListValues(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    if (const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, L"#trade_list")))
      for (const json::value& v : q->values) out.push_back(v.to_string());
    return out;
  }
  // Drives the search as a user does: type, keyword, button. The pump at the end lets queued page
  // work finish, so callers can check the list directly afterwards.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    SetCtrlText(w, "#search_keyword", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
};

// type x keyword -> statement and bound value.
TEST(TradeCheckKeywordSearch, TypesBindTheirKeyAndValue) {
  // One row of the table: the type and keyword go in together with a customer id, where 0 means
  // that no customer is known. Out come the statement key, the values in binding order and an
  // optional refusal text.
  struct Case {
    int type;
    const wchar_t* keyword;
    int customer;
    const char* key;  // null: nothing bound
    std::vector<std::wstring> values;
    const wchar_t* refusal = nullptr;
  } cases[] = {
      {2, L"张 三", 0, "trade_chk__search_trade_by_nickname", {L"张%三%"}},
      {2, L"张\x3000三", 0, "trade_chk__search_trade_by_nickname", {L"张%三%"}},
      {4, L"中山 路", 0, "trade_chk__search_trade_by_adr", {L"%中山%路%"}},
      {7, L"O'Brien", 0, "trade_chk__search_trade_by_serverremark", {L"%O'Brien%"}},
      {2, L"a_b", 0, "trade_chk__search_trade_by_nickname", {L"a\\_b%"}},
      {6, L"满100%", 0, "trade_chk__search_trade_by_customerremark", {L"%满100\\%%"}},
      {8, L"a\\b", 0, "trade_chk__search_trade_by_appendremark", {L"%a\\\\b%"}},
      {5, L"138", 0, nullptr, {}, L"按电话查询需至少输入前四位数"},
      {5, L"1380", 0, "trade_chk__search_trade_by_tel", {L"1380%"}},
      {1, L" O'Brien ", 0, "trade_chk__search_trade_by_tradeno", {L"O'Brien"}},
      {9, L"G'1", 0, "trade_chk__search_trade_by_goodsno", {L"G'1"}},
      {11, L"SKU\\A", 0, "trade_chk__search_trade_by_specbarcode", {L"SKU\\A"}},
      {12, L"69'01", 0, "trade_chk__search_trade_by_barcode", {L"69'01"}},
      {3, L"TB101", 6, "trade_chk__search_trade_by_originaltradeno", {L"6", L"TB101"}},
      {3, L"TB_1", 0, "trade_chk__search_trade_by_originaltradeno2", {L"%TB\\_1%"}},
      {10, L"保温 杯", 0, "trade_chk__search_trade_by_goodsname", {L"%保温%杯%"}},
      {13, L"杯", 0, "trade_chk__search_trade_by_platgoodsname", {L"%杯%"}},
      {14, L"蓝", 0, "trade_chk__search_trade_by_platspecname", {L"%蓝%"}},
      {15, L"林", 0, "trade_chk__search_trade_by_sndto", {L"%林%"}},
      {16, L"杯", 0, "trade_chk__search_trade_by_shortname", {L"%杯%"}},
      {0, L"x", 0, nullptr, {}},
      {17, L"x", 0, nullptr, {}},
  };
  // The table pins four rules. Nickname and telephone match from the start, so a_b becomes a\_b%,
  // while the other pattern types put % on both sides. Blanks inside a keyword, the full-width one
  // included, turn into %. Typed %, _ and backslash are escaped, and quotes stay as they are.
  // Types 1, 9, 11 and 12 bind the trimmed text exactly, without escaping, so SKU\A keeps its
  // single backslash.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.keyword));
    const trade_check::KeywordSearch s = trade_check::BuildKeywordSearch(c.type, c.keyword, c.customer);
    // A null key or refusal is turned into an empty string before comparing, since building a
    // std::string from a null pointer is undefined. Types 0 and 17 lie outside the offered range
    // and must give neither a key nor a refusal.
    EXPECT_EQ(s.key ? std::string(s.key) : "", c.key ? std::string(c.key) : "");
    EXPECT_EQ(s.values, c.values);
    EXPECT_EQ(s.refusal ? std::wstring(s.refusal) : L"", c.refusal ? std::wstring(c.refusal) : L"");
  }
}

// The page offers the sixteen types, the nickname search first.
TEST_F(TradeCheckSearchTest, SearchBarOffersSixteenTypesAndFindsQuotedNicknames) {
  // The blank keyword raises the first box and the three-digit telephone number the second. The
  // other searches in this test must stay silent.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"输入查询关键字!");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"按电话查询需至少输入前四位数");
  Open([&](htmlayout::CCoolWindow* w) {
    // The option values are compared in page order, so this checks the arrangement as well as the
    // set. An option without a value would show up as -1.
    std::vector<int> order;
    for (const element& o : Find(w, L"#sel_search_type").select_all(L"option"))
      order.push_back(o.get_attribute_int(L"value", -1));
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 15, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}));

    // Marks the goods list as showing order 101. A refused search must leave the mark alone, and a
    // search that runs must empty it.
    Find(w, L"#goods_list").set_attribute(L"trade_id", L"101");
    Search(w, 2, L" \t ");  // blanks only: nothing bound, the views keep their order
    EXPECT_EQ(ListKey(w), L"trade_chk__tradelist");
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"101");
    Search(w, 5, L"138");
    EXPECT_EQ(ListKey(w), L"trade_chk__tradelist");

    Search(w, 2, L"O'Brien");
    EXPECT_EQ(ListKey(w), L"trade_chk__search_trade_by_nickname");
    EXPECT_EQ(Ids(w), (std::vector<int>{101}));
    // The fallback x tells an attribute that was set to empty from one that is missing, so this
    // passes only if the search actually cleared the mark.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
    // The underscore has to be taken literally: a_ is bound as a\_% and finds a_b alone. Likewise
    // a% below finds nothing, because no nickname contains a percent sign; unescaped, it would
    // have found order 102.
    Search(w, 2, L"a_");
    EXPECT_EQ(Ids(w), (std::vector<int>{102}));
    Search(w, 2, L"a%");
    EXPECT_TRUE(Ids(w).empty());

    // Source numbers: a known buyer narrows to that customer's orders.
    Search(w, 3, L"TB101");
    // TB101 is a payment by O'Brien, who is customer 6, so the exact statement runs with the
    // customer id bound before the number. The two searches after it fall back to the contains
    // statement: TB10 equals no payment number, and the buyer of TB103 is no customer.
    EXPECT_EQ(ListKey(w), L"trade_chk__search_trade_by_originaltradeno");
    EXPECT_EQ(ListValues(w), (std::vector<std::wstring>{L"6", L"TB101"}));
    EXPECT_EQ(Ids(w), (std::vector<int>{101}));
    Search(w, 3, L"TB10");  // no platform payment: contains
    EXPECT_EQ(ListKey(w), L"trade_chk__search_trade_by_originaltradeno2");
    EXPECT_EQ(Ids(w), (std::vector<int>{103, 102, 101}));
    Search(w, 3, L"TB103");  // a payment whose buyer is no customer
    EXPECT_EQ(ListKey(w), L"trade_chk__search_trade_by_originaltradeno2");
    EXPECT_EQ(Ids(w), (std::vector<int>{103}));

    // Cancelling brings back the standard list and its order but leaves the last keyword in the
    // edit box.
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_EQ(ListKey(w), L"trade_chk__tradelist");
    EXPECT_EQ(Ids(w), (std::vector<int>{103, 102, 101}));
    EXPECT_EQ(GetCtrlText(w, "#search_keyword"), L"TB103");
  });
}

TEST_F(TradeCheckSearchTest, GatherAndFlagEditorOpenWithTheirParameters) {
  std::vector<int> gathered, flagKinds;
  standIns_.Register("TradeGatherWindow", 1, [&](const StandInRun&, void* p) { gathered.push_back(*static_cast<int*>(p)); });
  standIns_.Register("FlagWindow", 1, [&](const StandInRun&, void* p) {
    flagKinds.push_back(*static_cast<int*>(p));
    // Adds a flag while the editor is open, as a user would. The page must therefore reload its
    // flag choices after the window closes, or option 9 would not be found below.
    db_.Exec("insert into g_cfg_recordflag values(9, '#FFFFFF', '加急', 2)");
  });
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_trade_gather"));
    in::Click(Find(w, L"#btn_add_flag"));
    qvview::Pump();
    EXPECT_TRUE(Find(w, L"#sel_flag option[value=\"9\"]"));
  });
  EXPECT_EQ(gathered, (std::vector<int>{2}));
  EXPECT_EQ(flagKinds, (std::vector<int>{2}));
}

// --- Filter panel -----------------------------------------------------------------------

class TradeCheckFilterTest : public TradeCheckSearchTest {
 protected:
  // Walks the requests from newest to oldest and returns the latest list statement of the filter
  // panel, recognised by its opening SELECT DISTINCT. The result is a copy because the searched
  // vector is local. Without a match the request is empty, so its sql contains none of the
  // expected parts.
  DtiRequest LastSort() const {
    const std::vector<DtiRequest> all = Requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->sql.find("SELECT DISTINCT vt3.TradeID") != std::string::npos) return *it;
    return {};
  }
  // Counts the list statements sent from a given request index on. Callers take the index from
  // RequestCount just before running the filter, so statements of earlier cases are left out.
  std::size_t SortsSince(std::size_t at) const {
    const std::vector<DtiRequest> all = Requests();
    std::size_t n = 0;
    for (std::size_t i = at; i < all.size(); ++i) n += all[i].sql.find("SELECT DISTINCT vt3.TradeID") != std::string::npos;
    return n;
  }
  // The fatal assertion leaves only this helper, not the calling test: a missing field is recorded
  // as a failure and the caller carries on with the field untouched.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    const element e = Find(w, sel);
    ASSERT_TRUE(e) << qv::WideToUtf8(sel);
    in::SetEditValue(e, text);
  }
  static void Run(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_sort")));
    qvview::Pump();
  }
  static void Reset(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_sort_reset")));
    qvview::Pump();
  }
};

// panel state -> parts of the where text and the values bound to the list.
TEST_F(TradeCheckFilterTest, PanelStateBecomesCodeAndNamedValues) {
  // One panel state and what it must lead to. The set step works the controls, code lists
  // fragments that must occur in the statement, and absent lists fragments that must not. An empty
  // code list means that the filter must not query the list, with or without a message.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::vector<std::string> code;  // empty: no list statement
    std::vector<std::string> values;
    const wchar_t* message = nullptr;
    std::vector<std::string> absent = {};
  };
  // The first entry fixes the bare statement: status 2 only, with no further condition and no
  // goods join. Typed goods names become contains patterns, so 保温 5% is bound as %保温%5\%% three
  // times. Conditions kept in temporary tables bind nothing in the list statement; they appear
  // there only as a count to be reached.
  const Case cases[] = {
      {"empty panel", [](auto*) {}, {" WHERE vt3.TradeStatus=2 "}, {}, nullptr, {" AND", "vg."}},
      {"same contains and excludes text",
       [](auto* w) {
         // Asking for and excluding the same text contradicts itself, so the filter sends no list
         // statement and shows no message either.
         Type(w, L"#edt_have_goodsname", L"杯");
         Type(w, L"#edt_nothave_goodsname", L"杯");
       },
       {},
       {}},
      {"excludes alone",
       [](auto* w) { Type(w, L"#edt_nothave_goodsname", L"杯套"); },
       {" AND vt3.TradeID NOT IN(SELECT TradeID FROM tmp_trade_not_in WHERE nCount =1)"},
       {},
       nullptr,
       {"V_TradeGoodsList", "tmp_trade_in"}},
      {"contains with a wildcard",
       [](auto* w) { Type(w, L"#edt_have_goodsname", L"保温 5%"); },
       {" LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt3.TradeID ", " AND (vg.TradeGoodsName LIKE :f1"},
       {"%保温%5\\%%", "%保温%5\\%%", "%保温%5\\%%"}},
      {"goods number and spec name",
       [](auto* w) {
         // Goods number and spec name are two separate include conditions, so an order has to be
         // recorded twice in the temporary table, which is where nCount =2 comes from.
         Type(w, L"#edt_filter_specbarcode", L"G'1");
         Type(w, L"#edt_filter_specname", L"蓝");
       },
       {" AND vt3.TradeID IN(SELECT TradeID FROM tmp_trade_in WHERE nCount =2)"},
       {}},
      {"flag state 1 with no flag",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(1))); },
       {" AND vt3.TradeFlagID >0"},
       {}},
      {"flag state 0",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(0))); },
       {" AND vt3.TradeFlagID =0"},
       {}},
      {"purchase count 3-0",
       [](auto* w) { Type(w, L"#edt_min_count", L"3"); },
       {" AND cl.TradeCount>3"},
       {}},
      {"purchase count 3-2",
       [](auto* w) {
         // An upper count below the lower one is dropped without a word here: the list is still
         // queried and the purchase count is absent from it. Goods types, goods totals and weights
         // behave differently, as their reversed ranges stop the search with a message.
         Type(w, L"#edt_min_count", L"3");
         Type(w, L"#edt_max_count", L"2");
       },
       {" WHERE vt3.TradeStatus=2 "},
       {},
       nullptr,
       {" AND cl.TradeCount"}},
      {"remark state none",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_remark"), json::value(0))); },
       {" AND ((vt3.CustomerRemark IS NULL OR vt3.CustomerRemark=:f1) AND (vt3.Remark IS NULL OR "
        "vt3.Remark=:f2))"},
       {"", ""}},
      {"remark state either",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_remark"), json::value(4))); },
       {") OR (vt3.Remark IS NOT NULL AND vt3.Remark<>:f2))"},
       {"", ""}},
      {"quotes in address and remarks",
       [](auto* w) {
         // In the address a typed backslash is doubled for LIKE and the blank stays a blank,
         // unlike in the goods name, where it becomes %. The typed trailing backslash thus shows
         // as two in the bound pattern.
         Type(w, L"#edit_address", L"O'Neil 5%\\");
         Type(w, L"#edit_customer_remark", L"it's");
       },
       {" AND vt3.Adr LIKE :f1", " AND vt3.CustomerRemark LIKE :f2"},
       {"%O'Neil 5%\\\\%", "%it's%"}},
      {"cash on delivery no, invoice no",
       [](auto* w) {
         // The choices map to opposite kinds of condition: -1 for cash on delivery excludes charge
         // type 4, and 2 for the invoice asks for bInvoice=0. Both are constants in the statement,
         // so nothing is bound.
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_filter_cod"), json::value(-1)));
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_invoice"), json::value(2)));
       },
       {" AND vt3.ChargeType<>4 ", " AND vt3.bInvoice=0 "},
       {}},
      {"pay time with its time of day",
       [](auto* w) {
         // Date and time come from two controls and are joined with a blank into one bound value,
         // which is compared inclusively.
         Find(w, L"#begin_date").set_value(json::value(L"2026-01-02"));
         Find(w, L"#begin_time").set_value(json::value(L"08:30:00"));
       },
       {" AND vt3.PayTime >=:f1"},
       {"2026-01-02 08:30:00"}},
      {"a bad date", [](auto* w) { Find(w, L"#end_date").set_value(json::value(L"abc")); }, {}, {},
       L"时间格式不正确!"},
      {"goods types 4-3",
       [](auto* w) {
         Type(w, L"#goods_type_count_min", L"4");
         Type(w, L"#goods_type_count_max", L"3");
       },
       {},
       {},
       L"填写货品种类数区间有误!"},
      {"goods totals 4-3",
       [](auto* w) {
         Type(w, L"#goods_total_count_min", L"4");
         Type(w, L"#goods_total_count_max", L"3");
       },
       {},
       {},
       L"填写货品总数区间有误!"},
      {"weights 6-5",
       [](auto* w) {
         Type(w, L"#es_weight_min", L"6");
         Type(w, L"#es_weight_max", L"5");
       },
       {},
       {},
       L"填写重量区间有误!"},
      {"weight 5-5 bound",
       [](auto* w) {
         // Equal bounds collapse into a single equality with one bound value, whereas 6 to 5 above
         // is refused as a reversed range.
         Type(w, L"#es_weight_min", L"5");
         Type(w, L"#es_weight_max", L"5");
       },
       {" AND vt3.EstimateWeight=:f1"},
       {"5"}},
      {"stock short",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#qvx_havestock"), json::value(2))); },
       {" AND EXISTS( SELECT 1 FROM g_trade_tradelist htl"},
       {}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The cases share one open page, so each starts from a reset panel; otherwise a condition
      // left by an earlier case would turn up in the next statement.
      Reset(w);
      c.set(w);
      // Taken after the reset and the typing, so that requests caused by preparing the panel are
      // not counted as results of the search.
      const std::size_t at = RequestCount();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
      Run(w);
      if (c.code.empty()) {
        EXPECT_EQ(SortsSince(at), 0u);
        continue;
      }
      // The index must be checked before the statement is read: without a new one, LastSort would
      // hand back the statement of an earlier case. The assertion leaves the page callback, so the
      // remaining cases are then skipped.
      ASSERT_GE(SortsSince(at), 1u);
      const DtiRequest r = LastSort();
      for (const std::string& part : c.code) EXPECT_NE(r.sql.find(part), std::string::npos) << part << "\n" << r.sql;
      for (const std::string& part : c.absent) EXPECT_EQ(r.sql.find(part), std::string::npos) << part << "\n" << r.sql;
      // Compares the complete list in binding order, so an extra or a missing value fails too. The
      // two remark cases bind two empty strings, which is not the same as binding nothing.
      EXPECT_EQ(Values(r), c.values) << r.sql;
    }
  });
}

TEST_F(TradeCheckFilterTest, InsertsBindTypedTextsAndNarrowTheList) {
  // Gives order 103 a goods number and a goods name that both contain a quote. The quotes are
  // doubled only for this literal; the stored texts are G'1 and O'Neil 杯.
  db_.Exec("insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount, TradeGoodsNO, TradeGoodsName) values"
           "(103, 2, 22, 1, 'G''1', 'O''Neil 杯')");
  db_.Exec("update g_trade_goodslist set TradeGoodsName = '保温杯' where TradeID = 101");
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    Type(w, L"#edt_filter_specbarcode", L"G'1");
    Run(w);
    EXPECT_EQ(Ids(w), (std::vector<int>{103}));
    // The typed goods number travels with the insert that fills the temporary table, not with the
    // list statement, so the binding has to be looked up there.
    const DtiRequest* insert = LastRequestWith("tg.TradeGoodsNO=:GoodsNO");
    ASSERT_TRUE(insert);
    EXPECT_EQ(Values(*insert), (std::vector<std::string>{"G'1"}));
    Reset(w);
    Type(w, L"#edt_nothave_goodsname", L"O'Neil");
    Run(w);
    // Order 103 drops out because its goods name contains O'Neil. The two orders without such
    // goods stay, newest id first.
    EXPECT_EQ(Ids(w), (std::vector<int>{102, 101}));
    // The picker's goods condition is one include condition.
    standIns_.Register("TradeGoodsSelectWindow", 1, [](const StandInRun&, void* p) {
      // The picker edits the caller's parameters through the pointer, so the row put under key 11
      // is what the page filters by once the window closes.
      auto* params = static_cast<GoodsConditionPickParams*>(p);
      (*params->mapspec)[11] = GoodsConditionRow{1, 1};
    });
    Reset(w);
    in::Click(Find(w, L"#btn_select_goods"));
    qvview::Pump();
    Run(w);
    EXPECT_EQ(Ids(w), (std::vector<int>{101}));
    EXPECT_NE(LastSort().sql.find("nCount =1)"), std::string::npos);
  });
}

TEST_F(TradeCheckFilterTest, AFailingExclusionInsertSaysSoAndStillBinds) {
  // Lets only the insert for the excluded goods fail. The user is told, yet the list statement is
  // still sent with its exclusion condition, and the insert was recorded with the pattern bound
  // three times.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO tmp_trade_not_in") != std::string::npos; });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"网络异常!");
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    Type(w, L"#edt_nothave_goodsname", L"杯");
    const std::size_t at = RequestCount();
    Run(w);
    ASSERT_GE(SortsSince(at), 1u);
    EXPECT_NE(LastSort().sql.find("tmp_trade_not_in WHERE nCount =1)"), std::string::npos);
    const DtiRequest* insert = LastRequestWith("INSERT INTO tmp_trade_not_in");
    ASSERT_TRUE(insert);
    EXPECT_EQ(Values(*insert), (std::vector<std::string>{"%杯%", "%杯%", "%杯%"}));
  });
}

// The goods condition's label follows its rows; a reset drops the rows and keeps
// the picker's other choices.
TEST_F(TradeCheckFilterTest, GoodsConditionLabelAndReset) {
  std::vector<std::pair<int, int>> seen;  // condition, onlyinclude on entry
  std::size_t rows = 3;
  standIns_.Register("TradeGoodsSelectWindow", 1, [&](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsConditionPickParams*>(p);
    seen.emplace_back(params->condition, params->onlyinclude);
    params->mapspec->clear();
    // Fills keys 11 upwards with as many rows as the test currently asks for; with rows at 3 these
    // are 11, 12 and 13. The map is cleared first so that rows of an earlier opening do not add
    // up.
    for (std::size_t i = 0; i < rows; ++i) (*params->mapspec)[static_cast<int>(11 + i)] = GoodsConditionRow{0, 1};
    params->condition = 1;
    params->onlyinclude = 1;
  });
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    in::Click(Find(w, L"#btn_select_goods"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo"), L"已经选择3个货品");
    EXPECT_EQ(Find(w, L"#btn_select_goods").text(), L"查看");
    // Closing the picker with no rows must put the label and the button text back to their initial
    // state, just as a reset does.
    rows = 0;
    in::Click(Find(w, L"#btn_select_goods"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo"), L"（未选择货品）");
    EXPECT_EQ(Find(w, L"#btn_select_goods").text(), L"选择");
    rows = 2;
    in::Click(Find(w, L"#btn_select_goods"));
    // The reset comes after two rows were picked and after condition and onlyinclude were set to
    // 1. The next opening shows which of these survived.
    Reset(w);
    EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo"), L"（未选择货品）");
    in::Click(Find(w, L"#btn_select_goods"));
    qvview::Pump();
  });
  // Guards the indexing below. The first opening saw 0 and 0; the fourth, which follows the reset,
  // still sees 1 and 1, so only the rows were dropped.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(0, 0));
  EXPECT_EQ(seen[3], std::make_pair(1, 1));
}

// Presets of the review desk: its own type, the panel and the goods condition saved
// under the user's keys, restored after a reset, deleted with the tag.
TEST_F(TradeCheckFilterTest, PresetsSaveRestoreAndDeleteThePanelAndItsGoods) {
  // Seeds one preset of type 1 and one of type 3 for the same user. Only the type 1 preset may
  // appear on this page.
  db_.Exec("insert into g_cfg_filter(Type, Uid, Name) values(1, 1, '已有'), (3, 1, '打印中心的');");
  const auto saveAs = [](htmlayout::CCoolWindow* w, const std::wstring& name) {
    // The dialog's input is queued before the button is clicked, because the click opens a modal
    // window and does not return until that closes. The task then finds the dialog as the active
    // window and reads its object from the window's user data. The name is captured by value, so
    // the task holds its own copy.
    PostGuiTask([name] {
      auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      ASSERT_TRUE(d && GetWindowRegistryName(d) == "FeedBackWindow");
      in::SetEditValue(Find(d, L"#input_text"), name);
      in::Click(Find(d, L"#btn_save"));
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save_filter")));
    qvview::Pump();
  };
  // Finds a preset by its visible name. An absent preset gives an empty element that tests as
  // false, which the checks before saving and after deletion depend on.
  const auto tag = [](htmlayout::CCoolWindow* w, const std::wstring& name) {
    for (const element& span : Find(w, L"#div_filter").select_all(L"span[filter]"))
      if (span.text() == name) return span;
    return element();
  };
  standIns_.Register("TradeGoodsSelectWindow", 1, [](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsConditionPickParams*>(p);
    (*params->mapspec)[11] = GoodsConditionRow{1, 2};
    params->condition = 1;
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"备注名称不能重复");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"是否删除筛选结果");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(tag(w, L"已有"));
    EXPECT_FALSE(tag(w, L"打印中心的"));
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    // This name is already taken, so the attempt meets the duplicate message and stores nothing;
    // the final count relies on that.
    saveAs(w, L"已有");
    Type(w, L"#edit_address", L"O'Neil");
    in::Click(Find(w, L"#btn_select_goods"));
    qvview::Pump();
    saveAs(w, L"地址和货品");
    EXPECT_EQ(QueryText("select CfgValue from g_cfg_sys where CfgKey='user_filter_check_condition_1_地址和货品'"), "1");
    // Clears the panel first, so that the address and the goods label seen later can only come
    // from the preset.
    Reset(w);
    EXPECT_EQ(GetCtrlText(w, "#edit_address"), L"");
    const element t = tag(w, L"地址和货品");
    ASSERT_TRUE(t);
    in::Click(t);
    qvview::Pump();
    EXPECT_EQ(ElementValueText(Find(w, L"#edit_address"), L""), L"O'Neil");
    EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo"), L"已经选择1个货品");
    Run(w);
    EXPECT_NE(LastSort().sql.find("tmp_trade_in WHERE nCount =1)"), std::string::npos);
    // The delete mark is not inside the named span, so it is searched from the span's parent.
    in::Click(tag(w, L"地址和货品").parent().find_first(L"[filter_del]"));
    qvview::Pump();
    EXPECT_FALSE(tag(w, L"地址和货品"));
  });
  // Only the seeded type 1 preset is left: the duplicate was refused, and the new one was saved
  // and then deleted.
  EXPECT_EQ(QueryText("select count(*) from g_cfg_filter where Type=1"), "1");
}

// --- Typed lists ------------------------------------------------------------------------

TEST(TradeCheckTypedLists, ValuesAreSplitAtCommasOnlyAndKeptOnce) {
  using trade_check::TypedListValues;
  // Values are trimmed, so blanks after a comma do no harm. Line breaks do not separate: they are
  // removed, and 1001 and 1002 on two lines merge into 10011002. Duplicates are found after
  // trimming and keep their first place, so a,b,a, b gives a and b. Empty parts vanish, and quotes
  // and backslashes pass through untouched.
  EXPECT_EQ(TypedListValues(L"1001,1002, 1003"), (std::vector<std::wstring>{L"1001", L"1002", L"1003"}));
  EXPECT_EQ(TypedListValues(L"1001\r\n1002"), (std::vector<std::wstring>{L"10011002"}));
  EXPECT_EQ(TypedListValues(L"a,b,a, b"), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_TRUE(TypedListValues(L" , ,\r\n,").empty());
  EXPECT_EQ(TypedListValues(L"O'Brien,a\\b"), (std::vector<std::wstring>{L"O'Brien", L"a\\b"}));
}

// Replaces the text window with a script, so that one test can run through entering, cancelling
// and reopening in turn.
class TradeCheckTypedListTest : public TradeCheckSearchTest {
 protected:
  // Sets the answers for the following openings and starts the script again. A text is written
  // back and confirmed with result 1, and an empty optional cancels with result 2. Once the script
  // has run out, the window confirms whatever text it was given.
  void Typing(std::vector<std::optional<std::wstring>> typed) {
    typed_ = std::move(typed);
    shown_.clear();
    next_ = 0;
    standIns_.Register("ExpandEditDisplayWindow", 1, [this](const StandInRun&, void* param) {
      auto* map = static_cast<json::value*>(param);
      // Keeps the text the page passed in before it is replaced, so the tests can check which text
      // each opening starts from.
      shown_.push_back(map->get_item("txt").get_chars());
      if (next_ < typed_.size() && typed_[next_]) map->set_item("txt", json::value(*typed_[next_]));
      standIns_.SetResult("ExpandEditDisplayWindow", next_ < typed_.size() && !typed_[next_] ? 2 : 1);
      ++next_;
    });
  }
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* item) {
    in::Click(Find(w, item));
    qvview::Pump();
  }
  std::vector<std::optional<std::wstring>> typed_;
  std::vector<std::wstring> shown_;
  std::size_t next_ = 0;
};

TEST_F(TradeCheckTypedListTest, PlatformNumbersMatchByPrefixAndReportExactMisses) {
  // Neither stored number equals the typed 12345, but both begin with it. The list must therefore
  // show orders 101 and 102, while 12345 is still reported as unmatched.
  db_.Exec("update g_trade_tradelist set TradeNO2 = '123456' where TradeID = 101");
  db_.Exec("update g_trade_tradelist set TradeNO2 = '12345-1' where TradeID = 102");
  Typing({L"12345,TB103, TB103", std::nullopt, L" , "});
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"无有效的原始单号!");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"无有效的原始单号!");
  Open([&](htmlayout::CCoolWindow* w) {
    Find(w, L"#goods_list").set_attribute(L"trade_id", L"101");
    Menu(w, L"#mnu_filter_by_tradeno2");
    EXPECT_EQ(ListKey(w), L"trade_check__filter_by_import_tradeno2");
    EXPECT_EQ(Ids(w), (std::vector<int>{103, 102, 101}));
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
    EXPECT_EQ(refusedTitle_, L"未匹配原始单号");
    EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"原始单号"}));
    EXPECT_EQ(refusedRows_, (TradeErrorRows{{L"12345"}}));
    Menu(w, L"#mnu_filter_by_tradeno2");  // cancelled: nothing changes
    Menu(w, L"#mnu_filter_by_tradeno2");  // blanks and commas only
    Menu(w, L"#mnu_filter_by_tradeno2");  // starts from the emptied text
  });
  // The second opening is cancelled, so the third still starts from the first text. The third
  // confirms only blanks and a comma, which empties the remembered text; the fourth starts empty
  // and meets the same refusal again.
  EXPECT_EQ(shown_, (std::vector<std::wstring>{L"", L"12345,TB103, TB103", L"12345,TB103, TB103", L""}));
  const DtiRequest* insert = LastRequestWith("tmp_trade_query_tradeno2s");
  ASSERT_TRUE(insert);
  // The two spellings are added up so that the check holds for either dialect. One insert in total
  // shows that the cancelled and the empty openings never reached the temporary table.
  EXPECT_EQ(RequestsWith("INSERT OR IGNORE") + RequestsWith("INSERT IGNORE"), 1u);
}

TEST_F(TradeCheckTypedListTest, NicknamesWithQuotesAndBackslashesMatchAsTyped) {
  // The stored nickname is c\d with one backslash, as the doubling belongs to the C++ literal
  // only. Order 103 is moved to this customer so that the typed list can find it.
  db_.Exec("insert into g_customer_customerlist values(8, 'c\\d', 0, '', 1)");
  db_.Exec("update g_trade_tradelist set CustomerID = 8 where TradeID = 103");
  Typing({L"O'Brien,c\\d,nobody", L"O'Brien"});
  Open([&](htmlayout::CCoolWindow* w) {
    Menu(w, L"#mnu_filter_by_nickname");
    EXPECT_EQ(ListKey(w), L"trade_check__filter_by_import_nickname");
    EXPECT_EQ(Ids(w), (std::vector<int>{103, 101}));
    EXPECT_EQ(refusedTitle_, L"未匹配客户网名");
    EXPECT_EQ(refusedRows_, (TradeErrorRows{{L"nobody"}}));
    // Emptied by hand, so that the later check shows the second run reported no misses instead of
    // seeing those of the first.
    refusedRows_.clear();
    Menu(w, L"#mnu_filter_by_nickname");
    EXPECT_EQ(Ids(w), (std::vector<int>{101}));
    EXPECT_TRUE(refusedRows_.empty());
  });
  EXPECT_EQ(shown_, (std::vector<std::wstring>{L"", L"O'Brien,c\\d,nobody"}));
  const DtiRequest* insert = LastRequestWith("tmp_trade_query_nicknames(NickName)");
  ASSERT_TRUE(insert);
  // The typed nickname must not appear in the statement text; it may travel only as a bound value.
  EXPECT_EQ(insert->sql.find("O'Brien"), std::string::npos) << insert->sql;
}

TEST_F(TradeCheckTypedListTest, ADatabaseErrorIsToldWithItsText) {
  Typing({L"TB101"});
  // The opening parenthesis matters: it picks the insert into tmp_trade_query_tradeno2 and leaves
  // out the similarly named table ending in s. The box shows a fixed lead text followed directly
  // by the database's own error text.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO tmp_trade_query_tradeno2(") != std::string::npos; });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"筛选出现异常!Data too long for column");
  Open([&](htmlayout::CCoolWindow* w) {
    Menu(w, L"#mnu_filter_by_tradeno2");
    // Bound before the error: the list shows the filter's orders.
    EXPECT_EQ(Ids(w), (std::vector<int>{101}));
  });
}

// --- Coverage and logistics refresh ----------------------------------------------------

TEST_F(TradeCheckSearchTest, CoverageOpensForTheDistrictTheCityOrRegionZero) {
  std::vector<LogisticCoverParams> opened;
  standIns_.Register("LogisticCoverWindow", 1,
                     [&](const StandInRun&, void* p) { opened.push_back(*static_cast<LogisticCoverParams*>(p)); });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择订单");
  Open([&](htmlayout::CCoolWindow* w) {
    in::RightClick(Row(w, 101).find_first(L"[field=Adr]"));
    // Unchecks every row before the first click, so the menu entry has no order to work on and
    // must ask for one.
    for (const element& r : Find(w, L"#trade_list").select_all(L"tr")) r.set_state(0, htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#mnu_logistic_cover"));
    for (int id : {101, 102, 103}) {
      for (const element& r : Find(w, L"#trade_list").select_all(L"tr")) r.set_state(0, htmlayout::STATE_CHECKED);
      Row(w, id).set_state(htmlayout::STATE_CHECKED);
      // With 103 and 101 both checked, the page takes the row that stands higher in the list, not
      // the one with the lower id. The list runs 103, 102, 101, so the first opening belongs to
      // 103.
      if (id == 101) Row(w, 103).set_state(htmlayout::STATE_CHECKED);  // the first checked row counts
      in::Click(Find(w, L"#mnu_logistic_cover"));
      qvview::Pump();
    }
  });
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].RegionID, 0);  // 103 comes first in the list: neither is known
  EXPECT_EQ(opened[0].RegionName, L"某区");
  EXPECT_EQ(opened[0].LogisticID, 2);
  EXPECT_EQ(opened[1].RegionID, 3301);  // unknown district, known city
  EXPECT_EQ(opened[1].RegionName, L"杭州市");
  EXPECT_EQ(opened[1].LogisticID, 3);
  EXPECT_EQ(opened[2].RegionID, 0);
  EXPECT_EQ(opened[2].RegionName, L"某区");
}

TEST_F(TradeCheckSearchTest, LogisticsRefreshAsksCallsAndRefreshesEvenAfterAnError) {
  // The test database has no stored procedures, so the call is replaced by an update that marks
  // every order with logistic 2. The question mark takes up the call's single bound value, the
  // operator id.
  RewriteWhen("SP_REFRESH_LOGISTICS", "UPDATE g_trade_tradelist SET LogisticID = 2 WHERE ? > 0");
  // The boxes belong to three runs: the first is declined, the second confirmed, and the third
  // confirmed and followed by the error message.
  boxes_.ExpectMessageBox(win::IDNO).Caption(L"雀洛管理系统").Text(L"确定要根据物流匹配规则刷新订单物流?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要根据物流匹配规则刷新订单物流?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要根据物流匹配规则刷新订单物流?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新物流发生未知错误！");
  Open([&](htmlayout::CCoolWindow* w) {
    const auto run = [&] {
      in::RightClick(Row(w, 101).find_first(L"[field=Adr]"));
      in::Click(Find(w, L"#mnu_refresh_logistic"));
      qvview::Pump();
    };
    run();
    EXPECT_EQ(RequestsWith("SP_REFRESH_LOGISTICS"), 0u);
    run();
    EXPECT_EQ(Row(w, 102).get_attribute_int(L"data-LogisticID", 0), 2);
    // Changes the orders behind the page's back. If the failing third run still reads the list
    // again, order 102 shows 3 instead of the 2 left by the second run.
    db_.Exec("update g_trade_tradelist set LogisticID = 3");
    Find(w, L"#goods_list").set_attribute(L"trade_id", L"101");
    ClearRewrites();  // the call itself now fails on the test peer
    run();
    EXPECT_EQ(Row(w, 102).get_attribute_int(L"data-LogisticID", 0), 3);
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
  });
  const DtiRequest* call = LastRequestWith("SP_REFRESH_LOGISTICS");
  ASSERT_TRUE(call);
  // The request is recorded as the page sent it, before any rewrite, so the original call can be
  // checked here.
  EXPECT_EQ(call->sql, "call SP_REFRESH_LOGISTICS(:OperatorID)");
  EXPECT_EQ(Values(*call), (std::vector<std::string>{"1"}));
}

// --- Automatic review -------------------------------------------------------------------

class TradeCheckAutoTest : public TradeCheckSearchTest {
 protected:
  void SetUp() override {
    TradeCheckSearchTest::SetUp();
    // Cases run side by side in separate processes: each gets its own file.
    path_ = dir_.path() / "autocheck.qvx";
    OpenLocalConfigDb("sqlite3://db=\"" + path_.string() + "\"");
    // The dialog saves the rules given to it.
    standIns_.Register("TradeAutoCheckConfigWindow", 1, [this](const StandInRun&, void*) {
      soci::session& s = LocalConfigSession();
      s << "delete from config";
      for (const auto& [k, v] : rules_) s << "insert or replace into config(key, value) values(:k, :v)", soci::use(k), soci::use(v);
    });
    // The view the table search reads.
    db_.Exec("create view V_TradeList3 as select * from g_trade_tradelist");
  }
  // Closes the configuration database before the fixture's members are destroyed, so the file is
  // no longer open when its temporary directory goes away.
  void TearDown() override {
    CloseLocalConfigDb();
    TradeCheckSearchTest::TearDown();
  }
  qvtest::TempDir dir_;
  std::filesystem::path path_;
  std::vector<std::pair<std::string, std::string>> rules_;
};

// One rules table through both searches: the rows the row test passes are exactly
// the orders the table query finds.
TEST_F(TradeCheckAutoTest, RowTestAndTableQueryAgree) {
  // Sets values that lie on the edges of the rules: weights 5, 6 and 5, discounts -2, 0 and 3, and
  // remark flags 1, 1 and 2 for orders 101, 102 and 103. Order 102 carries flag 4, and the address
  // of 103 names a village.
  db_.Exec(
      "update g_trade_tradelist set EstimateWeight = 5, FavourableTotal = -2, RemarkFlag = 1, CustomerRemark = '', "
      "Remark = '' where TradeID = 101;"
      "update g_trade_tradelist set EstimateWeight = 6, FavourableTotal = 0, RemarkFlag = 1, TradeFlagID = 4, "
      "Remark = '' where TradeID = 102;"
      "update g_trade_tradelist set EstimateWeight = 5, FavourableTotal = 3, RemarkFlag = 2, Adr = '某镇1号' where "
      "TradeID = 103;");
  using Rules = std::vector<std::pair<std::string, std::string>>;
  // The rules as stored texts, and the orders that pass, highest id first as in the list. An upper
  // weight of 0 means no limit, so 5 to 0 passes all three orders. Both time bounds are inclusive,
  // which is why 102 passes as start and as end. Rules add up: red and yellow together pass
  // nothing. Switching flags on with an empty list passes the orders that have no flag.
  struct Case {
    const char* what;
    Rules rules;
    std::vector<int> pass;
    const wchar_t* refusal = nullptr;
  } cases[] = {
      {"weight 5 to 0", {{"autocheck_EsWeightMin", "5"}}, {103, 102, 101}},
      {"weight 5 to 5", {{"autocheck_EsWeightMin", "5"}, {"autocheck_EsWeightMax", "5"}}, {103, 101}},
      {"weight 6 to 5", {{"autocheck_EsWeightMin", "6"}, {"autocheck_EsWeightMax", "5"}}, {}, L"填写重量区间有误!"},
      {"no discount, a negative one too", {{"autocheck_NoFavourable", "1"}}, {102, 101}},
      {"red", {{"autocheck_FlagRed", "1"}}, {102, 101}},
      {"red and yellow", {{"autocheck_FlagRed", "1"}, {"autocheck_FlagYellow", "1"}}, {}},
      {"flags on, empty list", {{"autocheck_CheckTradeFlag", "1"}, {"autocheck_TradeFlag", "[]"}}, {103, 101}},
      {"flags on, flag 4", {{"autocheck_CheckTradeFlag", "1"}, {"autocheck_TradeFlag", "[4]"}}, {102}},
      // An element that is no integer stands for "no flag".
      {"flags on, 4 and a text", {{"autocheck_CheckTradeFlag", "1"}, {"autocheck_TradeFlag", "[4,\"x\"]"}},
       {103, 102, 101}},
      {"pay time equal to the start", {{"autocheck_StartTime", "2026-01-04 08:00:00"}}, {102, 101}},
      {"pay time equal to the end", {{"autocheck_EndTime", "2026-01-04 08:00:00"}}, {103, 102}},
      {"no village", {{"autocheck_NoAdr", "1"}, {"autocheck_NoRemark", "1"}}, {102, 101}},
      {"bad bound", {{"autocheck_StartTime", "next week"}}, {}, L"时间格式不正确!"},
      {"negative switch is off", {{"autocheck_NoCustomerRemark", "-1"}}, {103, 102, 101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soci::session& s = LocalConfigSession();
    s << "delete from config";
    for (const auto& [k, v] : c.rules) s << "insert into config(key, value) values(:k, :v)", soci::use(k), soci::use(v);
    const trade_check::AutoCheckRules rules = trade_check::ReadAutoCheckRules(s);
    const wchar_t* refusal = trade_check::AutoCheckRulesRefusal(rules);
    EXPECT_EQ(refusal ? std::wstring(refusal) : L"", c.refusal ? std::wstring(c.refusal) : L"");
    // Refused rules are not tried on either search; for them the refusal text is the whole result.
    if (refusal) continue;
    const trade_check::AutoCheckQuery q = trade_check::BuildAutoCheckQuery(rules);
    // The time bounds have to be bound, so no quoted date may appear in the statement text.
    EXPECT_EQ(q.sql.find("'2026"), std::string::npos) << q.sql;
    std::vector<int> byTable;
    ForEachServerRow(q.sql + "", [&](const soci::row& r) {
      byTable.push_back(static_cast<int>(db::CellInt(r, 0)));
      return true;
    }, q.values);
    // Sorting through reverse iterators puts the ids in descending order, because the table
    // query's own order does not match the list's by any guarantee.
    std::sort(byTable.rbegin(), byTable.rend());
    EXPECT_EQ(byTable, c.pass) << q.sql;
    std::vector<int> byRows;
    Open([&](htmlayout::CCoolWindow* w) {
      for (int id : Ids(w)) {
        // Fills the row from what the page shows: some values are cell texts, the others
        // attributes of the table row. A missing flag attribute becomes -1, which keeps it apart
        // from 0.
        trade_check::AutoCheckRow row;
        const element tr = Row(w, id);
        row.weight = tr.find_first(L"[field=EstimateWeight]").text();
        row.customerRemark = tr.find_first(L"[field=CustomerRemark]").text();
        row.remark = tr.find_first(L"[field=Remark]").text();
        row.favourable = tr.get_attribute(L"data-FavourableTotal", L"");
        row.invoice = tr.get_attribute_int(L"data-bInvoice", 0);
        row.remarkFlag = tr.get_attribute_int(L"data-RemarkFlag", 0);
        row.notifyRemark = tr.get_attribute(L"data-NotifyRemark", L"");
        row.adr = tr.find_first(L"[field=Adr]").text();
        row.tradeFlagId = tr.get_attribute_int(L"data-TradeFlagID", -1);
        row.payTime = tr.find_first(L"[field=PayTime]").text();
        if (trade_check::AutoCheckRowPasses(rules, row)) byRows.push_back(id);
      }
    });
    EXPECT_EQ(byRows, c.pass);
  }
}

TEST_F(TradeCheckAutoTest, SelectedRowsAreReviewedWithoutTheTableQuery) {
  rules_ = {{"autocheck_NoCustomerRemark", "1"}};
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"审核完成, 符合条件的订单共2条");
  Open([&](htmlayout::CCoolWindow* w) {
    // Checked rows switch the review to the row test, so the table question is not asked and the
    // only box is the result message.
    for (int id : {103, 102, 101}) Row(w, id).set_state(htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#btn_auto_check"));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{101}));
  });
  EXPECT_EQ(RequestsWith("V_TradeList3"), 0u);
  const DtiRequest* call = LastRequestWith("SP_CHECK_TRADES");
  ASSERT_TRUE(call);
  // The last value is the list of order ids, in the order of the rows on the page. Order 101 was
  // checked as well, but it fails the rule about customer remarks and stays in the list.
  EXPECT_EQ(Values(*call), (std::vector<std::string>{"1", "0", "0", "1", "1", "103,102"}));
}

TEST_F(TradeCheckAutoTest, TableSearchAsksFirstAndReviewsWhatTheRulesFind) {
  rules_ = {{"autocheck_NoCustomerRemark", "1"}, {"autocheck_EsWeightMin", "0"}};
  db_.Exec("insert into sp_check_refusals values(1, 102, 'JY0102', '订单已被张敏签出')");
  const std::wstring ask = L"系统一次处理的订单数量上限2000，如果满足的条件的订单数量过多，请重试几次。是否继续？";
  // No row is checked, so the page asks before it searches the table. Declining must send no
  // query, which is checked between the two clicks.
  boxes_.ExpectMessageBox(win::IDNO).Caption(L"雀洛管理系统").Text(ask);
  boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(ask);
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_auto_check"));
    qvview::Pump();
    EXPECT_EQ(RequestsWith("V_TradeList3"), 0u);
    in::Click(Find(w, L"#btn_auto_check"));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{102, 101}));
  });
  EXPECT_EQ(refusedTitle_, L"审核未成功订单");
  EXPECT_EQ(refusedRows_, (TradeErrorRows{{L"JY0102", L"订单已被张敏签出"}}));
  const DtiRequest* query = LastRequestWith("V_TradeList3");
  ASSERT_TRUE(query);
  EXPECT_NE(query->sql.find("  limit 2000"), std::string::npos);
  const DtiRequest* call = LastRequestWith("SP_CHECK_TRADES");
  ASSERT_TRUE(call);
  // The table's order is the server's.
  const std::string ids = Values(*call).back();
  // Both orders of the two ids are accepted; what matters is that exactly 102 and 103 were handed
  // over.
  EXPECT_TRUE(ids == "103,102" || ids == "102,103") << ids;
}

TEST_F(TradeCheckAutoTest, CancelledRulesNothingFoundAndADatabaseError) {
  rules_ = {{"autocheck_FlagRed", "1"}, {"autocheck_FlagYellow", "1"}};
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"没有找到符合条件的订单");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"Data too long for column");
  Open([&](htmlayout::CCoolWindow* w) {
    standIns_.SetResult("TradeAutoCheckConfigWindow", 2);
    Row(w, 101).set_state(htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#btn_auto_check"));
    qvview::Pump();
    // Now the dialog is confirmed, and the checked order 101 is tested against red and yellow
    // together. It cannot pass, which gives the message that nothing was found.
    standIns_.SetResult("TradeAutoCheckConfigWindow", 1);
    in::Click(Find(w, L"#btn_auto_check"));
    qvview::Pump();
    rules_ = {{"autocheck_NoCustomerRemark", "0"}};
    // The procedure fails after the rules were read: its text, and the list read again.
    FailWhere([](const DtiRequest& r) { return r.sql.find("SP_CHECK_TRADES") != std::string::npos; });
    // Takes order 103 out of the reviewable status without telling the page. It disappears from
    // the list only if the page reads the list again after the failed call.
    db_.Exec("update g_trade_tradelist set TradeStatus = 5 where TradeID = 103");
    Find(w, L"#goods_list").set_attribute(L"trade_id", L"101");
    in::Click(Find(w, L"#btn_auto_check"));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{102, 101}));
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
  });
  // Of the three clicks only the last reached the procedure; the cancelled one and the one without
  // matches stopped before it.
  EXPECT_EQ(RequestsWith("SP_CHECK_TRADES"), 1u);
}

}  // namespace
}  // namespace qvtest
