// The order goods-label desk over the dti test peer (SQLite) and the recording label
// engine: the filter's refusals, bound values and tips, the line limit, deleting and
// clearing, and the print run with its checks, its marks in batches and the marks
// written after a failure.
#include <soci/soci.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/printer.h"
#include "services/field_transform/transforms.h"
#include "support/recording_label_engine.h"
#include "support/test_paths.h"
#include "widgets/checklists/check_lists.h"
#include "tests/orders/request_trail_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Orders 1-4 await shipment (1 and 4 share no sorting bill; 2 carries flag 4; 3 has
// none), 5 is reviewed only. SKU 1 is a T-shirt, SKU 2 a combination pack.
const char* kLabelDeskTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeStatus INT DEFAULT 5,
  WarehouseID INT DEFAULT 1, LogisticID INT DEFAULT 1, TradeFlagID INT DEFAULT 0,
  PrintCollectNO VARCHAR(255) DEFAULT '', PrintOrder INT DEFAULT 0, PostID VARCHAR(255) DEFAULT '',
  SellSkuCount DECIMAL DEFAULT 1, GoodsTypeCount DECIMAL DEFAULT 1);
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255),
  GoodsName2 VARCHAR(255) DEFAULT '', bBlockUp INT DEFAULT 0, bNeedSNcode INT DEFAULT 0);
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecBarCode VARCHAR(255), BarCode VARCHAR(255),
  SpecCode VARCHAR(255) DEFAULT '', SpecName VARCHAR(255) DEFAULT '', bBlockUp INT DEFAULT 0);
create table g_goods_barcode(RecID INTEGER PRIMARY KEY, SpecID INT, BarCode VARCHAR(255),
  GoodsCount DECIMAL DEFAULT 1, type INT);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, SellCount DECIMAL,
  CheckMsg TEXT);
create table g_stock_spec(SpecID INT, WarehouseID INT, PositionsID INT);
create table g_cfg_positionslist(PositionsID INT, PositionsName VARCHAR(255));
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '主仓', 0);
insert into g_cfg_logisticlist(LogisticID, LogisticName, bBlockUp) values(1, '顺丰', 0);
insert into g_cfg_recordflag values(4, '#00ff00', '新品', 2), (5, '#cccccc', '清仓', 2);
insert into g_goods_goodslist values(1, 'G1', 'T恤', '', 0, 0), (2, 'G2', '礼盒', '', 0, 0);
insert into g_goods_goodsspec values(1, 1, 'TS-RM', '690001', 'RM', '红色 M', 0), (2, 2, 'GIFT', '690009', 'GB', '礼盒', 0);
insert into g_goods_barcode(SpecID, BarCode, type) values(1, '690001', 1), (2, '690009', 2);
insert into g_stock_spec values(1, 1, 7);
insert into g_cfg_positionslist values(7, 'A-01');
insert into g_trade_tradelist(TradeID, TradeNO, PrintCollectNO, TradeFlagID) values
  (1, 'T1', 'A1', 0), (2, 'T2', 'B2', 4), (3, 'T3', '', 0), (4, 'T4', 'C3', 0);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, PrintCollectNO) values(5, 'T5', 11, 'A1');
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) values
  (1, 1, 1, 2), (2, 1, 1, 1), (3, 1, 1, 3), (5, 1, 1, 1);
)";

// Registered first in the fixture, so it is also the printer expected when none has been saved.
constexpr wchar_t kDeskPrinter[] = L"标签打印机";

