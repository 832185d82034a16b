// Cycle goods: the period rows' checks, the editor's change text, and the archive, the
// editor and the per-period dialog on the private MariaDB with the demo records
// 21101-21104, driven as a user would. Rows the cases write are removed again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "goods/common/cycle_periods.h"
#include "widgets/pickers/picker_common.h"
#include "goods/goods_cycle/goods_cycle_window.h"
#include "goods/goods_cycle_detail/goods_cycle_detail_window.h"
#include "spec_list_fixture.h"
#include "support/demo_rows.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using goods_cycle::CyclePeriodRows;
using goods_cycle::TypedPeriodRow;

// ---- period rows ----

struct PeriodCase {
  // Labels the case in SCOPED_TRACE, so a failure inside the shared loop names the row set that
  // caused it.
  const char* name;
  // Each row is a SKU id, the typed period and the typed count, both still raw text: {4, L"2",
  // L"1"} is SKU 4 in period 2 with one piece.
  std::vector<TypedPeriodRow> rows;
  // When true, a count with a fraction is refused; the two 1.5 cases below differ only in this
  // flag.
  bool wholeCounts;
  // The expected message; an empty string means the rows pass both checks.
  std::wstring refusal;
};

// Covers two checks that run one after the other: reading the typed rows one by one, then looking
// at the period numbers as a set. The period order in the list is free, so 3,1,2 passes, while 1,3
// lacks period 2 and 1,2,2 reports two goods for period 2.
TEST(CyclePeriodRows, ChecksInListOrderAndNumbersRuningFromOneWithoutGapsOrRepeats) {
  // The last case has a zero count in its first row and a missing period in its second. The count
  // message is expected, so reading has to stop at the first bad row instead of testing all
  // periods first and all counts afterwards.
  const std::vector<PeriodCase> cases = {
      {"1,2,3", {{1, L"1", L"1"}, {4, L"2", L"2"}, {7, L"3", L"1"}}, true, L""},
      {"3,1,2 in any order", {{1, L"3", L"1"}, {4, L"1", L"1"}, {7, L"2", L"1"}}, true, L""},
      {"gap", {{1, L"1", L"1"}, {4, L"3", L"1"}}, true, L"没有第2期货品"},
      {"repeat", {{1, L"1", L"1"}, {4, L"1", L"1"}}, true, L"期数不能相同,有2个第1期货品"},
      {"1,2,2", {{1, L"1", L"1"}, {4, L"2", L"1"}, {7, L"2", L"1"}}, true, L"期数不能相同,有2个第2期货品"},
      {"period 0", {{1, L"0", L"1"}, {4, L"1", L"1"}}, true, L"期数不能为0！"},
      {"no period", {{1, L"", L"1"}, {4, L"1", L"1"}}, true, L"请填写期数！"},
      {"no count", {{1, L"1", L""}, {4, L"2", L"1"}}, true, L"请填写每期个数！"},
      {"count 0", {{1, L"1", L"0"}, {4, L"2", L"1"}}, true, L"每期个数不能为0！"},
      {"1.5 while counts are whole", {{1, L"1", L"1.5"}, {4, L"2", L"1"}}, true, L"每期个数必须为整数"},
      {"1.5 while fractions are allowed", {{1, L"1", L"1.5"}, {4, L"2", L"1"}}, false, L""},
      {"the first failing row decides", {{1, L"1", L"0"}, {4, L"", L"1"}}, true, L"每期个数不能为0！"},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    CyclePeriodRows rows;
    std::wstring refusal = goods_cycle::ReadPeriodRows(c.rows, c.wholeCounts, &rows);
    // The set check runs only when reading refused nothing. This keeps a row error ahead of a gap
    // or repeat: with periods 0 and 1 the zero is told, not a numbering fault.
    if (refusal.empty()) refusal = goods_cycle::CheckPeriodNumbers(rows);
    EXPECT_EQ(qv::WideToUtf8(refusal), qv::WideToUtf8(c.refusal));
  }
}

// With whole counts switched off, the same text 1.9 is read in two ways: the period becomes 1 and
// the count stays decimal 1.9. No rounding takes place, otherwise the first row would land in
// period 2 and collide with the second.
TEST(CyclePeriodRows, APeriodNumberIsItsLeadingDigitsAndACountKeepsItsFraction) {
  CyclePeriodRows rows;
  ASSERT_EQ(goods_cycle::ReadPeriodRows({{5, L"1.9", L"1.9"}, {6, L"2", L"3"}}, false, &rows), L"");
  EXPECT_EQ(rows, (CyclePeriodRows{{5, 1, decimal("1.9")}, {6, 2, decimal(3)}}));
  // The digits exceed what a 32-bit int can hold, and the answer is -1 instead of a wrapped
  // number.
  EXPECT_EQ(goods_cycle::LeadingInt(L"99999999999"), -1);
}

// Entries are label, password flag, old text and new text. Equal texts add nothing, so an
// unchanged form gives an empty string. Each changed entry ends with a semicolon and two blanks,
// the last one too, which is why the expected texts here and in the stored log end that way.
TEST(CycleChangeText, NamesEachChangedInputInPageOrderAndAPasswordOnlyByItsLabel) {
  EXPECT_EQ(goods_cycle::CycleChangeText({{L"备注", false, L"a", L"a"}}), L"");
  EXPECT_EQ(goods_cycle::CycleChangeText({{L"每期货品数量", false, L"1", L"2"},
                                          {L"备注", false, L"x", L"x"},
                                          {L"周期", false, L"7", L"30"},
                                          {L"口令", true, L"old", L"new"}}),
            L"每期货品数量从\"1\"修改为\"2\";  周期从\"7\"修改为\"30\";  口令;  ");
}

