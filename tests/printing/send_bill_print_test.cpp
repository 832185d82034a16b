// Delivery notes over the dti test peer's SQLite tables: the loader's numbering and
// what it stores, the template's columns and pages, the print entry's paths with
// what a print writes (and that a failed one writes nothing), and the preview.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/core/gui_task.h"
#include "db/sql/statement_helpers.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "printing/trade_sendbill/trade_sendbill.h"
#include "services/bill_template/bill_template.h"
#include "services/sendbill_print/send_bill_data.h"
#include "services/sendbill_print/send_bill_pages.h"
#include "services/sendbill_print/send_bill_print.h"
#include "tests/printing/document_print_fixture.h"

namespace {

using htmlayout::dom::element;

// The script drops the order table without IF EXISTS, so the base fixture must have created one.
// Tests insert a few columns and lean on the defaults here: PrintTime is a fixed moment that the
// print time test looks for, and PrintSendTime has no default, so it stays null until a print
// marks the order. qv_status and qv_sorting only collect what a print reports.
const char kSendBillTables[] = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT DEFAULT '', TradeNO2 TEXT DEFAULT '',
  ShopID INT DEFAULT 3, ShopType INT DEFAULT 3, SubType INT DEFAULT 0, SndTo TEXT DEFAULT '', ChargeType INT DEFAULT 1,
  Remark TEXT DEFAULT '', AppendRemark TEXT DEFAULT '', CodMoney DECIMAL(19,4) DEFAULT 0, LbpDataLoaded INT DEFAULT 0,
  PrintCollectNO TEXT DEFAULT '', PrintOrder INT DEFAULT 0, bPrintSndBill INT DEFAULT 0, PrintBatchNO TEXT DEFAULT '',
  PrintSendID INT DEFAULT 0, PrintSendName TEXT DEFAULT '', PrintSendTime DATETIME, Footer INT DEFAULT 1,
  TopPackageCode TEXT DEFAULT '', PrintTime TEXT DEFAULT '2020-01-02 03:04:05');
create table qv_goods(RecID INTEGER PRIMARY KEY, TradeID INT, SpecID INT, TradeGoodsName TEXT DEFAULT '',
  PositionsName TEXT DEFAULT '', SellCount DECIMAL(19,4) DEFAULT 1, SellSkuCount DECIMAL(19,4) DEFAULT 1,
  PicName TEXT DEFAULT '');
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT);
create table qv_status(ids TEXT);
create table qv_sorting(note TEXT);
create table g_cfg_sendbilltemplate(TemplateID INTEGER PRIMARY KEY, BillData TEXT, TemplateName TEXT, bBlockUp INT);
)";

// Adjacent raw literals join into one JSON text. With max_rows 0 a one-line order fills one page,
// which lets the long runs equate pages with orders. The PageNumbersRunOnIntoTheNextJob test
// replaces the PrintOrder footer field by its exact spelling, so a change to that fragment must be
// made there too.
const char kNoteTemplate[] =
    R"({"width":"100","height":"150","max_rows":0,"title":{"rows":[{"fields":[{"field":"StaticText","name":"发货单"},)"
    R"({"field":"TradeNO","name":"单号"}]}]},"header":{"rows":[{"field":"SndTo","name":"收货人"},)"
    R"({"field":"CHARGETYPE","name":"付款"},{"field":"Remark","name":"备注"}]},)"
    R"("table":{"rows":[{"field":"TradeGoodsName","name":"货品"},{"field":"SellCount","name":"数量"}]},)"
    R"("footer":{"rows":[{"field":"PrintOrder","name":"序号"}]}})";

// Runs the loader and the print entry against SQLite. Statements written for the real database are
// recognised by a fragment of their text and answered by a simple replacement, while the statement
// log that the tests search keeps the text as the program sent it.
class SendBillTest : public qvtest::DocumentPrintTest {
 protected:
  void SetUp() override {
    DocumentPrintTest::SetUp();
    ResetSendBillLoaderForTest();
    db_.Exec(kSendBillTables);
    // The replacement has no id filter, so it returns the rows of all orders in the table, also
    // those outside the run under test. The goods query below behaves the same way; both sort by
    // TradeID so that results are repeatable.
    RewriteWhen("LEFT JOIN g_trade_extend te", "SELECT * FROM g_trade_tradelist ORDER BY TradeID");
    RewriteWhen("FROM V_TradeGoodsList tg", "SELECT * FROM qv_goods ORDER BY TradeID, RecID");
    // The single bound parameter of the status report is the joined id list, so each report leaves
    // one row that a test can read back, such as "2,1".
    RewriteWhen("SP_TRADE_TOPSTATUS", "INSERT INTO qv_status(ids) VALUES(?)");
    SetSys("trade_SendBillTemplate", kNoteTemplate);
  }
  void TearDown() override {
    // The sorting hooks outlive a test, and the ones set here capture local variables of the test
    // body by reference. Left in place, they would be called in a later test with those variables
    // gone.
    ResetSendBillSortingHooks();
    DocumentPrintTest::TearDown();
  }
  // Orders with one line each of their own SKU.
  void Orders(int n) {
    // Order 3 becomes TradeID 3, number T3, buyer 买家3 and one line of SpecID 103. Distinct SKUs
    // keep the sorting groups from merging lines of different orders. Ids start at 1 and are
    // primary keys, so a second call needs the tables emptied first.
    for (int i = 1; i <= n; ++i) {
      db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, SndTo) values(" + std::to_string(i) + ", 'T" +
               std::to_string(i) + "', '买家" + std::to_string(i) + "')");
      db_.Exec("insert into qv_goods(TradeID, SpecID, TradeGoodsName) values(" + std::to_string(i) + ", " +
               std::to_string(100 + i) + ", '货品" + std::to_string(i) + "')");
    }
  }
  static std::wstring Field(const json::value& row, const char* name) {
    // An absent field reads as empty text and a number as its digits, so a PrintOrder of 2
    // compares equal to L"2" whichever type the loader stored.
    const json::value v = GetJsonRowField(name, row);
    return v.is_string() ? v.get_chars() : v.is_undefined() ? L"" : v.to_string();
  }
  std::string Stored() {
    // Gives one "id:order:collect number" entry per order, for instance "1:1:NO1 2:2:NO1"; an
    // order never saved reads "1:0:". The inner select sorts the rows because group_concat
    // promises no order of its own.
    return First("select group_concat(TradeID || ':' || PrintOrder || ':' || PrintCollectNO, ' ') from "
                 "(select * from g_trade_tradelist order by TradeID)");
  }
  // The log grows for the whole test, so a test with several cases has to compare the count before
  // and after a step instead of expecting an absolute number.
  std::size_t Sent(const std::string& part) const { return SqlHolding(part).size(); }
};