// Runs the desk against a SQLite peer, two pretend printers and a label engine that records what
// it is asked to print. A test usually filters for lines, presses a button and then compares the
// page, the recorded requests and the printed sets.
class TradeGoodsPrintTest : public RequestTrailTest {
 protected:
  // The printer service is global, so the previous one is kept for TearDown. Printers and label
  // titles must be known before a window opens, because it fills its two lists from them.
  void SetUp() override {
    RequestTrailTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kLabelDeskTables);
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    printers_.AddPrinter({kDeskPrinter});
    printers_.AddPrinter({L"办公打印机"});
    previousPrinters_ = win::SetPrinterService(&printers_);
    // The titles become the template options with values counted from 1, so the first one is
    // format 1 in the printed sets.
    labels_.titles = {L"货品标签", L"小标签"};
  }
  // The global service must stop pointing at printers_ before the fixture destroys that member.
  // The configuration file is closed while its directory still exists.
  void TearDown() override {
    win::SetPrinterService(previousPrinters_);
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }

  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    InWindow("TradeGoodsPrintWindow", act);
    RunWindowModalByName("TradeGoodsPrintWindow", nullptr, nullptr, nullptr);
  }
  // The name is stored as UTF-8 in a named string, since SOCI binds by reference. An empty name is
  // allowed and stands for no saved printer.
  void SavePrinter(const std::wstring& name) {
    std::string v = qv::WideToUtf8(name);
    LocalConfigSession() << "insert or replace into config(key, value) values('goods_BarcodePrinter', ?)",
        soci::use(v);
  }
  std::string SavedPrinter() {
    std::string v;
    // Starting the indicator at null lets a missing row and a null value both read as an empty
    // string.
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key='goods_BarcodePrinter'", soci::into(v, ind);
    return ind == soci::i_ok ? v : "";
  }
  // Pumps messages after the click, so that work the click left in the queue is done before the
  // caller looks at the page.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Scan type 0 reads the text as a merchant code and 1 as a barcode. Both fields are written each
  // time, so an empty argument clears what an earlier filter left; flags and checkboxes keep their
  // state.
  static void Filter(htmlayout::CCoolWindow* w, int scanType, const std::wstring& scan, const std::wstring& collect) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_scan_type"), json::value(scanType)));
    in::SetEditValue(Find(w, L"#edt_scan_no"), scan);
    in::SetEditValue(Find(w, L"#edt_trade_collectno"), collect);
    Press(w, L"#btn_scan");
  }
  // Takes direct child rows of the list without the header, so rows of a table nested in a cell
  // would not be counted.
  static std::vector<element> Rows(htmlayout::CCoolWindow* w) {
    return Find(w, L"#goods_list").select_all(L":root > tr:not(.header)");
  }
  // Gives the record ids in displayed order, which is the order the marking statements are
  // compared with.
  static std::vector<int> RecIds(htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (const element& row : Rows(w))
      ids.push_back(std::stoi(row.find_first(L"[field=RecID]").text()));
    return ids;
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const wchar_t* selector) { return Find(w, selector).text(); }
  // The ids of every marking statement since `from`, one list per statement.
  std::vector<std::vector<int>> Marks(std::size_t from) const {
    std::vector<std::vector<int>> out;
    // Works on a snapshot of the recorded requests; `from` is a RequestCount taken earlier, which
    // leaves out statements sent before the step under test.
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = from; i < all.size(); ++i) {
      if (all[i].sql.find("update g_trade_goodslist set CheckMsg") == std::string::npos) continue;
      std::vector<int> ids;
      const std::vector<std::string> values = Values(all[i]);
      EXPECT_NE(all[i].sql.find(":CheckMsg"), std::string::npos);
      // The first bound value must be the mark itself. The values after it are the record ids,
      // which is why the loop below starts at 1.
      EXPECT_EQ(values.at(0).substr(values.at(0).find('=') + 1), "已打印");
      for (std::size_t k = 1; k < values.size(); ++k) ids.push_back(std::stoi(values[k].substr(values[k].find('=') + 1)));
      out.push_back(ids);
    }
    return out;
  }
  // Adds an awaiting order with `lines` goods lines of one piece; the last has `lastCount`.
  void AddOrderWithLines(int tradeId, const std::string& collect, int lines, int lastCount = 1) {
    db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, PrintCollectNO) values(" + std::to_string(tradeId) +
             ", 'T" + std::to_string(tradeId) + "', '" + collect + "');"
             "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(lines) +
             ") insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) select " +
             std::to_string(tradeId) + ", 1, 1, case when i = " + std::to_string(lines) + " then " +
             std::to_string(lastCount) + " else 1 end from n;");
  }

  TempDir dir_;
  win::FakePrinterService printers_;
  win::PrinterService* previousPrinters_ = nullptr;
  RecordingLabelEngine labels_;
};