// ---- on the server ----

class CycleGoods : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    window_ = "GoodsCycleWindow";
  }
  // The cleanup depends on its order. The triggers go first, because the one on the log table can
  // refuse deletes and would block the statements below. Rows that cases added are then removed by
  // id range, and the demo records are put back because cases edit and delete them.
  void TearDown() override {
    for (const char* t : {"qv_test_cyclelog_fails", "qv_test_cycleextend_fails"})
      ExecuteWithValues(s_, std::string("DROP TRIGGER IF EXISTS ") + t);
    // A temporary table lives as long as its connection, not as long as the window that filled it,
    // so staged rows would otherwise be visible to a later case on the same session.
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE IF EXISTS tmp_goodscycle_detail");
    ExecuteWithValues(s_, "DELETE FROM g_goods_cycle_extend WHERE CycleID>21104 AND CycleID<=21199");
    ExecuteWithValues(s_, "DELETE FROM g_goods_cycle_log WHERE CycleID>21104 AND CycleID<=21199");
    ExecuteWithValues(s_, "DELETE FROM g_goods_cyclelist WHERE CycleID>21104 AND CycleID<=21199");
    ExecuteWithValues(s_, "DELETE FROM g_sys_noplan WHERE _TableName='g_goods_cyclelist'");
    RestoreDemoFile(s_, "587-goods-cycle-goods.sql", 21101, 21104,
                    {{"g_goods_cyclelist", "CycleID"}, {"g_goods_cycle_extend", "CycleID"}, {"g_goods_cycle_log", "CycleID"}});
    // New records take their ids from this counter. Starting again at 21105 keeps them directly
    // above the demo records and inside the 21105 to 21199 range that the deletes above clear; ids
    // that drifted past 21199 would be left behind.
    ExecuteWithValues(s_, "ALTER TABLE g_goods_cyclelist AUTO_INCREMENT=21105");
    SpecListOnServer::TearDown();
  }
  static element Records(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  // The listed records of the demo range; other files have cycle goods too.
  static std::vector<int> DemoRecords(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // The upper bound is 21199 and not 21104, so a record that a case created would show up in the
    // list as well and break an exact comparison.
    for (int id : Ids(Records(w)))
      if (id >= 21101 && id <= 21199) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    SetCtrlInt(w, "#search_cause", kind);
    Type(w, L"#search_item", text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  // Counts a record's rows in its three tables, in the order record, periods, log. A deleted
  // record still yields three entries, all ending in 0, so one comparison shows whether a delete
  // or a rollback covered every table. An untouched 21102 gives record:1, periods:3, log:2.
  std::vector<std::string> Stored(int id) {
    const std::string i = std::to_string(id);
    return Column("SELECT CONCAT('record:', COUNT(*)) FROM g_goods_cyclelist WHERE CycleID=" + i +
                  " UNION ALL SELECT CONCAT('periods:', COUNT(*)) FROM g_goods_cycle_extend WHERE CycleID=" + i +
                  " UNION ALL SELECT CONCAT('log:', COUNT(*)) FROM g_goods_cycle_log WHERE CycleID=" + i);
  }
  // Demo ids end at 21104, so whatever lies above was written by the running case.
  int NewRecords() { return std::stoi(Column("SELECT COUNT(*) FROM g_goods_cyclelist WHERE CycleID>21104").at(0)); }
  // Counts the whole log table, not one record, so it also catches a log row written under an
  // unexpected id. Compare it with a value taken before the action.
  int LogRows() { return std::stoi(Column("SELECT COUNT(*) FROM g_goods_cycle_log").at(0)); }
  // Reads the rows the per-period dialog has staged for the editor. The table is temporary and
  // visible only to the connection that created it, so the query has to run on the session the
  // editor used, and it fails if the table has not been created there.
  int Staged() {
    return std::stoi(Column("SELECT COUNT(*) FROM tmp_goodscycle_detail").at(0));
  }
  // The editor, run modally; `act` works it once it is open.
  int Edit(int* id, std::function<void(htmlayout::CCoolWindow*)> act) {
    // A null id opens the editor for a new record, otherwise it points to the record to change. In
    // the cases below the result is 1 after a stored save and 2 when nothing was saved. The pump
    // afterwards handles messages still queued by the closed window before the case goes on.
    const int r = Run("GoodsCycleDetailWindow", id, std::move(act));
    win::PumpUntilIdle();
    return r;
  }
  // The priced SKU picker answers these SKUs with their 数量.
  void PickSkus(std::vector<std::pair<int, const wchar_t*>> picks) {
    // The picks are captured by value because the lambda runs later, when the picker is opened and
    // this method has returned. The number is passed as text and the price is the fixed 59.90 that
    // the period dialog case looks for in its rows.
    StandIns().Register("GoodsSpecInfoSelectWindow", 1, [picks](const StandInRun&, void* param) {
      auto* p = static_cast<SpecInfoPickParams*>(param);
      for (const auto& [spec, number] : picks) {
        json::value m = json::value::make_map();
        m.set_item("SpecID", json::value(spec));
        m.set_item("Number", json::value(number));
        m.set_item("Price", json::value(L"59.90"));
        p->SpecInfo->push_back(m);
      }
    });
  }
  // Checks only that the click arrived. A refused save leaves the editor open with ModalResult -1,
  // so each caller has to assert the outcome it expects.
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  // 添加每期货品 in the editor of a new record: three SKUs numbered by the dialog.
  static void AddThreePeriods(htmlayout::CCoolWindow* editor) {
    // The work inside the dialog has to be handed over before the button that opens it is clicked.
    // The caller also has to call PickSkus first with pieces adding up to three, such as {4,1} and
    // {7,2} or {4,3}, because one row is added per piece.
    InActiveDialog("GoodsCycleAddWindow", [](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::Click(Find(d, L"#btn_select_goods")));
      qvview::Pump();
      EXPECT_TRUE(in::Click(Find(d, L"#btn_insert_cyclenumber")));
      EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
      qvview::Pump();
    });
    EXPECT_TRUE(in::Click(Find(editor, L"#btn_add")));
    qvview::Pump();
  }
};

// -- archive --

TEST_F(CycleGoods, TheArchiveListsTheDemoRecordsAndAClickedRecordsGoodsAndLog) {
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(DemoRecords(w), (std::vector<int>{21101, 21102, 21103, 21104}));
    const element monthly = Row(Records(w), 21101);
    ASSERT_TRUE(monthly);
    EXPECT_NE(monthly.text().find(L"每月10日"), std::wstring::npos) << qv::WideToUtf8(monthly.text());
    EXPECT_NE(monthly.text().find(L"按指定日期发货"), std::wstring::npos);
    EXPECT_NE(Row(Records(w), 21102).text().find(L"每30天"), std::wstring::npos);
    EXPECT_NE(Row(Records(w), 21102).text().find(L"不同"), std::wstring::npos);
    in::Click(Row(Records(w), 21102));
    qvview::Pump();
    // The goods of 21102 appear in period order, not by SKU id, hence 55, 56, 25.
    EXPECT_EQ(Ids(Find(w, L"#goods_speclist")), (std::vector<int>{55, 56, 25}));
    EXPECT_EQ(Find(w, L"#goods_loglist").select_all(L":root > tr:not(.header)").size(), 2u);
    in::Click(Row(Records(w), 21101));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#goods_speclist")), (std::vector<int>{25}));
  });
}