// ---- loader ----

TEST_F(SendBillTest, NumberingOfARunAndWhatItStores) {
  // Each case sets the local options, runs the loader over its ids and compares the row fields,
  // the number of sorting groups and the stored state. The vectors run parallel to ids by
  // position, not by TradeID.
  struct Case {
    const char* name;
    std::map<std::string, std::string> local;
    std::vector<int> ids;
    const char* storedCollect;  // order 2's collect number before the run
    // Numbers follow the run, not the ids: for the run {3, 1, 2}, order 3 gets 1, order 1 gets 2
    // and order 2 gets 3, so the stored text sorted by id reads 2, 3, 1. With a group size of 3
    // the fourth order starts again at 1.
    std::vector<int> printOrders;
    // An empty entry means that the collect number of this order is not compared. In the plain
    // case order 2 keeps its OLD7, while the other two share the one newly drawn number.
    std::vector<std::wstring> collectNos;
    // Seven orders in groups of three give 3 groups, the last with a single order. Without a group
    // size the whole run is one group, and the two cases that leave trade_bSynSendBillAndCollect
    // unset expect none.
    std::size_t groups;
    // The expected text is the collect number, a dash and the print order: NO2-1 for the first
    // order of the second group, and -4 in the cycling case, where no collect number was drawn.
    const wchar_t* fourthExt;  // PrintCollectNOExt of the fourth order; null: not checked
    const char* stored;        // null: nothing written
  } cases[] = {
      {"groups of three",
       {{"trade_bSynSendBillAndCollect", "1"}, {"trade_SortbillIncludeSendCount", "3"}},
       {1, 2, 3, 4, 5, 6, 7},
       "",
       {1, 2, 3, 1, 2, 3, 1},
       {L"NO1", L"NO1", L"NO1", L"NO2", L"NO2", L"NO2", L"NO3"},
       3,
       L"NO2-1",
       "1:1:NO1 2:2:NO1 3:3:NO1 4:1:NO2 5:2:NO2 6:3:NO2 7:1:NO3"},
      {"one group for the run",
       {{"trade_bSynSendBillAndCollect", "1"}},
       {3, 1, 2},
       "",
       {1, 2, 3},
       {L"NO1", L"NO1", L"NO1"},
       1,
       nullptr,
       "1:2:NO1 2:3:NO1 3:1:NO1"},
      {"collect order cycles",
       {{"trade_bUse_Collect_order", "1"}, {"trade_SortbillIncludeSendCount", "4"}},
       {1, 2, 3, 4, 5, 6},
       "",
       {1, 2, 3, 4, 1, 2},
       {L"", L"", L"", L"", L"", L""},
       0,
       L"-4",
       nullptr},
      {"plain numbering keeps stored numbers",
       {},
       {1, 2, 3},
       "OLD7",
       {1, 2, 3},
       {L"NO1", L"OLD7", L"NO1"},
       0,
       nullptr,
       "1:1:NO1 2:2:OLD7 3:3:NO1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.Exec("delete from g_trade_tradelist; delete from qv_goods;");
    // Options of the previous case would otherwise still apply, since a case lists just the keys
    // it turns on.
    LocalConfigSession() << "delete from config where key like 'trade_%'";
    for (const auto& [k, v] : c.local) Put(k, v);
    Orders(static_cast<int>(c.ids.size()));
    db_.Exec(std::string("update g_trade_tradelist set PrintCollectNO='") + c.storedCollect + "' where TradeID=2");
    // Taken after order 2 received its earlier collect number, so that "nothing written" is
    // compared with the seeded state and not with an empty one.
    const std::string before = Stored();
    int next = 0;
    // The counter restarts for each case and hands out NO1, NO2 and so on. A number drawn
    // needlessly would shift the later ones and show up in the expected values.
    functions_.SetSysNo([&next](const std::string&, const std::string&) -> std::optional<std::string> {
      return "NO" + std::to_string(++next);
    });
    SendBillData data;
    ASSERT_TRUE(LoadSendBillData(c.ids, data));
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      const json::value& row = data.TradeRows.at(c.ids[i]);
      EXPECT_EQ(Field(row, "PrintOrder"), std::to_wstring(c.printOrders[i])) << c.ids[i];
      if (!c.collectNos[i].empty()) {
        EXPECT_EQ(Field(row, "PrintCollectNO"), c.collectNos[i]) << c.ids[i];
      }
      // Goods lines are numbered within their own order, so the first line of each order has 1
      // whatever its place in the run.
      EXPECT_EQ(Field(data.GoodsByTrade.at(c.ids[i]).front(), "SeqNO"), L"1");
    }
    if (c.fourthExt) {
      EXPECT_EQ(Field(data.TradeRows.at(c.ids[3]), "PrintCollectNOExt"), c.fourthExt);
    }
    EXPECT_EQ(data.CollectGroups.size(), c.groups);
    EXPECT_EQ(Stored(), c.stored ? c.stored : before);
  }
}

// Two orders share SKU 5, and order 1 also has SKU 6. The three goods lines must therefore become
// two rows of the single group, one per SKU.
TEST_F(SendBillTest, SortingGroupsSumTheirGoodsPerSku) {
  Put("trade_bSynSendBillAndCollect", "1");
  db_.Exec(R"(
    insert into g_trade_tradelist(TradeID, TradeNO) values (1, 'T1'), (2, 'T2');
    insert into qv_goods(TradeID, SpecID, TradeGoodsName, PositionsName, SellCount) values
      (1, 5, '杯子', 'B-1', 2), (1, 6, '杯盖', 'A-1', 1), (2, 5, '杯子', 'B-1', '1.0000');
  )");
  SendBillData data;
  ASSERT_TRUE(LoadSendBillData({1, 2}, data));
  ASSERT_EQ(data.CollectGroups.size(), 1u);
  const auto& rows = data.CollectGroups.at(0).rows;
  ASSERT_EQ(rows.size(), 2u);
  // sorted by position
  EXPECT_EQ(Field(rows[0], "TradeGoodsName"), L"杯盖");
  // Each share is written as {n}*count: order 1 takes 2 cups and order 2 takes 1, and the shares
  // add up to the SumCount of 3. SeqNO is 2 because rows are numbered after sorting, where shelf
  // A-1 comes before B-1.
  EXPECT_EQ(Field(rows[1], "Distribute"), L"{1}*2 {2}*1");
  EXPECT_EQ(Field(rows[1], "SumCount"), L"3");
  EXPECT_EQ(Field(rows[1], "SeqNO"), L"2");
}

