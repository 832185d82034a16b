// Goods lines of collect and sorting bills over the SQLite peer: the statements sent,
// the groups and their print orders, the client merge of collapsed lines with its
// sums and distribution texts, and its code-unit order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "services/collect_bill/collect_bill.h"
#include "support/test_paths.h"
#include "tests/services/collect_goods_fixture.h"
#include "tests/services/services_fixture.h"

namespace {

using qvtest::DtiRequest;

// Runs the goods loaders against SQLite in the server's place. SetUp lays down the tables and
// registers the text rewrites; a test then seeds orders, lines and settings, calls a loader, and
// checks both the rows it got and the requests that were recorded. Database and request log last
// for the whole test, so loops over cases note RequestCount() first and look only at what follows.
class CollectGoods : public qvtest::ServicesTest {
 protected:
  // The base SetUp has to run first: the table script opens with a plain "drop table
  // g_trade_tradelist", which SQLite refuses when the table does not exist.
  void SetUp() override {
    ServicesTest::SetUp();
    db_.Exec(qvtest::kCollectGoodsTables);
    qvtest::AddCurrentUserFunction(db_.handle(), 7);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // These rewrites cover the collapse path only. A test that sorts from V_TradeGoodsList
    // registers its own, and the plain collect statement runs as it was sent.
    for (const auto& [part, sql] : qvtest::CollapseStandIns()) RewriteWhen(part, sql);
    LogIn(7);
  }
  // dir_ is a member and outlives this call, so the config file inside it is closed before the
  // directory object goes.
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesTest::TearDown();
  }
  // Both ends are included. PrintOrder keeps its default 0, so an order that no loader has
  // numbered shows up as 0 in PrintOrders().
  void Orders(int from, int to) {
    for (int id = from; id <= to; ++id)
      db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO) values (" + std::to_string(id) + ", 'T" +
               std::to_string(id) + "')");
  }
  // Key and value are pasted into the SQL text, so neither may hold a single quote.
  void Sys(const std::string& key, const std::string& value) {
    db_.Exec("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('" + key + "', '" + value + "')");
  }
  // Goes to the local config database, not to db_, and is stored as text. soci::use refers to v,
  // which must live until the statement runs at the end of the expression.
  static void GroupSize(int n) {
    std::string v = std::to_string(n);
    LocalConfigSession() << "insert or replace into config(key, value) values('trade_SortbillIncludeSendCount', ?)",
        soci::use(v);
  }
  std::vector<std::string> SqlsHolding(const std::string& part) const {
    std::vector<std::string> out;
    for (const DtiRequest& r : Requests())
      if (r.sql.find(part) != std::string::npos) out.push_back(r.sql);
    return out;
  }
  // The first request holding `part`; -1 when none.
  int FirstRequest(const std::string& part) const {
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].sql.find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  static std::wstring Field(const CollectGoodsRow& row, const char* name) {
    const json::value v = GetJsonRowField(name, row);
    return v.is_string() ? std::wstring(v.get_chars()) : v.is_undefined() ? L"<none>" : std::wstring(v.to_string());
  }
  // There is no ORDER BY: the list lines up with the TradeIDs because SQLite walks the table by
  // its integer primary key.
  std::string PrintOrders() { return QueryText("select group_concat(PrintOrder, ',') from g_trade_tradelist"); }

  qvtest::TempDir dir_;
};