// The apostrophe in Tom's would end a quoted literal if the statement were put together from the
// typed text, so finding 21103 shows that the text travels as a value. Each case opens its own
// window, which keeps one search from narrowing the next.
TEST_F(CycleGoods, EachSearchKindBindsTheTypedTextSoAQuoteFindsItsRecord) {
  const std::vector<std::tuple<int, std::wstring, std::vector<int>>> cases = {
      {1, L"Tom's", {21103}},
      {1, L"零食 季度", {21102}},
      {2, L"ZQ2110", {21101, 21102, 21103, 21104}},
      // Through the record's own SKU and through the third period of 21102.
      {3, L"6900001000025", {21101, 21102}},
      {3, L"no-such-code", {}},
      {4, L"引号", {21103}},
  };
  for (const auto& [kind, text, shown] : cases) {
    SCOPED_TRACE(qv::WideToUtf8(text));
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, kind, text);
      EXPECT_EQ(DemoRecords(w), shown);
    });
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
  Open([&](htmlayout::CCoolWindow* w) {
    // Blanks alone count as no text: the message appears and the list keeps its four records
    // instead of being searched with an empty pattern.
    Search(w, 1, L"  ");
    EXPECT_EQ(DemoRecords(w).size(), 4u);
  });
}

// A record is found through its own SKU or through the SKU of one of its periods, which is why
// 21102 turns up under two classes. Choosing class 1, a node with children, leaves the list as it
// was, so all four records are expected there.
TEST_F(CycleGoods, TheTreesFilterByOwnAndPeriodGoodsAndANodeWithChildrenKeepsTheList) {
  const std::vector<std::tuple<const wchar_t*, int, std::vector<int>>> cases = {
      {L"#wigt_class", 2, {21101, 21102}},  // 家居: 21101's SKU, 21102's third period
      {L"#wigt_class", 4, {21102, 21103}},  // 食品
      {L"#wigt_class", 1, {21101, 21102, 21103, 21104}},  // 服装 has sub-classes
      {L"#wigt_class", -5, {21104}},
      {L"#wigt_class", -2, {21101}},
      {L"#wigt_class", 3, {}},
      {L"#wigt_brand", 2, {21101, 21102}},
      {L"#wigt_brand", -1, {}},
  };
  for (const auto& [tree, option, shown] : cases) {
    SCOPED_TRACE(option);
    Open([&](htmlayout::CCoolWindow* w) {
      // The class and brand trees sit on separate panels, so the panel of the wanted tree is
      // brought up before an option is chosen.
      ShowPanelOf(w, Find(w, tree));
      in::ChooseOption(Find(w, tree), json::value(option));
      qvview::Pump();
      EXPECT_EQ(DemoRecords(w), shown);
    });
  }
  // This month's records: 21101 (today) and 21102 (the first), not October's 21103.
  Open([&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#wigt_class"), json::value(-4));
    qvview::Pump();
    const std::vector<int> shown = DemoRecords(w);
    EXPECT_NE(std::find(shown.begin(), shown.end(), 21101), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 21102), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), 21103), shown.end());
  });
}