// Each case makes loading fail for a different reason and expects its own message. The load must
// return false before any print order is saved, so a refused run leaves the orders as they were.
TEST_F(SendBillTest, ARunStopsBeforeAnythingIsStored) {
  struct Case {
    const char* name;
    const char* setup;
    std::vector<int> ids;
    const wchar_t* text;
  } cases[] = {
      {"a piece and a half in a sorting group", "update qv_goods set SellCount='1.5' where TradeID=2", {1, 2},
       L"订单信息加载失败，无法打印！"},
      {"an order without goods lines", "delete from qv_goods where TradeID=2", {1, 2, 3},
       L"包含货品明细为空的订单,无法进行打印!"},
      {"goods lines cannot be read", nullptr, {1, 2}, L"加载订单货品信息失败!"},
  };
  // Turned on because the first case needs a sorting group: a count of 1.5 pieces cannot be
  // divided into whole pieces per order there.
  Put("trade_bSynSendBillAndCollect", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.Exec("delete from g_trade_tradelist; delete from qv_goods;");
    Orders(3);
    // A case without setup SQL makes the goods query itself fail, which must be told apart from a
    // query that succeeds but finds no lines for an order.
    if (c.setup) db_.Exec(c.setup);
    else FailWhere([](const qvtest::DtiRequest& r) { return r.sql.find("V_TradeGoodsList") != std::string::npos; });
    const std::size_t saves = Sent("SET PrintOrder");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text);
    SendBillData data;
    EXPECT_FALSE(LoadSendBillData(c.ids, data));
    // Lifts the failing goods query before the state is checked; it would otherwise stay in force
    // for whatever loads next.
    FailWhere({});
    EXPECT_EQ(Sent("SET PrintOrder"), saves);
    // Order 0 and an empty collect number are the column defaults, so this shows that neither
    // field was touched on any of the three orders, including those whose own data was fine.
    EXPECT_EQ(Stored(), "1:0: 2:0: 3:0:");
  }
  // an empty list ends silently
  SendBillData none;
  EXPECT_FALSE(LoadSendBillData({}, none));
}

// Id 99 has a goods line but no order row. The load still succeeds, and saving its numbers must
// not create the missing order.
TEST_F(SendBillTest, WholeCountsPassAndUnknownOrdersGetNoRow) {
  Put("trade_bSynSendBillAndCollect", "1");
  Orders(1);
  // The update runs before the insert, so it reaches the line of order 1 alone and the line of
  // order 99 keeps the default count of 1.
  db_.Exec("update qv_goods set SellCount='2.0000'; insert into qv_goods(TradeID, SpecID) values (99, 200)");
  SendBillData data;
  ASSERT_TRUE(LoadSendBillData({1, 99}, data));
  EXPECT_EQ(Field(data.CollectGroups.at(0).rows.front(), "SumCount"), L"2");
  // the store is a bound update per order: the unknown id makes no order row
  EXPECT_EQ(First("select count(*) from g_trade_tradelist where TradeID=99"), "0");
  EXPECT_EQ(Sent("INSERT INTO g_trade_tradelist"), 0u);
  // One update is sent per id in the run, in run order, so the second belongs to 99. Its logged
  // text shows the bound values as well as the SQL, which is why the id can be found although the
  // statement has placeholders.
  const auto saves = SqlHolding("UPDATE g_trade_tradelist SET PrintOrder=?");
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_NE(saves[1].find("99"), std::string::npos) << saves[1];
}

TEST_F(SendBillTest, OrderRowFieldsAndGoodsOrder) {
  // This is a raw string, so the table receives the remark with backslashes and letters. The check
  // below expects a real carriage return and line feed: the escape has become a line break by the
  // time the value is in the row.
  db_.Exec(R"(
    insert into g_trade_tradelist(TradeID, TradeNO, ChargeType, ShopType, SubType, Remark, CodMoney, LbpDataLoaded)
      values (1, 'T1', 4, 3, 0, '先发\r\n轻放', 88.5, 0), (2, 'T2', 1, 3, 5, '', 0, 1), (3, 'T3', 1, 1, 5, '', 0, 0);
    insert into qv_goods(TradeID, SpecID) values (1, 1), (2, 1), (3, 1);
  )");
  SetSys("trade_SendBillSort", "5");
  SendBillData data;
  ASSERT_TRUE(LoadSendBillData({1, 2, 3}, data));
  EXPECT_EQ(Field(data.TradeRows.at(1), "CHARGETYPE"), L"货到付款");
  EXPECT_EQ(Field(data.TradeRows.at(1), "REMARK"), L"先发\r\n轻放");
  // The amount is shown with the currency sign and four decimals, so 88.5 becomes 88.5000.
  EXPECT_EQ(Field(data.TradeRows.at(1), "CODMONEY"), L"￥88.5000");
  EXPECT_EQ(Field(data.TradeRows.at(2), "CHARGETYPE"), L"在线付款");
  EXPECT_EQ(Field(data.TradeRows.at(3), "CHARGETYPE"), L"担保交易");
  // The log has the statement as sent, not the SQLite replacement, which makes the WHERE and ORDER
  // BY parts testable here. The comparison is exact down to the double spaces. Orders sort by
  // TradeID first, and the sort setting only arranges the lines within an order.
  const auto goods = SqlHolding("FROM V_TradeGoodsList tg");
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_NE(goods[0].find("WHERE tg.TradeID IN (1,2,3)  ORDER BY tg.TradeID ASC  ,cp.Priority DESC,tg.PositionsName ASC"),
            std::string::npos)
      << goods[0];

  // The texts are appended after "ORDER BY tg.TradeID ASC", so they start with a comma. Setting 4
  // adds no further key, and the unknown value 9 gets the same text as 0.
  const struct {
    int sort;
    const char* text;
  } orders[] = {{0, " ,tg.PositionsName ASC, tg.TradeGoodsNO, tg.TradeSpecName"},
                {1, " ,tg.TradeGoodsNO ASC, tg.PositionsName, tg.TradeSpecName"},
                {2, " ,tg.SpecBarcode ASC,tg.PositionsName,tg.TradeSpecName"},
                {3, " ,tg.Barcode ASC, tg.PositionsName,tg.TradeSpecName"},
                {4, " "},
                {5, " ,cp.Priority DESC,tg.PositionsName ASC, tg.TradeGoodsNO, tg.TradeSpecName"},
                {9, " ,tg.PositionsName ASC, tg.TradeGoodsNO, tg.TradeSpecName"}};
  for (const auto& o : orders) EXPECT_STREQ(SendBillGoodsOrderText(o.sort), o.text) << o.sort;
  // For charge type 1 the text depends on the shop as well: shop type 3 gives 在线付款 with subtype 2
  // but 担保交易 with subtype 1. The values 0 and 7 have no text. Type 4 is covered by the order row
  // above.
  const struct {
    int charge, shopType, subType;
    const wchar_t* text;
  } charges[] = {{1, 3, 2, L"在线付款"}, {1, 3, 1, L"担保交易"}, {2, 0, 0, L"银行收款"}, {3, 0, 0, L"现金收款"},
                 {5, 0, 0, L"欠款记应收"}, {6, 0, 0, L"客户预存款"},  {0, 0, 0, L""},          {7, 3, 2, L""}};
  for (const auto& c : charges)
    EXPECT_EQ(SendBillChargeTypeText(c.charge, c.shopType, c.subType), c.text) << c.charge;
}