// The second printer is saved in between to prove that the saved name, not the position in the
// list, decides the choice.
TEST_F(TradeGoodsPrintTest, OpensWithTheFormatsPrintersAndSavedPrinter) {
  Open([&](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#printer_list"), kDeskPrinter) << "the first printer"; });
  SavePrinter(L"办公打印机");
  Open([&](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#printer_list"), L"办公打印机"); });
  SavePrinter(kDeskPrinter);
  Open([&](htmlayout::CCoolWindow* w) {
    const std::vector<element> formats = Find(w, L"#print_template").select_all(L"option");
    ASSERT_EQ(formats.size(), 2u);
    // The second option has value 2: templates are numbered from 1, and the first is selected on
    // opening.
    EXPECT_EQ(formats[1].get_attribute(L"value", L""), std::wstring(L"2"));
    EXPECT_EQ(GetCtrlInt(w, "#print_template", 0), 1);
    EXPECT_EQ(Find(w, L"#printer_list").select_all(L"option").size(), 2u);
    EXPECT_EQ(GetCtrlText(w, "#printer_list"), kDeskPrinter);
    // The list knows its columns before anything is bound.
    EXPECT_TRUE(Find(w, L"#goods_list > tr.header"));
  });
}

// A refused filter must stop before the counting statement, while an accepted one must carry the
// user's text as bound values. Order 5 shares SKU 1 and sorting bill A1 with order 1 but has
// another status, so it must not be listed in any case.
TEST_F(TradeGoodsPrintTest, FilterRefusesOrBindsEveryValue) {
  struct Case {
    const char* name;
    int scanType;
    std::wstring scan, collect;
    bool mustCollect;
    const wchar_t* error;                   // error tip and box; no statement then
    std::vector<std::string> values;        // bound values of the count, in order
    std::wstring tip;
    std::vector<std::wstring> tradeNos;     // listed, in order
  };
  // Blanks alone count as empty, and numbers are trimmed one by one: " A1 , B2 " binds A1 and B2.
  // A barcode is looked up first and bound as the spec id it belongs to. Requiring a sorting bill
  // binds an empty text to compare with, which drops T3.
  const std::vector<Case> cases = {
      {"both empty, sorting bill required", 0, L"", L"  ", true, L"条码和分拣单号不能同时为空!", {}, L"", {}},
      {"pack barcode", 1, L"690009", L"", false, L"不支持扫描组合装条码!", {}, L"", {}},
      {"unknown barcode", 1, L"000", L"", false, L"该输入码不存在:000", {}, L"", {}},
      {"barcode", 1, L" 690001 ", L"", false, nullptr, {"specid=1"}, L"条码:690001", {L"T3", L"T1", L"T2"}},
      {"numbers trimmed", 0, L"", L" A1 , B2 ", false, nullptr, {"collectno0=A1", "collectno1=B2"},
       L" 分拣单号:A1,B2", {L"T1", L"T2"}},
      {"merchant code as data", 0, L"x' OR '1'='1", L"", false, nullptr, {"specbarcode=x' OR '1'='1"},
       L"商家编码:x' OR '1'='1", {}},
      {"code with sorting bill required", 0, L"TS-RM", L"", true, nullptr, {"specbarcode=TS-RM", "nocollectno="},
       L"商家编码:TS-RM 有分拣单号", {L"T1", L"T2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Queued before the window opens, as the box appears while the modal call is still running.
    if (c.error) boxes_.ExpectMessageBox(win::IDOK).Text(c.error).Caption(L"雀洛管理系统");
    Open([&](htmlayout::CCoolWindow* w) {
      in::Check(Find(w, L"#chk_must_collectno"), c.mustCollect);
      // Taken once the window is up, so its opening statements cannot be mistaken for the filter's
      // count.
      const std::size_t mark = RequestCount();
      Filter(w, c.scanType, c.scan, c.collect);
      const DtiRequest count = LastSince(mark, "SELECT COUNT(1) FROM g_trade_goodslist");
      if (c.error) {
        // An empty statement means that no count was sent since the mark.
        EXPECT_TRUE(count.sql.empty());
        EXPECT_EQ(Text(w, L"#sp_tip"), c.error);
        EXPECT_EQ(Find(w, L"#sp_tip").get_attribute(L"class", L""), std::wstring(L"error"));
        // Leaves the step, not the test, so the check for unanswered boxes after Open still runs.
        return;
      }
      ASSERT_FALSE(count.sql.empty());
      // The quoted text must turn up among the values and not in the statement.
      EXPECT_EQ(count.sql.find("OR '1'"), std::string::npos) << count.sql;
      EXPECT_EQ(Values(count), c.values);
      EXPECT_EQ(Text(w, L"#sp_tip"), c.tip);
      std::vector<std::wstring> listed;
      for (const element& row : Rows(w)) listed.push_back(row.find_first(L"[field=TradeNO]").text());
      EXPECT_EQ(listed, c.tradeNos);
      EXPECT_EQ(Text(w, L"#total_count"), std::to_wstring(c.tradeNos.size()));
      EXPECT_EQ(GetCtrlText(w, "#edt_scan_no"), L"");
    });
    // An expected box that never appeared would still be pending here.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
}

// Flag ids go into the statement as an integer list, and the tip shows their names, with 0 as 无.
// Three sorting bills give two rows because order 4 under C3 has no goods lines.
TEST_F(TradeGoodsPrintTest, FlagsFilterAsIntegersAndErrorBoxCanBeTurnedOff) {
  Open([&](htmlayout::CCoolWindow* w) {
    const element flags = Find(w, L"#sel_trade_flag");
    ASSERT_TRUE(htmlayout::dd_checks_behavior::SetValue(flags, json::value(L"0,4")));
    htmlayout::dd_checks_behavior::RebuildCaption(flags);
    const std::size_t mark = RequestCount();
    Filter(w, 0, L"", L"A1,B2,C3");
    const DtiRequest count = LastSince(mark, "SELECT COUNT(1) FROM g_trade_goodslist");
    EXPECT_NE(count.sql.find("TradeFlagID in (0,4)"), std::string::npos) << count.sql;
    EXPECT_EQ(Text(w, L"#sp_tip"), L" 分拣单号:A1,B2,C3 标记:无,新品");
    EXPECT_EQ(Rows(w).size(), 2u);

    // With the alert off no box is queued for the empty filter; the refusal shows in the tip
    // alone.
    in::Check(Find(w, L"#chk_berror_alert"), false);
    Filter(w, 0, L"", L"");
    EXPECT_EQ(Text(w, L"#sp_tip"), L"条码和分拣单号不能同时为空!");
  });
}

// The limit is inclusive: 5001 lines are refused and 5000 are listed.
TEST_F(TradeGoodsPrintTest, MoreThanTheLimitLeavesTheListAsItWas) {
  AddOrderWithLines(10, "BIG", 5000);
  Open([&](htmlayout::CCoolWindow* w) {
    Filter(w, 0, L"", L"A1");
    ASSERT_EQ(Rows(w).size(), 1u);
    // Makes the order one line too long. The single row listed for A1 must survive the refusal.
    db_.Exec("insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) values(10, 1, 1, 1);");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"符合条件的记录数目过多，请调整筛选条件后重试！");
    Filter(w, 0, L"", L"BIG");
    EXPECT_EQ(Rows(w).size(), 1u);
    EXPECT_EQ(boxes_.Boxes().back().owner, nullptr);
    // Removes the line just added, which has the highest id because SQLite gives a new row the
    // largest id plus one.
    db_.Exec("delete from g_trade_goodslist where RecID = (select max(RecID) from g_trade_goodslist);");
    Filter(w, 0, L"", L"BIG");
    EXPECT_EQ(Rows(w).size(), 5000u);
    EXPECT_EQ(Text(w, L"#total_count"), L"5000");
  });
}

// Removing lines is an edit of the page. The request count taken before the confirmed deletion
// must still hold after the list has been cleared, so neither action may talk to the database.
TEST_F(TradeGoodsPrintTest, DeleteAndClearAskAndTouchOnlyThePage) {
  Open([&](htmlayout::CCoolWindow* w) {
    Filter(w, 0, L"TS-RM", L"");
    ASSERT_EQ(Rows(w).size(), 3u);
    // Ticks the second row through its attribute. Answering no must keep all three rows and leave
    // this tick in place for the second attempt.
    Rows(w)[1].set_attribute(L"check", L"1");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定删除选中信息？");
    Press(w, L"#btn_del_item");
    EXPECT_EQ(Rows(w).size(), 3u);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除选中信息？");
    const std::size_t mark = RequestCount();
    Press(w, L"#btn_del_item");
    EXPECT_EQ(Rows(w).size(), 2u);
    EXPECT_EQ(Text(w, L"#total_count"), L"2");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定清空列表信息？");
    Press(w, L"#btn_del_all");
    EXPECT_EQ(Rows(w).size(), 0u);
    EXPECT_EQ(Text(w, L"#total_count"), L"0");
    // Clearing must spare the header row, which the list needs for its columns.
    EXPECT_TRUE(Find(w, L"#goods_list > tr.header"));
    EXPECT_EQ(RequestCount(), mark);
  });
}

// Marks are written for 100 printed rows at a time, with a last statement for the rest. A line of
// quantity 0 is neither printed nor marked. When printing stops at row 150, rows 101 to 149 are
// still marked, so paper and database agree.
TEST_F(TradeGoodsPrintTest, PrintsOneSetPerLineAndMarksInBatches) {
  struct Case {
    const char* name;
    int lines, lastCount, failPrintAt;
    std::vector<std::pair<int, int>> marks;  // 1-based row ranges of each marking statement
    int printed;
    const wchar_t* error;
  };
  const std::vector<Case> cases = {
      {"250 rows", 250, 1, 0, {{1, 100}, {101, 200}, {201, 250}}, 250, nullptr},
      {"last row of quantity 0", 250, 0, 0, {{1, 100}, {101, 200}, {201, 249}}, 249, nullptr},
      // the failure names the order's line where printing stopped
      {"print fails at row 150", 250, 1, 150, {{1, 100}, {101, 149}}, 149, L"第150行调用标签打印软件出错"},
  };
  // Raised before use, so the cases work on orders 101, 102 and 103 with sorting bills P101 to
  // P103 and do not see each other's lines.
  int tradeId = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string collect = "P" + std::to_string(++tradeId);
    AddOrderWithLines(tradeId, collect, c.lines, c.lastCount);
    labels_.printed.clear();
    // The engine counts prints across all cases, so the failing set is given relative to the
    // prints already made. After 250 and 249 prints, row 150 is set 649. Zero means that no print
    // fails.
    labels_.failPrintAtSet = c.failPrintAt ? static_cast<int>(labels_.Count(L"print")) + c.failPrintAt : 0;
    // A different printer is saved first, so that the check at the end can tell whether the run
    // stored the one chosen on the page.
    SavePrinter(L"办公打印机");
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#printer_list"), json::value(kDeskPrinter)));
      Filter(w, 0, L"", qv::Utf8ToWide(collect));
      // Read before printing, as the expected ids have to come from the page the user saw.
      const std::vector<int> ids = RecIds(w);
      ASSERT_EQ(ids.size(), static_cast<std::size_t>(c.lines));
      const std::size_t mark = RequestCount();
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印条码？").Caption(L"雀洛管理系统");
      if (c.error)
        boxes_.ExpectMessageBox(win::IDOK).Text(c.error).Before([&, mark] {
          // The lines printed before the failure are marked before it is told.
          EXPECT_EQ(Marks(mark).size(), c.marks.size());
        });
      Press(w, L"#btn_print");
      std::vector<std::vector<int>> expected;
      // Turns 1-based inclusive ranges into iterator pairs: rows 101 to 200 are the ids from begin
      // + 100 up to, but not including, begin + 200.
      for (const auto& [first, last] : c.marks) expected.emplace_back(ids.begin() + first - 1, ids.begin() + last);
      EXPECT_EQ(Marks(mark), expected);
      EXPECT_EQ(static_cast<int>(labels_.printed.size()), c.printed);
      EXPECT_EQ(QueryText("select count(*) from g_trade_goodslist where TradeID = " + std::to_string(tradeId) +
                          " and CheckMsg = '已打印'"),
                std::to_string(c.printed));
      // The chosen printer is remembered after a complete run; a failed one leaves the saved name
      // alone.
      EXPECT_EQ(SavedPrinter(), c.error ? "办公打印机" : qv::WideToUtf8(kDeskPrinter));
    });
  }
  // A set: the header captions as names, the cells as values, the quantity as copies.
  ASSERT_FALSE(labels_.printed.empty());
  // The record is cleared at the start of each case, so this is the first label of the last one.
  const RecordingLabelEngine::PrintedSet& set = labels_.printed.front();
  EXPECT_EQ(set.format, 1);
  EXPECT_EQ(set.printer, kDeskPrinter);
  EXPECT_EQ(set.copies, 1);
  ASSERT_EQ(set.values.size(), 21u);
  EXPECT_EQ(set.values[1], std::make_pair(std::wstring(L"商家编码"), std::wstring(L"TS-RM")));
  EXPECT_EQ(set.values[14], std::make_pair(std::wstring(L"默认货位"), std::wstring(L"A-01")));
  // The label carries the row's status from before the run, since marks are written after
  // printing.
  EXPECT_EQ(set.values[20], std::make_pair(std::wstring(L"打印状态"), std::wstring(L"未打印")));
}

// Each case lacks one thing and meets its message in place of the question whether to print. A
// missing template makes the desk attach to the label engine once more before it gives up.
TEST_F(TradeGoodsPrintTest, PrintChecksComeFirst) {
  struct Case {
    const char* name;
    bool printer;
    std::vector<std::wstring> formats;
    bool filter;
    const wchar_t* message;
    int attachesDuringPrint;
  };
  const std::vector<Case> cases = {
      {"no printer", false, {L"货品标签"}, true, L"打印机未设置", 0},
      {"no template: attaches again", true, {}, true, L"请设置打印模板", 1},
      {"no line", true, {L"货品标签"}, false, L"请选择货品", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    labels_.titles = c.formats;
    SavePrinter(c.printer ? kDeskPrinter : L"");
    // Without a saved printer the first one offered is chosen: only a workstation
    // without printers has none.
    win::FakePrinterService none;
    // The empty service is declared outside the step so that it lives through the modal call, and
    // the usual one is put back before it goes out of scope.
    if (!c.printer) win::SetPrinterService(&none);
    Open([&](htmlayout::CCoolWindow* w) {
      if (c.filter) Filter(w, 0, L"TS-RM", L"");
      // Opening the window may attach as well, so the count is taken just before the press and
      // compared as a difference.
      const int attaches = labels_.attaches;
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_print");
      EXPECT_EQ(labels_.attaches - attaches, c.attachesDuringPrint);
    });
    win::SetPrinterService(&printers_);
  }
  EXPECT_TRUE(labels_.printed.empty());
}

// The first three failures are found before the user is asked to confirm. Refused copies show up
// with the first label, after the question, and therefore name row 1.
TEST_F(TradeGoodsPrintTest, EngineFailuresEndThePrintWithTheirMessage) {
  struct Case {
    const char* name;
    std::function<void(RecordingLabelEngine&)> fail;
    const wchar_t* message;
    bool asked;
  };
  const std::vector<Case> cases = {
      {"program closed", [](RecordingLabelEngine& e) { e.running = false; }, L"请打开标签打印软件", false},
      {"format gone", [](RecordingLabelEngine& e) { e.missingFormats = {1}; }, L"调用标签打印软件出错", false},
      {"printer refused", [](RecordingLabelEngine& e) { e.printers = {L"别的打印机"}; }, L"设置打印机出错", false},
      {"copies refused", [](RecordingLabelEngine& e) { e.failCopiesAtSet = e.Count(L"print") + 1; },
       L"第1行调用标签打印软件出错", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavePrinter(kDeskPrinter);
    Open([&](htmlayout::CCoolWindow* w) {
      Filter(w, 0, L"TS-RM", L"");
      // The fault is set after the window has opened and listed its lines; set earlier, it could
      // change what the window offers instead of how printing ends.
      c.fail(labels_);
      const std::size_t mark = RequestCount();
      // Boxes are answered in the order they are queued, so the question has to come before the
      // failure message.
      if (c.asked) boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印条码？");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_print");
      // Nothing was printed, so no line may be marked, not even in the case that passed the
      // question.
      EXPECT_TRUE(Marks(mark).empty());
    });
    // The engine is shared by all cases; undoing each fault lets the next case fail from its own
    // cause alone.
    labels_.running = true;
    labels_.missingFormats.clear();
    labels_.printers.clear();
    labels_.failCopiesAtSet = 0;
  }
  EXPECT_TRUE(labels_.printed.empty());
}

// Two separate failures: the count fails before anything is listed, and the marking fails after
// the labels are out.
TEST_F(TradeGoodsPrintTest, DatabaseFailuresAreTold) {
  SavePrinter(kDeskPrinter);
  FailWhen("SELECT COUNT(1) FROM g_trade_goodslist");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Open([&](htmlayout::CCoolWindow* w) {
    Filter(w, 0, L"TS-RM", L"");
    EXPECT_TRUE(Rows(w).empty());
    EXPECT_EQ(Text(w, L"#sp_tip"), L"网络错误，请重试");
  });
  // Takes over from the first failure, so the filter works again in the second window.
  FailWhen("update g_trade_goodslist set CheckMsg");
  Open([&](htmlayout::CCoolWindow* w) {
    Filter(w, 0, L"TS-RM", L"");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印条码？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Press(w, L"#btn_print");
    // Three lines are fewer than a batch of 100, so all of them are printed before the one marking
    // statement fails.
    EXPECT_EQ(labels_.printed.size(), 3u);
  });
}

}  // namespace
}  // namespace qvtest