// The boxes are answered in the order they are expected: No first, then Yes. Two records are
// ticked, but only 21102 goes; the counts after the first answer show that No left all three
// tables alone, and the last check shows that 21103 was not deleted along with it.
TEST_F(CycleGoods, DeleteRemovesTheFirstCheckedRecordWithItsPeriodsAndLogInOneGo) {
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要删除此周期货品?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除此周期货品?");
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Records(w), {21102, 21103});
    Menu(w, Row(Records(w), 21102), L"#mnu_del_goods");
    EXPECT_EQ(Stored(21102), (std::vector<std::string>{"record:1", "periods:3", "log:2"}));
    Menu(w, Row(Records(w), 21102), L"#mnu_del_goods");
    EXPECT_EQ(DemoRecords(w), (std::vector<int>{21101, 21103, 21104}));
  });
  EXPECT_EQ(Stored(21102), (std::vector<std::string>{"record:0", "periods:0", "log:0"}));
  EXPECT_EQ(Stored(21103), (std::vector<std::string>{"record:1", "periods:0", "log:1"}));
}

// The trigger refuses the delete of the log rows only. Since the record and its three periods are
// expected to be there afterwards, the three deletes have to share one transaction; separate
// commits could leave a record stripped of its periods.
TEST_F(CycleGoods, AFailedDeleteKeepsTheRecordWholeAndIsTold) {
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_cyclelog_fails BEFORE DELETE ON g_goods_cycle_log FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除此周期货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Records(w), {21102});
    Menu(w, Row(Records(w), 21102), L"#mnu_del_goods");
    EXPECT_EQ(DemoRecords(w).size(), 4u);
  });
  EXPECT_EQ(Stored(21102), (std::vector<std::string>{"record:1", "periods:3", "log:2"}));
}

TEST_F(CycleGoods, ExportingAnEmptyPageIsRefusedAndTheEditorOpensForTheFirstCheckedRecord) {
  std::vector<int> edited;
  // Stands in for the editor and notes what it was opened with: the record's id, or 0 for the null
  // parameter of a new record. The expected 21103, 0 therefore means an edit of the first ticked
  // record followed by a new one.
  StandIns().Register("GoodsCycleDetailWindow", 2, [&](const StandInRun&, void* param) {
    edited.push_back(param ? *static_cast<int*>(param) : 0);
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有可导出的记录");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的周期货品");
  Open([&](htmlayout::CCoolWindow* w) {
    // A search without hits empties the page, which sets up both refusals: there is nothing to
    // export and no checked record to change. The search is cancelled afterwards to bring back
    // rows that can be ticked.
    Search(w, 3, L"no-such-code");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export_goods")));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_chg_goods")));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
    qvview::Pump();
    Tick(Records(w), {21103, 21104});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_chg_goods")));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_goods")));
    qvview::Pump();
  });
  EXPECT_EQ(edited, (std::vector<int>{21103, 0}));
}

TEST_F(CycleGoods, SwitchingTheBottomTabsForTheSameRecordReadsNothingAgain) {
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Records(w), {21102});
    // The counts are taken after the first tick has loaded the record, so they form the baseline
    // for the tab switches.
    const std::size_t logs = SentCount("FROM g_goods_cycle_log"), details = SentCount("FROM g_goods_cycle_extend gce");
    // Without this check a changed statement text would give 0 before and 0 after, and the
    // comparison of the log reads below would pass without testing anything.
    ASSERT_GT(logs, 0u);
    for (const wchar_t* tab : {L"[panel=tab_log]", L"[panel=tab_detail]", L"[panel=tab_log]"}) {
      EXPECT_TRUE(in::Click(Find(w, tab)));
      qvview::Pump();
    }
    EXPECT_EQ(SentCount("FROM g_goods_cycle_log"), logs);
    EXPECT_EQ(SentCount("FROM g_goods_cycle_extend gce"), details);
    EXPECT_EQ(Find(w, L"#goods_loglist").select_all(L":root > tr:not(.header)").size(), 2u);
  });
}