// ---- pages ----

class SendBillPages : public SendBillTest {
 protected:
  void SetUp() override {
    SendBillTest::SetUp();
    // A failed ASSERT in SetUp makes gtest skip the test body, so the page tests never render into
    // a document that did not load.
    ASSERT_TRUE(LoadPrintPage(doc_, L"trade/trade_print/trade_sendbill_print_new.html"));
  }
  // Builds a 100 by 150 template whose table has columns F0 to F(n-1) under the headings C0 to
  // C(n-1). The wrap value is how many columns go on the first line; 0 keeps them on one.
  static json::value Template(int n, int wrap, const std::string& extra = "") {
    std::string cols;
    for (int i = 0; i < n; ++i)
      cols += std::string(i ? "," : "") + R"({"field":"F)" + std::to_string(i) + R"(","name":"C)" +
              std::to_string(i) + R"("})";
    return ParseBillTemplate(std::string(R"({"width":"100","height":"150","WRAP_COLS":)") + std::to_string(wrap) +
                             extra + R"(,"table":{"rows":[)" + cols + "]}}");
  }
  // Each header line as its columns' fields, a spanning column written with its span.
  std::vector<std::string> HeaderLines(const SendBillTemplate& tpl) {
    std::vector<std::string> out;
    for (const element& tr : tpl.block.select_all(L"tr.header")) {
      std::string line;
      for (unsigned i = 0; i < tr.children_count(); ++i) {
        const element td = tr.child(i);
        line += (i ? " " : "") + qv::WideToUtf8(td.get_attribute(L"field", L""));
        if (td.has_attribute(L"colspan")) line += "x" + qv::WideToUtf8(td.get_attribute(L"colspan", L""));
      }
      out.push_back(line);
    }
    return out;
  }
  DocumentPrintObject doc_;
};