TEST_F(CollectGoods, SortingGroupsTheirNumbersAndPrintOrders) {
  struct Case {
    const char* what;
    int orders;
    int n;
    std::vector<std::vector<int>> batches;
    // Listed by TradeID. Counting restarts at 1 in each batch, so 7 orders by 3 give 1,2,3, then
    // 1,2,3, then 1 for the seventh order alone.
    std::string printOrders;
  } cases[] = {
      {"7 orders by 3", 7, 3, {{1, 2, 3}, {4, 5, 6}, {7}}, "1,2,3,1,2,3,1"},
      {"0 puts all in one group", 7, 0, {{1, 2, 3, 4, 5, 6, 7}}, "1,2,3,4,5,6,7"},
      {"a group as large as the list", 7, 7, {{1, 2, 3, 4, 5, 6, 7}}, "1,2,3,4,5,6,7"},
      {"5 orders by 2", 5, 2, {{1, 2}, {3, 4}, {5}}, "1,2,1,2,1"},
  };
  // "WHERE 1" drops the filter on the batch's orders, so the query of each group reads all lines.
  // The single line belongs to order 1, which is why only the rows of group 0 are checked below.
  RewriteWhen("FROM V_TradeGoodsList vt", qvtest::SortingStandIn("V_TradeGoodsList vt WHERE 1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database and number their orders from 1 again, which the primary key on
    // TradeID would reject if the old rows stayed.
    db_.Exec("delete from g_trade_tradelist; delete from lines");
    Orders(1, c.orders);
    db_.Exec("insert into lines(TradeID, GoodsID, SpecID, SellCount, SellPrice) values (1, 1, 11, 2, 1)");
    GroupSize(c.n);
    std::vector<int> ids;
    for (int id = 1; id <= c.orders; ++id) ids.push_back(id);
    EXPECT_EQ(CutSortingBatches(ids, c.n), c.batches);

    const std::size_t before = RequestCount();
    SortingGroupMap groups;
    ASSERT_TRUE(LoadSortingGroups(ids, &groups));
    ASSERT_EQ(groups.size(), c.batches.size());
    // A set, so two groups with the same number would leave it smaller than the batch count.
    std::set<std::wstring> numbers;
    for (const auto& [index, group] : groups) {
      EXPECT_EQ(group.index, index);
      numbers.insert(group.collectNo);
    }
    EXPECT_EQ(numbers.size(), c.batches.size()) << "one number per group";
    EXPECT_EQ(numbers.count(L""), 0u);
    EXPECT_EQ(PrintOrders(), c.printOrders);
    // each group stores its print orders before its goods are read
    const std::vector<DtiRequest> all = Requests();
    // For 7 orders by 3, the goods queries must find 3, 6 and 7 updates before them. A loader that
    // stored all print orders first would show 7 at the first query and fail.
    std::size_t updates = 0, goodsQueries = 0, stored = 0;
    for (std::size_t i = before; i < all.size(); ++i) {
      if (all[i].sql.find("SET PrintOrder=") != std::string::npos) ++updates;
      if (all[i].sql.find("Distribute") != std::string::npos) {
        // Guards the index into c.batches on the next line, should more goods queries be sent than
        // there are batches.
        ASSERT_LT(goodsQueries, c.batches.size());
        stored += c.batches[goodsQueries++].size();
        EXPECT_EQ(updates, stored);
      }
    }
    EXPECT_EQ(goodsQueries, c.batches.size());
    EXPECT_EQ(updates, static_cast<std::size_t>(c.orders));
    EXPECT_EQ(groups.at(0).rows.size(), 1u);
    // The 1 is the stored PrintOrder, read through the view's join. A query sent before the update
    // would give [0]x2.
    EXPECT_EQ(Field(groups.at(0).rows.at(0), "Distribute"), L"[1]x2");
  }
}

// Sends the same four lines through both loaders, plain and collapsed. Plain grouping is done in
// SQL and keeps warehouses apart, so sorting shows SKU 12 twice; the collapsed lines are read
// order by order and merged by SKU in the client, which adds 1 and 4 to one row of 5.
TEST_F(CollectGoods, PlainAndCollapsedGoodsLines) {
  Orders(1, 3);
  // SKU 11 in orders 1 and 3, SKU 12 in order 2 (warehouse 1) and order 3 (warehouse 2)
  db_.Exec(R"(insert into lines(TradeID, GoodsID, SpecID, WareHouseID, TradeGoodsName, Barcode, PositionsName,
    PositionsPriority, SellCount, SellPrice) values
    (1, 1, 11, 1, '杯子', '9', 'B-01', 9, 2, 6.25),
    (3, 1, 11, 1, '杯子', '9', 'B-01', 9, 1, 0.25),
    (2, 1, 12, 1, '盘子', '10', 'A-01', 1, 1, 3),
    (3, 1, 12, 2, '盘子', '10', 'A-01', 1, 4, 3))");
  struct Case {
    const char* what;
    bool collapse;
    bool sorting;
    int kind;
    // Looked up as a substring of the sent statement, so doubled and trailing blanks are part of
    // what is expected.
    std::string sentClause;
    // The kind 5 case is built so that two orders disagree: Priority DESC would put 杯子 (9) before
    // 盘子 (1), but the merged rows are sorted by PositionsName alone, and A-01 comes before B-01.
    std::vector<std::wstring> names;  // TradeGoodsName by SeqNO
    // An empty list here or in `sums` means the case does not compare that column.
    std::vector<std::wstring> distribute;
    std::vector<std::wstring> sums;
  } cases[] = {
      {"plain sorting: the server's text and one row per warehouse", false, true, 0,
       "WHERE vt.TradeID IN (1,2,3) GROUP BY vt.SpecID,vt.WareHouseID ORDER BY PositionsName ASC  ",
       {L"杯子", L"盘子", L"盘子"}, {L"[1]x2,[3]x1", L"[2]x1", L"[3]x4"}, {L"3", L"1", L"4"}},
      {"collapsed sorting: merged by SKU, blank after the comma", true, true, 0,
       "FROM temp_trade_collapse_goods vt    GROUP BY vt.SpecID,vt.WareHouseID ORDER BY PositionsName ASC ",
       {L"盘子", L"杯子"}, {L"[2]x1, [3]x4", L"[1]x2, [3]x1"}, {L"5", L"3"}},
      {"collapsed kind 3 sorts barcode text: 10 before 9", true, true, 3,
       "GROUP BY vt.SpecID,vt.WareHouseID ORDER BY Barcode ASC ", {L"盘子", L"杯子"}, {}, {}},
      {"collapsed kind 5 sorts by name alone, the priority renamed", true, false, 5,
       " GROUP BY GoodsID, SpecID ORDER BY Priority DESC,PositionsName ASC ", {L"盘子", L"杯子"}, {},
       {L"5.00", L"3.00"}},
      {"collapsed kind 4 by goods name", true, false, 4, "ORDER BY TradeGoodsName ASC ", {L"杯子", L"盘子"}, {},
       {L"3.00", L"5.00"}},
      {"plain collect: the server's groups and order", false, false, 3,
       "TradeID IN (1,2,3) GROUP BY GoodsID, SpecID ORDER BY Barcode ASC ", {L"盘子", L"杯子"}, {},
       {L"5", L"3"}},
  };
  RewriteWhen("FROM V_TradeGoodsList vt", qvtest::SortingStandIn("V_TradeGoodsList vt WHERE vt.TradeID IN (1,2,3)"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sys("trade_print_bprint_orignal_tradegoods_info", c.collapse ? "1" : "0");
    // LoadCollectGoods takes no sort kind as an argument; it has to find it in this setting.
    Sys("trade_SortBillSort", std::to_string(c.kind));
    GroupSize(0);
    const std::size_t before = RequestCount();
    CollectGoodsRows rows;
    if (c.sorting) {
      // Orders() left every PrintOrder at 0, so the [1], [2] and [3] in the expected texts show
      // that this call numbers the orders by their place in the list.
      ASSERT_TRUE(LoadSortingGoods({1, 2, 3}, SortingOrderClause(c.kind), &rows));
    } else {
      ASSERT_TRUE(LoadCollectGoods({1, 2, 3}, &rows));
    }
    const std::vector<DtiRequest> all = Requests();
    bool sent = false;
    for (std::size_t i = before; i < all.size(); ++i) sent = sent || all[i].sql.find(c.sentClause) != std::string::npos;
    EXPECT_TRUE(sent) << c.sentClause << "\nlast: " << all.back().sql;
    std::vector<std::wstring> names, distribute, sums;
    int seq = 0;
    for (const CollectGoodsRow& row : rows) {
      EXPECT_EQ(Field(row, "SeqNO"), std::to_wstring(++seq));
      names.push_back(Field(row, "TradeGoodsName"));
      if (c.sorting) distribute.push_back(Field(row, "Distribute"));
      sums.push_back(Field(row, "SumCount"));
    }
    EXPECT_EQ(names, c.names);
    if (!c.distribute.empty()) {
      EXPECT_EQ(distribute, c.distribute);
    }
    if (!c.sums.empty()) {
      EXPECT_EQ(sums, c.sums);
    }
  }
}

TEST_F(CollectGoods, CollapsedAmountsAreTwoPlaceDecimalSums) {
  Orders(1, 2);
  db_.Exec(R"(insert into lines(TradeID, GoodsID, SpecID, TradeGoodsName, SellCount, SellPrice) values
    (1, 1, 11, '杯子', 2, 6.25), (2, 1, 11, '杯子', 1, 0.25), (2, 1, 12, '盘子', 1, 12.5))");
  Sys("trade_print_bprint_orignal_tradegoods_info", "1");
  CollectGoodsRows rows;
  ASSERT_TRUE(LoadCollectGoods({1, 2}, &rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Field(rows[0], "SpecID"), L"11");
  // Order 1 gives 2 x 6.25 = 12.50 and order 2 adds 1 x 0.25, hence 12.75. Both places stay even
  // when they are zeros, as in 3.00.
  EXPECT_EQ(Field(rows[0], "SellTotal"), L"12.75");
  EXPECT_EQ(Field(rows[0], "SumCount"), L"3.00");
  EXPECT_EQ(Field(rows[1], "SellTotal"), L"12.50");
  EXPECT_EQ(Field(rows[1], "SumCount"), L"1.00");
  // procedure, code and query for each order, in list order
  const std::vector<std::string> calls = SqlsHolding("SP_TRADE_COLLAPSE_GOODS");
  EXPECT_EQ(calls.size(), 2u);
  // The log holds the client's text from before the rewrite to "UPDATE collapse_cur", with the
  // order still a named parameter.
  EXPECT_EQ(calls.at(0), "CALL SP_TRADE_COLLAPSE_GOODS(@ResultCode, @ErrorMsg, :TradeID)");
}

TEST_F(CollectGoods, ARefusedCollapseStopsTheLoad) {
  Orders(1, 5);
  db_.Exec("insert into lines(TradeID, GoodsID, SpecID, SellCount, SellPrice) values (1, 1, 11, 1, 1)");
  db_.Exec("insert into refuse values (4)");
  Sys("trade_print_bprint_orignal_tradegoods_info", "1");
  GroupSize(2);

  boxes_.ExpectMessageBox(win::IDOK).Text(L"汇总单货品信息加载失败，无法打印！");
  CollectGoodsRows rows;
  // Order 1 passes, order 4 is refused and order 5 is never asked for. The line already read for
  // order 1 is not handed out either.
  EXPECT_FALSE(LoadCollectGoods({1, 4, 5}, &rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(SqlsHolding("SP_TRADE_COLLAPSE_GOODS").size(), 2u) << "the load ends at the refused order";

  boxes_.ExpectMessageBox(win::IDOK).Text(L"汇总单货品信息加载失败，无法打印！");
  SortingGroupMap groups;
  // Batch {1,2} loads, batch {3,4} is numbered and then stops at order 4, and batch {5} is not
  // reached. The finished first group is withheld as well.
  EXPECT_FALSE(LoadSortingGroups({1, 2, 3, 4, 5}, &groups));
  EXPECT_TRUE(groups.empty());
  // the batches up to the refused order's are numbered, the last one is not
  EXPECT_EQ(PrintOrders(), "1,2,1,2,0");

  // a database failure of the plain path: the collect bill's message, no rows
  Sys("trade_print_bprint_orignal_tradegoods_info", "0");
  // With the collapse switched off, both loads below read from V_TradeGoodsList, so one failure
  // serves them both.
  FailWhen("FROM V_TradeGoodsList");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"汇总单货品信息加载失败，无法打印！");
  EXPECT_FALSE(LoadCollectGoods({1}, &rows));
  // the sorting group fails without a message of its own
  EXPECT_FALSE(LoadSortingGroups({1}, &groups));
  EXPECT_TRUE(groups.empty());
}

// Calls the two comparers directly, with no database. Both must give the same answer for every
// case.
TEST(CollectGoodsOrder, ComparesUtf16CodeUnitsAndMissingKeysAsEmpty) {
  // An undefined value leaves the key out of the row, which is how the missing-key case is made.
  auto row = [](const char* key, const json::value& v) {
    json::value m = json::value::make_map();
    if (!v.is_undefined()) SetJsonRowField(key, m, v);
    return m;
  };
  struct Case {
    const char* what;
    // Kinds 1 to 4 each look at a key of their own; 0, 5 and the otherwise unused 9 all compare
    // PositionsName.
    int kind;
    const char* key;
    json::value left, right;
    bool less;
  } cases[] = {
      // U+20000 is D840 DC00 in UTF-16, below U+FFEE; as a 32-bit wchar_t it is above
      {"a supplementary character sorts below U+FFEE", 0, "PositionsName", json::value(L"\U00020000"),
       json::value(L"\uFFEE"), true},
      {"and not the other way round", 0, "PositionsName", json::value(L"\uFFEE"), json::value(L"\U00020000"), false},
      {"text, not numbers", 3, "Barcode", json::value(L"10"), json::value(L"9"), true},
      {"kind 1 by goods number", 1, "TradeGoodsNO", json::value(L"A"), json::value(L"B"), true},
      {"kind 2 by SKU barcode", 2, "SpecBarcode", json::value(L"1"), json::value(L"2"), true},
      {"a number counts as empty", 4, "TradeGoodsName", json::value(5), json::value(L"a"), true},
      {"a missing key counts as empty", 9, "PositionsName", json::value(), json::value(L"a"), true},
      {"equal keys are not less", 5, "PositionsName", json::value(L"a"), json::value(L"a"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CompareCollectGoods(c.kind, row(c.key, c.left), row(c.key, c.right)), c.less);
    EXPECT_EQ(CompareSortingGoods(c.kind, row(c.key, c.left), row(c.key, c.right)), c.less);
  }
}

}  // namespace