// Opened in binary mode so that the bytes arrive as written, including carriage returns, which the
// caller strips itself.
std::string CycleFileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(CycleGoods, TheExportsWriteThePagesRecordsAndThePackColumnOfTheTabAsYesOrNo) {
  const std::filesystem::path records = std::filesystem::path(::testing::TempDir()) / "qv_cycle_records.csv";
  const std::filesystem::path goods = std::filesystem::path(::testing::TempDir()) / "qv_cycle_goods.csv";
  // Files left by an earlier run are removed first, otherwise an export that wrote nothing could
  // pass on old content.
  std::filesystem::remove(records);
  std::filesystem::remove(goods);
  Open([&](htmlayout::CCoolWindow* w) {
    // Narrows the page to the demo numbers. This is what makes the later check for ZQ8301
    // meaningful: a record outside the search must not reach the file.
    Search(w, 2, L"ZQ2110");
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { EXPECT_TRUE(in::Click(Find(d, L"#btn_ok"))); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(records.string()));
    // No is answered to the offer to open the file, so the run does not start another program.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export_goods")));
    qvview::Pump();
    in::Click(Row(Records(w), 21104));
    qvview::Pump();
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { EXPECT_TRUE(in::Click(Find(d, L"#btn_ok"))); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(goods.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export_detail")));
    qvview::Pump();
  });
  const std::string list = CycleFileText(records);
  for (const char* part : {"周期货品编号", "Tom's 龙井周期装", "每15天", "每月10日", "按指定日期发货", "不同"})
    EXPECT_NE(list.find(part), std::string::npos) << part << "\n" << list;
  EXPECT_EQ(list.find("ZQ8301"), std::string::npos) << "only the page's records";
  const std::string tab = CycleFileText(goods);
  const std::size_t at = tab.find("6900001000069");
  ASSERT_NE(at, std::string::npos) << tab;
  // Takes the text from the barcode to the end of its line. If the file has no final line break,
  // find gives npos and substr simply stops at the end of the text.
  const std::string line = tab.substr(at, tab.find('\n', at) - at);
  std::string last = line.substr(line.rfind(',') + 1);
  // The last field may be quoted and may carry the carriage return of a CRLF line end, so a field
  // stored as 是 in quotes compares equal to the bare word.
  std::erase_if(last, [](char c) { return c == '"' || c == '\r'; });
  EXPECT_EQ(last, "是") << line;
}

// -- editor --

struct EditorCheck {
  // Names the case in the trace; the loop below opens a new editor for each entry.
  const char* name;
  // Enters the whole form, with one thing wrong, before the shared save.
  std::function<void(htmlayout::CCoolWindow*)> fill;
  std::wstring message;
};

TEST_F(CycleGoods, EachSaveCheckOfANewRecordIsToldAndWritesNothing) {
  const auto base = [](const std::wstring& name, const std::wstring& code, const std::wstring& count,
                       const std::wstring& days) {
    // Captures by copy because the returned function runs after base has returned, when references
    // to its parameters would dangle.
    return [=](htmlayout::CCoolWindow* w) {
      Type(w, L"#sd_cyclename", name);
      Type(w, L"#sd_specbarcode", code);
      Type(w, L"#sd_goodscount", count);
      Type(w, L"#sd_frequency", days);
    };
  };
  // In the cases built with base, the other fields hold acceptable values, so the message can be
  // tied to the one input under test. The case for a number in use fills a valid form first and
  // then types the number of demo record 21101.
  const std::vector<EditorCheck> cases = {
      {"no name", base(L"", L"6900001000001", L"1", L"7"), L"请输入周期货品名称!"},
      {"no merchant code", base(L"测试周期", L"", L"1", L"7"), L"请输入货品商家编码!"},
      {"count 0", base(L"测试周期", L"6900001000001", L"0", L"7"), L"请正确输入货品个数!"},
      {"count without digits", base(L"测试周期", L"6900001000001", L".", L"7"), L"请正确输入货品个数!"},
      {"unknown code", base(L"测试周期", L"NO-SUCH", L"1", L"7"), L"货品档案中不存在此货品!"},
      {"no days", base(L"测试周期", L"6900001000001", L"1", L""), L"请填写周期天数!"},
      {"number in use",
       [&](htmlayout::CCoolWindow* w) {
         base(L"测试周期", L"6900001000001", L"1", L"7")(w);
         Type(w, L"#sd_cycleno", L"ZQ21101");
       },
       L"周期货品编号已存在!"},
      {"name in use", base(L"毛巾月月换", L"6900001000001", L"1", L"7"), L"周期货品名称已存在!"},
      {"different goods without periods",
       [&](htmlayout::CCoolWindow* w) {
         Type(w, L"#sd_cyclename", L"测试周期");
         in::ChooseOption(Find(w, L"#sd_goodstype"), json::value(2));
         Type(w, L"#sd_frequency", L"7");
       },
       L"请添加每期货品!"},
  };
  const int logRows = LogRows();
  for (const EditorCheck& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
      c.fill(w);
      Save(w);
      // A ModalResult of -1 means that no result has been set yet. Closing through the frame is
      // what then yields the 2 checked below.
      EXPECT_EQ(w->ModalResult, -1) << "the editor stays open";
      CloseThroughFrame(w);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(NewRecords(), 0);
    EXPECT_EQ(LogRows(), logRows);
  }
}

TEST_F(CycleGoods, ANewRecordTakesTheNextNumberAtSaveAndItsLogRow) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    // The number is only offered as the field's novalue hint, and the case types none, so the
    // stored ZQ number has to be made during the save. rfind with position 0 tests whether the
    // text starts with ZQ.
    EXPECT_EQ(qv::WideToUtf8(w->root().find_first(L"[field=CycleNO]").get_attribute(L"novalue", L"")).rfind("ZQ", 0), 0u);
    Type(w, L"#sd_cyclename", L"测试周期");
    Type(w, L"#sd_specbarcode", L"6900001000001");
    // The fraction is typed on purpose: the stored count expected below is 2.
    Type(w, L"#sd_goodscount", L"2.5");
    in::ChooseOption(Find(w, L"#sd_frequencytype"), json::value(0));
    qvview::Pump();
    in::ChooseOption(Find(w, L"#sd_frequencytype"), json::value(1));
    qvview::Pump();
    in::ChooseOption(Find(w, L"#sd_frequencytype"), json::value(0));
    qvview::Pump();
    // However often the kind is switched, every day is offered once.
    EXPECT_EQ(Find(w, L"#sd_senddate").select_all(L"option").size(), 31u);
    in::ChooseOption(Find(w, L"#sd_senddate"), json::value(20));
    Save(w);
  });
  EXPECT_EQ(result, 1);
  const std::vector<std::string> stored =
      Column("SELECT CONCAT(LEFT(CycleNO, 2), ':', SpecID, ':', GoodsCount, ':', FrequencyType, ':', SendDate, ':', "
             "GoodsType, ':', DATE(CreateTime)=CURDATE()) FROM g_goods_cyclelist WHERE CycleName='测试周期'");
  // Reads as prefix ZQ, SKU 1, count 2, frequency type 0, send day 20, goods type 1, and a
  // creation date of today.
  EXPECT_EQ(stored, (std::vector<std::string>{"ZQ:1:2:0:20:1:1"}));
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_cycle_log l JOIN g_goods_cyclelist c ON c.CycleID=l.CycleID WHERE "
                   "c.CycleName='测试周期'"),
            (std::vector<std::string>{"新建周期货品"}));
}