// Seven columns wrapped after 4 leave 3 for the second line, so its last column spans 4 - 3 + 1 =
// 2. Wrapped after 3, the first line is the shorter one and F2 takes the span. Equal halves, as
// with 6 and 3, need none.
TEST_F(SendBillPages, WrappedColumnsSpanTheShorterLine) {
  const struct {
    int n, wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {7, 4, {"F0 F1 F2 F3", "F4 F5 F6x2"}},
      {7, 3, {"F0 F1 F2x2", "F3 F4 F5 F6"}},
      {6, 3, {"F0 F1 F2", "F3 F4 F5"}},
      {3, 0, {"F0 F1 F2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.wrap));
    // Each case needs a fresh page, because rendering changes the document and would otherwise
    // start from the result of the previous case.
    ASSERT_TRUE(LoadPrintPage(doc_, L"trade/trade_print/trade_sendbill_print_new.html"));
    SendBillTemplate tpl;
    ASSERT_TRUE(RenderSendBillTemplateFrom(doc_.root(), Template(c.n, c.wrap), L"", &tpl));
    EXPECT_EQ(HeaderLines(tpl), c.lines);
    // the data lines follow the header lines' shape
    EXPECT_EQ(tpl.rowTemplate.tag(), c.wrap ? L"tbody" : L"tr");
    // Paper sizes are kept in tenths of a millimetre, the unit of DEVMODE, so a width of 100 is
    // 1000.
    EXPECT_EQ(tpl.paperWidth, 1000);
  }
}

TEST_F(SendBillPages, TableWidthPicturesAndPaper) {
  SendBillTemplate tpl;
  const json::value t = ParseBillTemplate(std::string(
      R"({"width":"80.55","height":"60","print_style":"LANDSCAPE","USE_TABLE_WIDTH":1,"nopage_break":1,)"
      R"("table":{"width":"75","grid":0,"rows":[{"field":"picname","name":"图"},{"field":"TradeGoodsName","name":"货品"}]}})"));
  ASSERT_TRUE(RenderSendBillTemplateFrom(doc_.root(), t, L"30", &tpl));
  const element table = tpl.block.find_first(L"table");
  // The narrowed table is centred: a width of 75 percent leaves 25, and half of that goes to the
  // left.
  EXPECT_EQ(table.get_style_attribute(L"left"), L"12.5%");
  EXPECT_EQ(table.get_style_attribute(L"width"), L"75%");
  EXPECT_TRUE(table.has_attribute(L"no_grid"));
  const element cell = tpl.rowTemplate.find_first(L"td[field=picname]");
  ASSERT_TRUE(cell.find_first(L"picture"));
  // The size is the text passed to the render call, taken as millimetres, and not something the
  // template says.
  EXPECT_EQ(cell.find_first(L"picture").get_style_attribute(L"width"), L"30mm");
  EXPECT_EQ(cell.get_attribute(L"not_bind", L""), L"true");
  // 80.55 mm is 805.5 tenths, and the fraction is dropped, not rounded up.
  EXPECT_EQ(tpl.paperWidth, 805);
  // The value 2 is the landscape orientation of DEVMODE, chosen by the template's print_style.
  EXPECT_EQ(tpl.orientation, 2);
  EXPECT_FALSE(doc_.root().find_first(L"#trade_list").has_attribute(L"page_break"));

  // a width of 100 or the switch off: the table keeps the page's width
  for (const char* text : {R"({"width":"80","height":"60","USE_TABLE_WIDTH":1,"table":{"width":"100","rows":[]}})",
                           R"({"width":"80","height":"60","table":{"width":"75","rows":[]}})"}) {
    ASSERT_TRUE(LoadPrintPage(doc_, L"trade/trade_print/trade_sendbill_print_new.html"));
    SendBillTemplate other;
    ASSERT_TRUE(RenderSendBillTemplateFrom(doc_.root(), ParseBillTemplate(std::string(text)), L"", &other));
    EXPECT_TRUE(other.block.find_first(L"table").get_style_attribute(L"left").empty()) << text;
  }
  // A template with a height but no width has no usable paper size. The user is warned and the
  // render returns false.
  boxes_.ExpectMessageBox(win::IDOK).Icon(win::MB_ICONWARNING).Text(L"发货单纸张大小未设置");
  EXPECT_FALSE(RenderSendBillTemplateFrom(doc_.root(), ParseBillTemplate(std::string(R"({"height":"60"})")), L"", &tpl));
}

// Order 1 gets 11 lines on top of its own and so has 12, and the same SKU repeated is not merged
// on a note. With 5 rows a page it takes pages of 5, 5 and 2; order 2 adds a fourth page with 1.
TEST_F(SendBillPages, LongOrdersRunOverPagesNumberedOverTheRun) {
  Orders(2);
  for (int i = 0; i < 11; ++i) db_.Exec("insert into qv_goods(TradeID, SpecID, TradeGoodsName) values (1, 7, '续')");
  SendBillData data;
  ASSERT_TRUE(LoadSendBillData({1, 2}, data));
  ASSERT_EQ(data.GoodsByTrade.at(1).size(), 12u);
  SendBillTemplate tpl;
  ASSERT_TRUE(RenderSendBillTemplateFrom(
      doc_.root(),
      ParseBillTemplate(std::string(
          R"({"width":"100","height":"150","MAX_ROWS":5,"header":{"rows":[{"field":"SndTo","name":"收货人"}]},)"
          R"("table":{"rows":[{"field":"TradeGoodsName","name":"货品"}]},"footer":{"rows":[{"field":"Footer","name":"页"}]}})")),
      L"", &tpl));
  SendBillBuild build;
  // The build holds a pointer to the template, so the template must outlive it.
  build.tpl = &tpl;
  // The result is the trade number of the first order in the run, which the printing tests meet
  // again in the name of the job.
  EXPECT_EQ(BuildSendBills(doc_.root(), data, {1, 2}, build), L"T1");
  const element list = doc_.root().find_first(L"#trade_list");
  ASSERT_EQ(list.children_count(), 4u);
  const int rows[] = {5, 5, 2, 1};
  const wchar_t* pages[] = {L"1", L"2", L"3", L"4"};
  const wchar_t* buyers[] = {L"买家1", L"买家1", L"买家1", L"买家2"};
  for (unsigned i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const element page = list.child(i);
    EXPECT_EQ(page.select_all(L"tr:not(.header)").size(), static_cast<std::size_t>(rows[i]));
    EXPECT_EQ(page.select_all(L"tr.header").size(), 1u);
    // Page numbers do not restart at a new order: order 2 has a single page, and it carries 4. The
    // column heading and the buyer are repeated on each page of an order.
    EXPECT_EQ(page.find_first(L"[field=Footer]").text(), pages[i]);
    EXPECT_EQ(page.find_first(L"[field=SndTo]").text(), buyers[i]);
  }
}

// ---- printing ----

TEST_F(SendBillTest, TheEntryPreviewsOrPrintsAtOnce) {
  Orders(2);
  std::vector<int> previews;
  standIns.Register("PrintSendBillWindow", 1, [&](const qvtest::StandInRun&, void* p) {
    auto* request = static_cast<SendBillPreviewRequest*>(p);
    previews.push_back(std::get<2>(request->request));
    EXPECT_EQ(request->pictureSize, L"30");
  });
  SetSys("trade_sendbillImageSize", "30");
  Put("show_printer_dlg", "0");
  // Without the key the preview opens, and 0 switches it off. The last case sets the key to 1 and
  // still expects a job, since the print-now argument wins over the setting.
  const struct {
    const char* name;
    const char* preview;  // null: no key
    bool printNow;
    bool previewed;
  } cases[] = {
      {"no setting previews", nullptr, false, true},
      {"setting 0 prints", "0", false, false},
      {"print-now prints", "1", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalConfigSession() << "delete from config where key='trade_bPrintSendBillPreview'";
    if (c.preview) Put("trade_bPrintSendBillPreview", c.preview);
    previews.clear();
    // Jobs of earlier cases stay in the list, so the check is for one more job or none, not for a
    // total.
    const std::size_t jobs = Jobs().size();
    std::vector<int> ids{1, 2};
    EXPECT_TRUE(PrintSendBills(element(), nullptr, ids, c.printNow, -1));
    EXPECT_EQ(previews.size(), c.previewed ? 1u : 0u);
    EXPECT_EQ(Jobs().size(), jobs + (c.previewed ? 0 : 1));
  }
  std::vector<int> none;
  Put("trade_bPrintSendBillPreview", "0");
  EXPECT_FALSE(PrintSendBills(element(), nullptr, none, false, -1));
}

// Four failures at different stages must each leave the orders, the log, the status report and the
// sorting write untouched. The successful run at the end then shows what a print does write.
TEST_F(SendBillTest, APrintMarksLogsAndReportsOnlyOnceTheJobIsTaken) {
  Orders(2);
  Put("trade_bPrintSendBillPreview", "0");
  Put("trade_bSynSendBillAndCollect", "1");
  // the collect bills' part: a page per group and its write after the job
  std::vector<std::vector<int>> groups;
  SendBillSortingHooks hooks;
  hooks.print = [&](const element&, const SendBillData&, int, const std::vector<int>& ids, const element&, bool) {
    groups.push_back(ids);
    // The hook runs while the bills are put together, and the function it returns is the write to
    // be done later. A zero count in qv_sorting after a refused job proves that the write waits
    // for the job.
    return std::function<void()>([] { ExecuteSql("insert into qv_sorting(note) values('分拣')"); });
  };
  SetSendBillSortingHooks(hooks);
  auto unchanged = [&] {
    EXPECT_EQ(First("select count(*) from g_trade_tradelist where bPrintSndBill=1 or PrintBatchNO!=''"), "0");
    EXPECT_EQ(First("select count(*) from g_trade_log"), "0");
    EXPECT_EQ(First("select count(*) from qv_status"), "0");
    EXPECT_EQ(First("select count(*) from qv_sorting"), "0");
  };
  // Each arrange step breaks one thing, and the lines after the check put all of them back, so the
  // cases do not build on each other.
  const struct {
    const char* name;
    std::function<void()> arrange;
    const wchar_t* text;
  } failures[] = {
      {"missing template", [&] { db_.Exec("delete from g_cfg_sys where CfgKey='trade_SendBillTemplate'"); },
       L"发货单打印模板未设置"},
      {"printer choice cancelled",
       [&] {
         Put("show_printer_dlg", "1");
         standIns.Register("select_printer", 0);
       },
       L"打印机设置错误"},
      {"job refused", [&] { service_->SetFailStartDoc(true); }, kPrintJobFailedText},
      {"marks not written", [&] { FailWhen("PrintSendName"); }, L"网络错误，请重试"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    f.arrange();
    boxes_.ExpectMessageBox(win::IDOK).Text(f.text);
    std::vector<int> ids{1, 2};
    EXPECT_FALSE(PrintSendBills(element(), nullptr, ids, false, -1));
    unchanged();
    SetSys("trade_SendBillTemplate", kNoteTemplate);
    Put("show_printer_dlg", "0");
    service_->SetFailStartDoc(false);
    FailWhen("");
  }

  // the caller's list shows the batch number of its printed rows
  htmlayout::CCoolPrint page;
  ASSERT_TRUE(LoadPrintPage(page, L"trade/trade_print/trade_sendbill_print_new.html"));
  element list = page.root().find_first(L"#trade_list");
  // The rows are found by rec_id, which holds the TradeID. They stand in the order 2, 1, so the
  // batch number must reach each row by id.
  list.set_html(L"<tr rec_id=\"2\"><td field=\"PrintBatchNO\"></td></tr><tr rec_id=\"1\"><td field=\"PrintBatchNO\"></td></tr>");
  // The failed runs above may have called the hook too, so their groups are dropped before
  // counting.
  groups.clear();
  // The run is deliberately not in id order. Order 2 therefore has print position 1 in the log,
  // order 1 has position 2, and the job is named after T2.
  std::vector<int> ids{2, 1};
  ASSERT_TRUE(PrintSendBills(list, nullptr, ids, false, -1));
  const std::string batch = First("select PrintBatchNO from g_trade_tradelist where TradeID=1");
  // The batch number is PC followed by 14 more characters, the shape of PC20260101080000 in the
  // test of the refused run, which makes 16.
  EXPECT_EQ(batch.size(), 16u);
  EXPECT_EQ(batch.rfind("PC", 0), 0u);
  EXPECT_EQ(First("select group_concat(TradeID || ':' || bPrintSndBill || ':' || PrintBatchNO || ':' || PrintSendID "
                  "|| ':' || PrintSendName, ' ') from g_trade_tradelist"),
            "1:1:" + batch + ":7:tester 2:1:" + batch + ":7:tester");
  EXPECT_EQ(First("select group_concat(TradeID || ':' || OperatorID || ':' || LogDetail, ' ') from "
                  "(select * from g_trade_log order by TradeID)"),
            "1:7:打印发货单 批次：" + batch + " 打印序：2 2:7:打印发货单 批次：" + batch + " 打印序：1");
  EXPECT_EQ(First("select group_concat(ids) from qv_status"), "2,1");
  EXPECT_EQ(groups, (std::vector<std::vector<int>>{{2, 1}}));
  EXPECT_EQ(First("select count(*) from qv_sorting"), "1");
  for (const element& cell : list.select_all(L"[field=PrintBatchNO]")) EXPECT_EQ(qv::WideToUtf8(cell.text()), batch);
  // the user's name is bound, never part of the statement
  for (const std::string& mark : SqlHolding("SET bPrintSndBill=1"))
    EXPECT_EQ(mark.find("tester'"), std::string::npos) << mark;
  const std::string text = PdfAllText(static_cast<int>(Jobs().size()) - 1);
  EXPECT_NE(text.find("买家2"), std::string::npos) << text;
  EXPECT_EQ(Jobs().back().docName, L"发货单-T2");
}

// The folder printer that takes `allowed` jobs and refuses the next ones.
class RefusingPrinter : public win::PdfFolderPrinterService {
 public:
  RefusingPrinter(std::string folder, std::size_t allowed)
      : PdfFolderPrinterService(std::move(folder)), allowed_(allowed) {}
  int StartDoc(const std::wstring& name, const win::DEVMODEW* settings, const std::wstring& docName) override {
    // Counts the jobs already taken: with 1 allowed, the first call sees 0 and passes, the second
    // sees 1 and is refused. A refused job is not added to the list, and the failure flag stays
    // set for later calls.
    if (Jobs().size() >= allowed_) SetFailStartDoc(true);
    return PdfFolderPrinterService::StartDoc(name, settings, docName);
  }

 private:
  std::size_t allowed_;
};

// A long run goes out in jobs of 25 notes; when the printer refuses the second job the
// first 25 stay printed and marked, the others get their earlier marks back (an order
// printed before keeps its old batch and log line), and the message says where it stopped.
TEST_F(SendBillTest, ARunRefusedHalfwayKeepsMarkedWhatWasPrinted) {
  Orders(30);
  Put("trade_bPrintSendBillPreview", "0");
  // Order 27 lies beyond the first 25 and was printed before by someone else. It shows that
  // undoing a refused job restores the former marks instead of clearing them.
  db_.Exec("update g_trade_tradelist set bPrintSndBill=1, PrintBatchNO='PC20260101080000', PrintSendID=3, "
           "PrintSendName='李四', PrintSendTime='2026-01-01 08:00:00' where TradeID=27");
  db_.Exec("insert into g_trade_log(TradeID, OperatorID, LogDetail) values(27, 3, '打印发货单 批次：PC20260101080000 打印序：1')");
  const std::string before27 = First("select bPrintSndBill || ':' || PrintBatchNO || ':' || PrintSendID || ':' || "
                                     "PrintSendName || ':' || PrintSendTime from g_trade_tradelist where TradeID=27");
  auto refusing = std::make_unique<RefusingPrinter>((dir_.path() / "pdf").string(), 1);
  win::FakePrinterService::Printer p;
  p.name = L"PDF";
  p.dpi = 300;
  refusing->AddPrinter(p);
  refusing->SetDefault(L"PDF");
  // The global pointer is switched before service_ is replaced, since the assignment lets go of
  // the old printer. The pointer must also be read before the move empties the local owner.
  win::SetPrinterService(refusing.get());
  service_ = std::move(refusing);

  boxes_.ExpectMessageBox(win::IDOK)
      .Text(std::wstring(L"已打印并标记前25单（T1至T25），自第26单（T26）起未打印。\n") + kPrintJobFailedText);
  std::vector<int> ids;
  for (int i = 1; i <= 30; ++i) ids.push_back(i);
  std::vector<int> printed;
  // The result is false because the run did not finish, yet the output list still names the 25
  // orders that did print, so a caller has to look at both.
  EXPECT_FALSE(PrintSendBills(element(), nullptr, ids, false, -1, &printed));
  EXPECT_EQ(printed, std::vector<int>(ids.begin(), ids.begin() + 25));
  ASSERT_EQ(Jobs().size(), 1u);  // the refused one never started
  EXPECT_EQ(Jobs()[0].pages, 25);
  EXPECT_EQ(Jobs()[0].docName, L"发货单-T1");
  const std::string batch = First("select PrintBatchNO from g_trade_tradelist where TradeID=1");
  EXPECT_EQ(First("select count(*) from g_trade_tradelist where TradeID<=25 and bPrintSndBill=1 and PrintBatchNO='" +
                  batch + "'"),
            "25");
  // Orders 26 and 28 to 30 were never printed, so their marks return to the defaults, including a
  // null time. Order 27 is compared separately with its earlier state.
  EXPECT_EQ(First("select count(*) from g_trade_tradelist where TradeID>25 and TradeID!=27 and (bPrintSndBill!=0 or "
                  "PrintBatchNO!='' or PrintSendTime is not null)"),
            "0");
  EXPECT_EQ(First("select bPrintSndBill || ':' || PrintBatchNO || ':' || PrintSendID || ':' || PrintSendName || ':' || "
                  "PrintSendTime from g_trade_tradelist where TradeID=27"),
            before27);
  // Log lines are counted by the new batch number, which shows that the five orders of the refused
  // job left none. Order 27 keeps just its old line.
  EXPECT_EQ(First("select count(*) from g_trade_log where LogDetail like '%" + batch + "%'"), "25");
  EXPECT_EQ(First("select count(*) from g_trade_log where TradeID=27"), "1");
  // the status report of the printed part only
  EXPECT_EQ(First("select group_concat(ids, ';') from qv_status"), JoinIntsA(",", printed));
}

// A run printed as two jobs numbers its pages over the run: the second job's first
// note carries page 26.
TEST_F(SendBillTest, PageNumbersRunOnIntoTheNextJob) {
  Orders(30);
  Put("trade_bPrintSendBillPreview", "0");
  std::string tpl = kNoteTemplate;
  const std::string order = R"({"field":"PrintOrder","name":"序号"})";
  // The fragment has to occur in the template exactly as written: if find came back empty-handed,
  // replace would throw out_of_range.
  tpl.replace(tpl.find(order), order.size(), R"({"field":"Footer","name":"页码"})");
  SetSys("trade_SendBillTemplate", tpl);
  std::vector<int> ids;
  for (int i = 1; i <= 30; ++i) ids.push_back(i);
  ASSERT_TRUE(PrintSendBills(element(), nullptr, ids, false, -1));
  ASSERT_EQ(Jobs().size(), 2u);
  EXPECT_EQ(Jobs()[1].docName, L"发货单-T26");
  const std::string text = PdfAllText(1);
  EXPECT_NE(text.find("页码：26"), std::string::npos) << text;
  EXPECT_NE(text.find("页码：30"), std::string::npos) << text;
  // Numbering that restarted in the second job would print page 1 here. The line break in the
  // searched text keeps numbers that merely begin with 1 from matching.
  EXPECT_EQ(text.find("页码：1\n"), std::string::npos) << text;
}

// Sorting groups close where their last order prints: with 10 orders a group over
// 30 orders printed in jobs of 25, the third group's bill goes with the second job and
// holds orders of both jobs.
TEST_F(SendBillTest, SortingGroupsRunAcrossTheJobs) {
  Orders(30);
  Put("trade_bPrintSendBillPreview", "0");
  Put("trade_bSynSendBillAndCollect", "1");
  Put("trade_SortbillIncludeSendCount", "10");
  std::vector<std::pair<std::size_t, std::vector<int>>> groups;  // the job it went with, its orders
  SendBillSortingHooks hooks;
  hooks.print = [&](const element&, const SendBillData&, int, const std::vector<int>& ids, const element&, bool) {
    // The number of jobs at the time of the call tells which job a group goes with. Groups 1 to 10
    // and 11 to 20 end within the first 25 orders and see 0 jobs; the group 21 to 30 ends in the
    // second and sees 1.
    groups.push_back({Jobs().size(), ids});
    return std::function<void()>([] { ExecuteSql("insert into qv_sorting(note) values('分拣')"); });
  };
  SetSendBillSortingHooks(hooks);
  std::vector<int> ids;
  for (int i = 1; i <= 30; ++i) ids.push_back(i);
  ASSERT_TRUE(PrintSendBills(element(), nullptr, ids, false, -1));
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, 0u);
  EXPECT_EQ(groups[1].first, 0u);
  EXPECT_EQ(groups[2].first, 1u);
  // The last bill lists orders 21 to 25 as well, although their notes left with the first job,
  // because a group is not cut at the job boundary.
  EXPECT_EQ(groups[2].second, std::vector<int>(ids.begin() + 20, ids.end()));
  EXPECT_EQ(First("select count(*) from qv_sorting"), "3");
}

// A preview whose run stopped after its first job closes: printing again from it would
// print those notes twice. The caller learns which orders were printed.
TEST_F(SendBillTest, APreviewWhoseRunStoppedHalfwayClosesAndNamesThePrinted) {
  Orders(30);
  auto refusing = std::make_unique<RefusingPrinter>((dir_.path() / "pdf").string(), 1);
  win::FakePrinterService::Printer p;
  p.name = L"PDF";
  p.dpi = 300;
  refusing->AddPrinter(p);
  refusing->SetDefault(L"PDF");
  win::SetPrinterService(refusing.get());
  service_ = std::move(refusing);
  // The entry blocks in the modal preview, so the click is queued beforehand and runs once the
  // window handles its messages. An ASSERT inside the task leaves the task only, not the test.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_TRUE(w);
    boxes_.ExpectMessageBox(win::IDOK)
        .Text(std::wstring(L"已打印并标记前25单（T1至T25），自第26单（T26）起未打印。\n") + kPrintJobFailedText);
    htmlayout::input::Click(qvtest::Find(w, L"#btn_print"));
  });
  std::vector<int> ids;
  for (int i = 1; i <= 30; ++i) ids.push_back(i);
  std::vector<int> printed;
  EXPECT_FALSE(PrintSendBills(element(), nullptr, ids, false, -1, &printed));
  EXPECT_EQ(printed, std::vector<int>(ids.begin(), ids.begin() + 25));
  // Here the window is gone although the print failed. This differs from a failure before anything
  // was printed, after which the preview stays open for another try.
  EXPECT_EQ(FirstOpenWindow(), nullptr);
  EXPECT_EQ(First("select count(*) from g_trade_tradelist where bPrintSndBill=1"), "25");
}

TEST_F(SendBillTest, ThePreviewStaysOpenAfterAFailedPrint) {
  Orders(2);
  Put("show_printer_dlg", "0");
  std::vector<std::wstring> shown;
  int afterFailure = -1;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(GetWindowRegistryName(w), "PrintSendBillWindow");
    for (const element& bill : qvtest::Find(w, L"#trade_list").select_all(L":root > div"))
      shown.push_back(bill.find_first(L"[field=SndTo]").text());
    service_->SetFailStartDoc(true);
    boxes_.ExpectMessageBox(win::IDOK).Text(kPrintJobFailedText);
    htmlayout::input::Click(qvtest::Find(w, L"#btn_print"));
    // Read straight after the click, which has already run the print. The value -1 means that no
    // result was set, so the window is still open and the second click can succeed.
    afterFailure = w->ModalResult;
    service_->SetFailStartDoc(false);
    htmlayout::input::Click(qvtest::Find(w, L"#btn_print"));
  });
  std::vector<int> ids{1, 2};
  EXPECT_TRUE(PrintSendBills(element(), nullptr, ids, false, -1));
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"买家1", L"买家2"}));
  EXPECT_EQ(afterFailure, -1);
  // One line per order, both from the second click; the refused attempt added nothing.
  EXPECT_EQ(First("select count(*) from g_trade_log"), "2");
}