TEST_F(CycleGoods, TheSkuAndPackPicksFillTheMerchantCodeOfThePickedSku) {
  // SKU 4 and pack 31 lead to different merchant codes, ending in 004 and 069. The second pick
  // therefore also shows that it replaces the code left by the first.
  PickSkus({{4, L"1"}});
  StandIns().Register("GoodsFitSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<GoodsFitPickParams*>(param);
    EXPECT_FALSE(p->bMulti);
    p->result->push_back(31);
  });
  Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#sd_specbarcode", L""), L"6900001000004");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goodsfit")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#sd_specbarcode", L""), L"6900001000069");
  });
}

TEST_F(CycleGoods, ANumberThatCannotBeMadeStopsTheSaveWithNothingWritten) {
  // Without this row no number can be made. The message is expected twice, once for the hint at
  // opening and once at the save, because the form leaves the number field empty.
  ExecuteWithValues(s_, "DELETE FROM g_sys_noplan WHERE _TableName='g_goods_cyclelist'");
  const int logRows = LogRows();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");  // the hint at opening
  boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
  const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#sd_cyclename", L"测试周期");
    Type(w, L"#sd_specbarcode", L"6900001000001");
    Type(w, L"#sd_goodscount", L"1");
    Type(w, L"#sd_frequency", L"7");
    Save(w);
    EXPECT_EQ(w->ModalResult, -1);
    CloseThroughFrame(w);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(NewRecords(), 0);
  EXPECT_EQ(LogRows(), logRows);
}

TEST_F(CycleGoods, AnEditWithoutChangesEndsWithTwoAndAChangedOneLogsEachChange) {
  int id = 21103;
  EXPECT_EQ(Edit(&id, [&](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(GetCtrlText(w, "#sd_cyclename", L""), L"Tom's 龙井周期装");
              EXPECT_EQ(GetCtrlText(w, "#sd_frequency", L""), L"15");
              Save(w);
            }),
            2);
  // Still the single creation row: a save without changes ends with 2 and adds no log entry.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_cycle_log WHERE CycleID=21103").at(0), "1");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Edit(&id, [&](htmlayout::CCoolWindow* w) {
              Type(w, L"#sd_goodscount", L"2");
              Type(w, L"#sd_frequency", L"30");
              Save(w);
            }),
            1);
  EXPECT_EQ(Column("SELECT CONCAT(GoodsCount, ':', Frequency, ':', CycleName) FROM g_goods_cyclelist WHERE CycleID=21103"),
            (std::vector<std::string>{"2:30:Tom's 龙井周期装"}));
  // Both changes share one log row, in page order. The unchanged name does not appear in it,
  // although its apostrophe had to survive the trip through the form.
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_cycle_log WHERE CycleID=21103 AND Summary<>'新建周期货品'"),
            (std::vector<std::string>{"修改周期货品:每期货品数量从\"1\"修改为\"2\";  周期从\"15\"修改为\"30\";  "}));
}

TEST_F(CycleGoods, AnEditWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  int id = 21103;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
  int r = 0;
  {
    LostCommitSession lost(&s_);
    r = Edit(&id, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#sd_goodscount", L"2");
      // Armed after the form is filled and directly before the save, so that the lost reply hits
      // the commit of the save and not a statement sent while the editor was loading.
      lost.Arm();
      Save(w);
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Column("SELECT GoodsCount FROM g_goods_cyclelist WHERE CycleID=21103"), std::vector<std::string>{"2"});
  // One creation row plus one row for this edit. A save blindly repeated after the reconnect would
  // have left three.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_cycle_log WHERE CycleID=21103").at(0), "2");
}

// Two editors of one record: the second one opened saves first, on its own session; the
// first is refused, writes nothing and ends so that it is opened again.
TEST_F(CycleGoods, AnEditSavedElsewhereMeanwhileIsNotOverwritten) {
  int id = 21103, again = 21103;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"周期货品已经被系统或者其它人员修改，请重新打开后再修改！");
  int first = 0, second = 0;
  first = Edit(&id, [&](htmlayout::CCoolWindow* w) {
    {
      // It is not armed here, so no reply is lost; it only gives the second editor a session of
      // its own. The block ends before the first editor saves, so that save runs without it.
      LostCommitSession other(&s_);
      second = RunOver("GoodsCycleDetailWindow", &again, [&](htmlayout::CCoolWindow* w2) {
        Type(w2, L"#sd_goodscount", L"2");
        Save(w2);
      });
    }
    // The first editor loaded the count 1 before the other one stored 2. Writing 3 now would
    // silently discard that change, so the save is refused, the editor ends with 2 and the stored
    // count stays 2.
    Type(w, L"#sd_goodscount", L"3");
    Save(w);
  });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(Column("SELECT GoodsCount FROM g_goods_cyclelist WHERE CycleID=21103"), std::vector<std::string>{"2"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_cycle_log WHERE CycleID=21103").at(0), "2");
}

TEST_F(CycleGoods, SwitchingARecordToTheSameGoodsDropsItsPeriodsAndTheOtherWayNeedsPeriods) {
  int different = 21102, same = 21101;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请添加每期货品！");
  EXPECT_EQ(Edit(&same, [&](htmlayout::CCoolWindow* w) {
              in::ChooseOption(Find(w, L"#sd_goodstype"), json::value(2));
              qvview::Pump();
              Save(w);
              EXPECT_EQ(w->ModalResult, -1);
              CloseThroughFrame(w);
            }),
            2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Edit(&different, [&](htmlayout::CCoolWindow* w) {
              in::ChooseOption(Find(w, L"#sd_goodstype"), json::value(1));
              qvview::Pump();
              Type(w, L"#sd_specbarcode", L"6900001000055");
              Type(w, L"#sd_goodscount", L"1");
              Save(w);
            }),
            1);
  // The switch to the same goods removes all three periods and adds one log row to the two that
  // were there.
  EXPECT_EQ(Stored(21102), (std::vector<std::string>{"record:1", "periods:0", "log:3"}));
  EXPECT_EQ(Column("SELECT CONCAT(GoodsType, ':', SpecID) FROM g_goods_cyclelist WHERE CycleID=21102"),
            (std::vector<std::string>{"1:55"}));
}

// -- per-period dialog with the editor --

TEST_F(CycleGoods, ANewRecordOfDifferentGoodsStoresItsThreePeriodsUnderItsNewId) {
  // Two pieces of SKU 7 become two rows, not one row with count 2. Numbered in sequence this gives
  // SKU 4 in period 1 and SKU 7 in periods 2 and 3, each with count 1.
  PickSkus({{4, L"1"}, {7, L"2"}});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#sd_cyclename", L"测试三期");
    Type(w, L"#sd_cycleno", L"QV-T3");
    in::ChooseOption(Find(w, L"#sd_goodstype"), json::value(2));
    qvview::Pump();
    Type(w, L"#sd_frequency", L"10");
    AddThreePeriods(w);
    EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo", L""), L"已添加3期货品");
    EXPECT_EQ(Find(w, L"#btn_add").text(), L"查看每期货品") << "the caption shown, not only the value";
    EXPECT_EQ(Staged(), 3);
    Save(w);
  });
  EXPECT_EQ(result, 1);
  // The id is assigned by the database, so it is looked up by the typed number. The period rows
  // are then expected under that id, as it does not exist yet while they are being staged.
  const std::vector<std::string> id = Column("SELECT CycleID FROM g_goods_cyclelist WHERE CycleNO='QV-T3'");
  ASSERT_EQ(id.size(), 1u);
  EXPECT_EQ(Column("SELECT CONCAT(CycleID, ':', SpecID, ':', CycleNumber, ':', GoodsCount) FROM g_goods_cycle_extend "
                   "WHERE CycleID=" + id[0] + " ORDER BY CycleNumber"),
            (std::vector<std::string>{id[0] + ":4:1:1", id[0] + ":7:2:1", id[0] + ":7:3:1"}));
  // A stored save empties the staging table, so its rows cannot slip into the next record saved on
  // this session.
  EXPECT_EQ(Staged(), 0);
}

TEST_F(CycleGoods, AFailureInsideTheSaveWritesNothingAndKeepsTheStagedRowsForASecondSave) {
  PickSkus({{4, L"3"}});
  // Refuses only the log insert, so the failure strikes inside the save while the record and its
  // periods are part of the same work. Neither may remain afterwards.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_cyclelog_fails BEFORE INSERT ON g_goods_cycle_log FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败！");
  // The callback checks that the new record can be read by the time success is announced, not
  // merely once the editor has closed.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!").Before([this] {
    EXPECT_EQ(NewRecords(), 1);
  });
  const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#sd_cyclename", L"测试三期");
    Type(w, L"#sd_cycleno", L"QV-T3");
    in::ChooseOption(Find(w, L"#sd_goodstype"), json::value(2));
    qvview::Pump();
    Type(w, L"#sd_frequency", L"10");
    AddThreePeriods(w);
    Save(w);
    EXPECT_EQ(w->ModalResult, -1);
    EXPECT_EQ(NewRecords(), 0);
    EXPECT_EQ(std::stoi(Column("SELECT COUNT(*) FROM g_goods_cycle_extend WHERE CycleID>21104").at(0)), 0);
    // The staged rows must outlive the rollback, since the second save has no other source for the
    // three periods and the user does not open the dialog again.
    EXPECT_EQ(Staged(), 3);
    ExecuteWithValues(s_, "DROP TRIGGER qv_test_cyclelog_fails");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::stoi(Column("SELECT COUNT(*) FROM g_goods_cycle_extend e JOIN g_goods_cyclelist c ON "
                             "c.CycleID=e.CycleID WHERE c.CycleNO='QV-T3'").at(0)),
            3);
}