// The preview's 取消 closes it: nothing printed, nothing marked, the entry says so.
TEST_F(SendBillTest, ThePreviewsCancelClosesItWithoutPrinting) {
  Orders(1);
  Put("show_printer_dlg", "0");
  int result = -1;
  bool closed = false;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L".btn_cancel")));
    // Cancel leaves the modal result 2, the value of IDCANCEL, and the entry turns it into false.
    result = w->ModalResult;
  });
  std::vector<int> ids{1};
  closed = !PrintSendBills(element(), nullptr, ids, false, -1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(FirstOpenWindow(), nullptr);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(First("select count(*) from g_trade_log"), "0");
}

// The receiver's address with its area in front, written once whichever way the order
// keeps it.
TEST(SendBillAddress, TheAreaGoesInFrontOnceAndOnlyWhereTheStreetLacksIt) {
  // The area is added only as far as the address lacks it: one starting with the city gets just
  // the province, and a complete one is unchanged. A space separates an area put in front as a
  // whole. Blanks around the street are trimmed, an empty street leaves no trailing space, and
  // equal province and city names are both kept.
  const struct {
    const wchar_t *province, *city, *town, *adr, *shown;
  } cases[] = {
      {L"浙江省", L"杭州市", L"西湖区", L"文三路130号", L"浙江省杭州市西湖区 文三路130号"},
      {L"浙江省", L"杭州市", L"西湖区", L"浙江省杭州市西湖区文三路9301号", L"浙江省杭州市西湖区文三路9301号"},
      {L"浙江省", L"杭州市", L"西湖区", L"杭州市西湖区文三路1号", L"浙江省杭州市西湖区文三路1号"},
      {L"浙江省", L"", L"", L" 文三路1号 ", L"浙江省 文三路1号"},
      {L"", L"", L"", L"文三路1号", L"文三路1号"},
      {L"上海市", L"上海市", L"浦东新区", L"", L"上海市上海市浦东新区"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SendBillFullAddress(c.province, c.city, c.town, c.adr), c.shown) << qv::WideToUtf8(c.adr);
}

// The preview shows the time the data was loaded; what is printed carries the print's
// own time. A field the data lacks stays empty and prints nothing.
TEST_F(SendBillTest, APrintCarriesItsOwnTimeAndAnUnknownFieldStaysEmpty) {
  Orders(1);
  Put("show_printer_dlg", "0");
  SetSys("trade_SendBillTemplate",
         R"({"width":"100","height":"150","header":{"rows":[{"field":"SndTo","name":"收货人"},)"
         R"({"field":"ReceiverMobile","name":"手机"}]},"table":{"rows":[{"field":"TradeGoodsName","name":"货品"}]},)"
         R"("footer":{"rows":[{"field":"PrintTime","name":"打印时间"}]}})");
  // The placeholder "?" makes the later check for empty text meaningful, since it can hold only if
  // the preview was really read.
  std::wstring previewTime, unknown = L"?";
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_TRUE(w);
    const element bill = qvtest::Find(w, L"#trade_list").find_first(L":root > div");
    ASSERT_TRUE(bill);
    // The preview shows the time column of the order row, here the fixed table default from 2020.
    // The printed text must lack that date and contain today's, so the print has to replace the
    // value and not reuse the previewed page as it is.
    previewTime = bill.find_first(L"div[field=PrintTime]").text();
    unknown = bill.find_first(L"div[field=ReceiverMobile]").text();
    htmlayout::input::Click(qvtest::Find(w, L"#btn_print"));
  });
  const std::string today = qv::WideToUtf8(GetNowText().substr(0, 10));
  std::vector<int> ids{1};
  EXPECT_TRUE(PrintSendBills(element(), nullptr, ids, false, -1));
  EXPECT_EQ(previewTime, L"2020-01-02 03:04:05");
  EXPECT_EQ(unknown, L"");
  const std::string text = PdfAllText(static_cast<int>(Jobs().size()) - 1);
  EXPECT_NE(text.find("买家1"), std::string::npos) << text;
  EXPECT_EQ(text.find("2020-01-02"), std::string::npos) << text;
  EXPECT_NE(text.find(today), std::string::npos) << text;
}

// A workstation without any printer is told what to do, and nothing is marked.
TEST_F(SendBillTest, WithoutAnyPrinterTheMessageSaysToAddOne) {
  Orders(1);
  Put("trade_bPrintSendBillPreview", "0");
  Put("show_printer_dlg", "0");
  // The setter returns the service it replaces, which is put back after the call so that the
  // global is not left null. The checks in between do not abort the test, so the restoring line is
  // reached after a failed check too.
  win::PrinterService* previous = win::SetPrinterService(nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Text(std::wstring(L"打印机设置错误\n") + kNoPrinterHint);
  std::vector<int> ids{1};
  EXPECT_FALSE(PrintSendBills(element(), nullptr, ids, false, -1));
  win::SetPrinterService(previous);
  EXPECT_EQ(First("select count(*) from g_trade_log"), "0");
}

}  // namespace