TEST_F(CycleGoods, ConfirmedPeriodsOfAStoredRecordReplaceItsRowsWithoutTouchingTheRecord) {
  PickSkus({{1, L"1"}, {4, L"1"}});
  const std::vector<std::string> before = Column("SELECT CONCAT(CycleNO, CycleName, Frequency) FROM g_goods_cyclelist "
                                                 "WHERE CycleID=21102");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  int id = 21102;
  EXPECT_EQ(Edit(&id, [&](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo", L""), L"已添加3期货品");
              EXPECT_EQ(Find(w, L"#btn_add").text(), L"查看每期货品");
              InActiveDialog("GoodsCycleAddWindow", [](htmlayout::CCoolWindow* d) {
                // The stored periods in period order.
                EXPECT_EQ(Ids(Find(d, L"#goods_detail")), (std::vector<int>{55, 56, 25}));
                EXPECT_EQ(GetCtrlText(d, "#edit_cycleno", L""), L"ZQ21102");
                // The stored rows are cleared before new goods are picked, so the two picks make
                // up the whole set: periods 1 and 2, and a caption of two goods in place of three.
                EXPECT_TRUE(in::Click(Find(d, L"#btn_reset")));
                EXPECT_TRUE(in::Click(Find(d, L"#btn_select_goods")));
                qvview::Pump();
                EXPECT_TRUE(in::Click(Find(d, L"#btn_insert_cyclenumber")));
                EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
                qvview::Pump();
              });
              EXPECT_TRUE(in::Click(Find(w, L"#btn_add")));
              qvview::Pump();
              EXPECT_EQ(GetCtrlText(w, "#txt_goodsinfo", L""), L"已添加2期货品");
              Save(w);
            }),
            1);
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CycleNumber) FROM g_goods_cycle_extend WHERE CycleID=21102 ORDER BY "
                   "CycleNumber"),
            (std::vector<std::string>{"1:1", "4:2"}));
  // Replacing the periods must leave the number, name and frequency of the record as they were;
  // only the period rows and one log row change.
  EXPECT_EQ(Column("SELECT CONCAT(CycleNO, CycleName, Frequency) FROM g_goods_cyclelist WHERE CycleID=21102"), before);
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_cycle_log WHERE CycleID=21102 ORDER BY LogTime DESC LIMIT 1"),
            (std::vector<std::string>{"修改每期货品;"}));
}

// -- per-period dialog alone --

TEST_F(CycleGoods, ThePeriodDialogAddsOneRowPerPieceAppliesACountAndRefusesBadPeriods) {
  // Three pieces of one SKU give three rows with an empty period, count 1 and the picked price.
  PickSkus({{4, L"3"}});
  // No editor runs in this case, so the staging table is created here.
  ExecuteWithValues(s_, "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_goodscycle_detail (CycleID int(11) DEFAULT '0', "
                        "SpecID int(11) DEFAULT '0', CycleNumber int(11) DEFAULT '0', GoodsCount int(11) DEFAULT '0')");
  goods_cycle::CyclePeriodHandoff handoff;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请添加每期货品");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有第2期货品");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"每期个数不能为0！");
  const int result = Run("GoodsCycleAddWindow", &handoff, [&](htmlayout::CCoolWindow* d) {
    EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
    // Applying before any count had the focus changes nothing.
    EXPECT_TRUE(in::Click(Find(d, L"#btn_apply_to_all")));
    EXPECT_TRUE(in::Click(Find(d, L"#btn_select_goods")));
    qvview::Pump();
    const element list = Find(d, L"#goods_detail");
    const std::vector<element> rows = goods_pick::DataRows(list);
    ASSERT_EQ(rows.size(), 3u);
    for (const element& r : rows) {
      EXPECT_EQ(ElementValueText(r.find_first(L"[field='Number']"), L""), L"");
      EXPECT_EQ(ElementValueText(r.find_first(L"[field='GoodsCount']"), L""), L"1");
      EXPECT_EQ(ElementValueText(r.find_first(L"[field='SellPrice']"), L""), L"59.90");
    }
    // Periods 1, 3, 3: the gap is told first.
    rows[0].find_first(L"[field='Number']").set_value(json::value(L"1"));
    rows[1].find_first(L"[field='Number']").set_value(json::value(L"3"));
    rows[2].find_first(L"[field='Number']").set_value(json::value(L"3"));
    EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
    // Numbering overwrites the typed 1, 3, 3 with 1, 2, 3. With the periods in order, the next
    // refusal can only come from the counts.
    EXPECT_TRUE(in::Click(Find(d, L"#btn_insert_cyclenumber")));
    const element count = rows[1].find_first(L"[field='GoodsCount']");
    // The click gives the count field the focus, which marks it as the source for applying to all;
    // the value set next is then copied to all three rows. Before any such click the button had
    // nothing to copy.
    EXPECT_TRUE(in::Click(count));
    count.set_value(json::value(L"0"));
    EXPECT_TRUE(in::Click(Find(d, L"#btn_apply_to_all")));
    for (const element& r : rows) EXPECT_EQ(ElementValueText(r.find_first(L"[field='GoodsCount']"), L""), L"0");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
    qvview::Pump();
    CloseThroughFrame(d);
  });
  EXPECT_EQ(result, 2);
  // Refused saves hand back nothing.
  EXPECT_EQ(handoff.bclick, 0);
  EXPECT_TRUE(handoff.rows.empty());
}

}  // namespace
}  // namespace qvtest
