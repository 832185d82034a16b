// Stock lock strategies on the private MariaDB with the demo strategies 38500-38504 and
// the stand-in SP_STOCK_LOCK_CHECKLOCK, logged in as admin: the editor's picked,
// imported and saved lines read back from the database, and the list's searches,
// delete, disable and modify.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "app/registry/window_registry.h"
#include "services/goods_utils/picker_params.h"
#include "services/list_import/import_excel.h"
#include "settings/stock_lockdetail/stock_lockdetail_window.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The editor and the list of stock lock strategies are operated through their real windows, while
// the dialogs they open are replaced: picks_ feeds the SKU picker, the import choices supply file
// and column mapping, and boxes_ answers the message boxes. A test therefore queues its picks and
// boxes before the click that needs them, then checks the window and finally the database. SetUp
// notes the strategy tables and their log through keep_, and TearDown gives them back before the
// session is closed, so tests may change the demo strategies freely.
class StockLockOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ServeWorkerSessions();
    // A fatal failure in a called function ends just that function, so it has to be asked for here
    // before the set-up goes on.
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    // The condition 1=1 keeps the whole table, as the tests add, change and delete strategies.
    keep_->Keep("g_stock_lock", "1=1");
    keep_->Keep("g_stock_lockdetail", "1=1");
    keep_->Keep("g_sys_systemlog", "Modual='库存锁定策略'");
    standIns_.Register("GoodsSpecInfoSelectWindow", 1, [this](const StandInRun&, void* param) {
      // Checked before front(), which is undefined on an empty queue; a picker opened once too
      // often becomes a readable failure.
      ASSERT_FALSE(picks_.empty()) << "an SKU picker nobody expected";
      // The warehouse is recorded at each opening, which lets a test prove that the picker follows
      // a later change in the editor.
      pickerWarehouses_.push_back(static_cast<SpecInfoPickParams*>(param)->WarehouseID);
      *static_cast<SpecInfoPickParams*>(param)->SpecInfo = picks_.front();
      picks_.pop_front();
    });
    // These two functions stand in for the file dialog and the mapping dialog, so the import runs
    // without a user.
    ListImport::ImportChoices c;
    c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/stock_lock.csv");
      *sheet = 0;
      return true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      // False stops the import if a needed column has no matching heading in the file.
      return missing.empty();
    };
    ListImport::SetImportChoices(c);
  }
  void TearDown() override {
    // The choices apply beyond this fixture and are therefore cleared. The kept rows must be
    // restored before the base class ends the session they use.
    ListImport::SetImportChoices({});
    keep_.reset();
    PickerOnServer::TearDown();
  }

  // The number is text, as the picker delivers it, and may be empty; the editor turns an empty one
  // into 0.
  static json::value Pick(int spec, const wchar_t* number) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(spec));
    m.set_item("Number", json::value(number));
    return m;
  }
  // Finds the editor's row by its SKU attribute and gives an empty element if there is none, which
  // Quantity tests for.
  static element Line(htmlayout::CCoolWindow* w, int spec) {
    return Find(w, L"#stock_lock_detail").find_first(L"tr[data-SpecID=\"" + std::to_wstring(spec) + L"\"]");
  }
  static std::wstring Quantity(htmlayout::CCoolWindow* w, int spec) {
    const element l = Line(w, spec);
    return l ? GetElemText(l, "[field=Stock]") : L"(no line)";
  }
  static int Lines(htmlayout::CCoolWindow* w) {
    return static_cast<int>(Find(w, L"#stock_lock_detail").select_all(L"tr:not(.header)").size());
  }
  // The pump lets messages posted by the click run, so that the caller sees the finished state.
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Warehouse(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"[field='WarehouseID']"), json::value(id)));
    qvview::Pump();
  }
  // Sets four separate controls and lets the editor combine date and time; the tests use this to
  // produce equal, valid and future periods.
  static void Period(htmlayout::CCoolWindow* w, const wchar_t* beginDate, const wchar_t* beginTime,
                     const wchar_t* endDate, const wchar_t* endTime) {
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#begin_date"), beginDate));
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#begin_time"), beginTime));
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#end_date"), endDate));
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#end_time"), endTime));
    qvview::Pump();
  }
  // A day relative to the server's today, "YYYY-MM-DD".
  std::wstring Day(int offset) {
    // The server's date is used because the server decides whether a strategy is in force; a
    // client clock on another day would shift the result.
    return qv::Utf8ToWide(
        Column("SELECT DATE_FORMAT(CURDATE() + INTERVAL :d DAY, '%Y-%m-%d')", {offset}).at(0));
  }
  std::string Value(const std::string& column, int id) {
    // The cast makes every column arrive as text. The column name is joined into the statement
    // since names cannot be bound, and at(0) throws if the strategy is missing.
    return Column("SELECT CAST(" + column + " AS CHAR) FROM g_stock_lock WHERE LockID=:id", {id}).at(0);
  }
  // Reads the stored lines as "3:10.0000,6:4.5000", or an empty string without lines. The overload
  // that takes a window counts the rows on the screen instead.
  std::string Lines(int id) {
    std::string out;
    for (const std::string& v :
         Column("SELECT CONCAT(SpecID, ':', CAST(Stock AS CHAR)) FROM g_stock_lockdetail WHERE LockID=:id ORDER BY "
                "SpecID",
                {id}))
      out += (out.empty() ? "" : ",") + v;
    return out;
  }
  std::vector<std::string> Logs() {
    return Column("SELECT Events FROM g_sys_systemlog WHERE Modual='库存锁定策略' ORDER BY RecID");
  }
  // The rows of the open error list, cells joined by "***"; the list is closed.
  static std::vector<std::wstring> ErrorRows() {
    std::vector<std::wstring> rows;
    qvview::Pump();
    // The reports are opened under numbered keys.
    for (int n = 1; n < 2000; ++n) {
      // The number of the open report is unknown, so all keys in the range are tried and the gaps
      // skipped.
      htmlayout::CCoolWindow* w = FindOpenWindow(("ErrorListWindow#" + std::to_string(n)).c_str(), false);
      if (!w) continue;
      for (const auto& tr : Find(w, L"#list").select_all(L"tr")) {
        std::wstring line;
        for (unsigned c = 0; c < tr.children_count(); ++c) line += (c ? L"***" : L"") + tr.child(c).text();
        rows.push_back(line);
      }
      // Closing the report keeps its rows out of the next call.
      win::DestroyWindow(w->hwnd());
      qvview::Pump();
    }
    return rows;
  }
  void OpenList(const std::function<void(htmlayout::CCoolWindow*)>& act) {
    Run("StockLockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The large page puts all strategies on one page; otherwise a row looked up by its id could
      // lie on another page.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
      qvview::Pump();
      act(w);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#setting_list"); }

  // One entry serves one opening of the picker and holds all the SKUs chosen there.
  std::deque<std::vector<json::value>> picks_;
  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
  std::vector<int> pickerWarehouses_;  // the warehouse each SKU picker opened on
};

TEST_F(StockLockOnServer, TheSampleImportReportsItsRefusalsAndMergesTheRestOneLineASku) {
  Run("StockLockDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Without a warehouse the import ends at this message, before any file is read into the
    // editor.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择仓库");
    Click(w, L"#btn_import");
    Warehouse(w, 1);
    // A line already there gets the file's sum in place of its quantity.
    picks_.push_back({Pick(1, L"9")});
    Click(w, L"#btn_addspec");
    EXPECT_EQ(Quantity(w, 1), L"9.0000");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Click(w, L"#btn_import");
    const std::vector<std::wstring> rows = ErrorRows();
    // Both rows have an empty code, so their text begins with the separator.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), L"***商家编码不能为空"), 2) << rows.size();
    EXPECT_TRUE(std::count(rows.begin(), rows.end(), L"QV-NO-SUCH-LOCK***未找到对应货品"));
    EXPECT_TRUE(std::count(rows.begin(), rows.end(), L"QV'LOCK\\1***未找到对应货品"));
    // The two rows without code are the only ones not staged; the code with a quote
    // and a backslash is staged as typed.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM tmp_stock_lock_spec").at(0), "248");
    // The value is bound, so quote and backslash reach the server unchanged; the C++ literal
    // stands for QV'LOCK\1.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM tmp_stock_lock_spec WHERE SpecBarcode=:c", {std::string("QV'LOCK\\1")})
                  .at(0),
              "1");
    // SKU 1 shows the file's sum of 6 and not 9 + 6 = 15.
    EXPECT_EQ(Quantity(w, 1), L"6.0000");
    EXPECT_EQ(Lines(w), 65 + 2);
    // A quantity of 0 is accepted as a line in the editor and stops the save further down.
    EXPECT_EQ(Quantity(w, 68), L"0.0000");
    Type(w, L"[field='LockName']", L"导入的策略");
    // Name and period are valid here, so the zero quantity is the one thing left to refuse.
    Period(w, Day(1).c_str(), L"00:00:00", Day(3).c_str(), L"00:00:00");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"货品的锁定量不能为0！");
    Click(w, L".btn_save");
  });
  // The refusal comes before anything is written: not even the header exists.
  EXPECT_TRUE(Column("SELECT LockID FROM g_stock_lock WHERE LockName='导入的策略'").empty());
}

TEST_F(StockLockOnServer, PickingAnSkuAgainTakesThePickedCountAndChecksTheLastSuchLine) {
  Run("StockLockDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Warehouse(w, 1);
    picks_.push_back({Pick(1, L"3"), Pick(2, L"2")});
    Click(w, L"#btn_addspec");
    EXPECT_EQ(Lines(w), 2);
    EXPECT_EQ(Quantity(w, 2), L"2.0000");
    // Demo lines of 38500 (in force) show in the locked sum of SKU 1 in 杭州主仓.
    EXPECT_EQ(GetElemText(Line(w, 1), "[field=ALLStock]"), L"5");
    // The second pick names known SKUs in reverse order and adds a new one. SKU 1 goes from 3 to
    // 7, not to 10, and SKU 3 starts at 0 because its number is empty.
    picks_.push_back({Pick(2, L"5"), Pick(1, L"7"), Pick(3, L"")});
    Click(w, L"#btn_addspec");
    EXPECT_EQ(Lines(w), 3);
    EXPECT_EQ(Quantity(w, 1), L"7.0000");
    EXPECT_EQ(Quantity(w, 2), L"5.0000");
    EXPECT_EQ(Quantity(w, 3), L"0.0000");
    // SKU 1 is checked as the last pick that already had a line. SKU 3 came after it but was new,
    // so it does not count.
    const auto checked = Find(w, L"#stock_lock_detail").select_all(L"tr:checked");
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].get_attribute_int(L"data-SpecID", 0), 1);
    // The picker shows the stock of the strategy's warehouse, also after it changed.
    Warehouse(w, 2);
    picks_.push_back({Pick(1, L"1")});
    Click(w, L"#btn_addspec");
  });
  // Three openings, the last one after the change to warehouse 2.
  EXPECT_EQ(pickerWarehouses_, (std::vector<int>{1, 1, 2}));
}

TEST_F(StockLockOnServer, SavingChecksThePeriodAndTheNameAndRunsTheProcedureAfterTheCommit) {
  int result = Run("StockLockDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Warehouse(w, 2);
    picks_.push_back({Pick(4, L"2")});
    Click(w, L"#btn_addspec");
    Type(w, L"[field='LockName']", L"双十一大促锁库");
    // Begin and end are the same moment, which shows that the comparison is strict.
    Period(w, Day(0).c_str(), L"00:00:00", Day(0).c_str(), L"00:00:00");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"有效期开始时间须早于结束时间！");
    Click(w, L".btn_save");
    // From midnight to 23:59:59 of the same day is accepted, so the save gets as far as the name
    // check, which reports the number of the strategy holding the name.
    Period(w, Day(0).c_str(), L"00:00:00", Day(0).c_str(), L"23:59:59");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"名称已被使用，策略编号:SL385000001");
    Click(w, L".btn_save");
    Type(w, L"[field='LockName']", L"今日锁库");
    // A sign, letters or a second point are no quantity to lock: refused by the field's name.
    for (const wchar_t* typed : {L"-2", L"2件", L"1.2.3"}) {
      const element edit = Line(w, 4).find_first(L"[field=Stock]");
      // The field is emptied first, as typing would otherwise add to the quantity already there.
      edit.set_value(json::value(std::wstring()));
      in::TypeText(edit, typed);
      // the field's filter keeps these out of typing; a line imported or quoted can hold them
      if (edit.get_value().to_string() != typed) edit.set_value(json::value(std::wstring(typed)));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"“锁定量”只能输入数字和小数点");
      Click(w, L".btn_save");
    }
    // After all the refusals no strategy of this name may exist, not even a header without lines.
    EXPECT_TRUE(Column("SELECT LockID FROM g_stock_lock WHERE LockName='今日锁库'").empty());
    const element edit = Line(w, 4).find_first(L"[field=Stock]");
    edit.set_value(json::value(std::wstring()));
    in::TypeText(edit, L"2");
    Click(w, L".btn_save");
  });
  // The window returns 1 after a successful save.
  EXPECT_EQ(result, 1);
  const std::vector<std::string> id = Column("SELECT LockID FROM g_stock_lock WHERE LockName='今日锁库'");
  // The id is needed below, so the test stops here if the strategy is missing or was stored twice.
  ASSERT_EQ(id.size(), 1u);
  const int lockId = std::stoi(id[0]);
  EXPECT_EQ(Value("StartTime", lockId), qv::WideToUtf8(Day(0)) + " 00:00:00");
  EXPECT_EQ(Value("EndTime", lockId), qv::WideToUtf8(Day(0)) + " 23:59:59");
  EXPECT_EQ(Value("WarehouseID", lockId), "2");
  EXPECT_EQ(Lines(lockId), "4:2.0000");
  // In force now: the stand-in ran after the commit.
  EXPECT_EQ(Value("bLock", lockId), "1");
  const std::string number = Value("LockNO", lockId);
  // rfind with start 0 looks at the beginning alone and so tests for the prefix SL.
  EXPECT_EQ(number.rfind("SL", 0), 0u);
  EXPECT_EQ(Logs().back(), "新建库存锁定策略，编号:" + number + " 名称:今日锁库");
}

TEST_F(StockLockOnServer, AModifyKeepsItsNameDeletesExactlyTheRemovedLinesAndALockedOneIsRefused) {
  // The strategy has one demo line, SKU 3 with 10; three more make the four lines expected in the
  // editor.
  ExecuteWithValues(s_, "INSERT INTO g_stock_lockdetail(LockID,SpecID,Stock) VALUES (38502,4,1),(38502,5,2),(38502,6,3)");
  int lockId = 38502;
  const int result = Run("StockLockDetailWindow", &lockId, [&](htmlayout::CCoolWindow* w) {
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "[field='LockName']"), L"年货节预留");
    EXPECT_EQ(Lines(w), 4);
    // The held control key adds to the selection, so both lines are selected and one question
    // covers them.
    for (int spec : {4, 5}) EXPECT_TRUE(in::Click(Line(w, spec), htmlayout::CONTROL_KEY_PRESSED));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除所选择的货品?");
    Click(w, L"#btn_delspec");
    EXPECT_EQ(Lines(w), 2);
    // Changing SKU 6 in the same save shows that removed, changed and untouched lines are told
    // apart: 4 and 5 go, 6 becomes 4.5, 3 keeps 10.
    SetElemText(Line(w, 6), "[field=Stock]", L"4.5");
    Click(w, L".btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Lines(38502), "3:10.0000,6:4.5000");
  // Saving under its own name works, so the check for used names has to leave out the strategy
  // being edited.
  EXPECT_EQ(Value("LockName", 38502), "年货节预留");

  // 38504 is disabled but the server still counts it as locked (the save above
  // re-evaluated it, so it is put back): the editor refuses.
  ExecuteWithValues(s_, "UPDATE g_stock_lock SET bLock=1 WHERE LockID=38504");
  lockId = 38504;
  Run("StockLockDetailWindow", &lockId, [&](htmlayout::CCoolWindow* w) {
    // The editor opens this strategy and refuses at the save, not at the opening.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已锁定的策略无法修改，请先停用策略！");
    Click(w, L".btn_save");
  });
  EXPECT_EQ(Lines(38504), "2:1.0000,6:2.0000");
}

// Another user changes the strategy or one of its lines while the editor is open: the
// save is refused and what the other stored stays.
TEST_F(StockLockOnServer, AStrategyChangedSinceItWasOpenedIsNotSavedOver) {
  // One case changes the header and the other a line, since a check on one of the tables alone
  // would miss the other case.
  const struct {
    const char* what;
    const char* meanwhile;
    const char* lines;   // of 38502 afterwards
    const char* remark;  // of 38502 afterwards
  } cases[] = {
      {"its remark", "UPDATE g_stock_lock SET Remark='别人改的' WHERE LockID=38502", "3:10.0000,4:1.0000",
       "别人改的"},
      {"a line", "UPDATE g_stock_lockdetail SET Stock=8 WHERE LockID=38502 AND SpecID=4",
       "3:10.0000,4:8.0000", "未开始"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same state: SKU 3 with 10, SKU 4 with 1 and the old remark.
    // Without this the second case would inherit the first one's remark.
    ExecuteWithValues(s_, "DELETE FROM g_stock_lockdetail WHERE LockID=38502 AND SpecID<>3");
    ExecuteWithValues(s_, "UPDATE g_stock_lockdetail SET Stock=10 WHERE LockID=38502 AND SpecID=3");
    ExecuteWithValues(s_, "UPDATE g_stock_lock SET Remark='未开始' WHERE LockID=38502");
    ExecuteWithValues(s_, "INSERT INTO g_stock_lockdetail(LockID,SpecID,Stock) VALUES (38502,4,1)");
    int lockId = 38502;
    const int result = Run("StockLockDetailWindow", &lockId, [&](htmlayout::CCoolWindow* w) {
      qvview::Pump();
      // The user's own change is what must not arrive: the expected lines still show 10 for SKU 3,
      // never 6.
      SetElemText(Line(w, 3), "[field=Stock]", L"6");
      // Runs after the editor has loaded and before the save, the gap in which another user could
      // write.
      ExecuteWithValues(s_, c.meanwhile);
      boxes_.ExpectMessageBox(win::IDOK).Text(
          L"库存锁定策略已经被系统或者其它人员修改，请重新打开后再修改！");
      Click(w, L".btn_save");
      // The value -1 means that no result has been set and the window is still running, so the
      // input is not lost.
      EXPECT_EQ(w->ModalResult, -1) << "the editor stays open";
    });
    EXPECT_NE(result, 1);
    EXPECT_EQ(Lines(38502), c.lines);
    EXPECT_EQ(Value("Remark", 38502), c.remark);
  }
}

TEST_F(StockLockOnServer, SearchesMatchTypedTextAndByCodeListEachStrategyOnce) {
  // Four backslashes in the C++ text are two in the SQL and one in the stored name: O'Neil\锁 双 十一.
  ExecuteWithValues(s_,
                    "INSERT INTO g_stock_lock(LockID,LockNO,LockName,WarehouseID,StartTime,EndTime,bBlockUp,bLock) "
                    "VALUES (38590,'SL_Q','O''Neil\\\\锁 双 十一',1,NOW(),NOW()+INTERVAL 1 DAY,0,0)");
  struct Case {
    int position;
    const wchar_t* text;
    std::vector<int> ids;
  };
  // Position 1 searches the name, 0 the number and 2 the barcode. The text 双 十一 finds names with
  // and without the space. The barcode lies in two strategies and lists each once. The last case
  // has a quote and no match, and must give an empty list.
  const Case cases[] = {
      {1, L"O'Neil\\锁", {38590}},
      {1, L"双 十一", {38590, 38500}},
      {0, L"SL385000001", {38500}},
      {0, L"SL_Q", {38590}},
      {2, L"6900001000002", {38504, 38500}},
      {3, L"QV'0001", {}},
  };
  OpenList([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_position"), json::value(c.position)));
      Type(w, L"#edt_search", c.text);
      Click(w, L"#btn_search");
      // The ids are compared in order, so this also holds the list to its sequence, the higher id
      // first.
      EXPECT_EQ(Ids(List(w)), c.ids) << qv::WideToUtf8(c.text);
    }
    Click(w, L"#btn_search_cancel");
    // The five demo strategies and the one inserted above.
    EXPECT_EQ(Ids(List(w)).size(), 6u);
  });
}

TEST_F(StockLockOnServer, DeleteTakesTheFirstCheckedAndDisableLogsOnlyTheEnabledOnes) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    // Two are ticked but the delete takes 38503 alone; 38502 is checked below to be still there.
    Tick(List(w), {38503, 38502});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定要删除此策略？");
    Click(w, L"#btn_del");
    EXPECT_TRUE(Column("SELECT LockID FROM g_stock_lock WHERE LockID=38503").empty());
    EXPECT_EQ(Lines(38503), "");
    EXPECT_EQ(Value("LockName", 38502), "年货节预留");
    EXPECT_FALSE(Row(List(w), 38503));

    // 38502 is still ticked from before, so the menu acts on both. 38504 was disabled already,
    // which is why one log line follows and not two.
    Tick(List(w), {38504});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定停用选中策略？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"停用成功");
    Menu(w, Row(List(w), 38504), L"#mnu_bblockup");
    EXPECT_EQ(Value("bBlockUp", 38502), "1");
    EXPECT_EQ(Value("bBlockUp", 38504), "1");
    // The procedure re-evaluated the disabled one.
    EXPECT_EQ(Value("bLock", 38504), "0");
  });
  const std::vector<std::string> logs = Logs();
  // One line for the delete and one for the disable; the size is asserted before the lines are
  // indexed.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0], "删除库存锁定策略，编号:SL385000004 名称:国庆锁库");
  EXPECT_EQ(logs[1], "停用库存锁定策略，编号:SL385000003 名称:年货节预留");
}

TEST_F(StockLockOnServer, ModifyOpensADisabledStrategyTheServerStillCountsAsLockedAndRefusesOneInForce) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    // With nothing ticked the button just asks for a choice.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要修改的策略");
    Click(w, L"#btn_mdy");
    Tick(List(w), {38500});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已锁定的策略无法修改，请先停用策略！");
    Click(w, L"#btn_mdy");
    Tick(List(w), {38500});
    Tick(List(w), {38504});
    bool opened = false;
    // The callback is registered before the click, because the click opens the editor as a modal
    // window and returns after it has closed.
    InActiveDialog("StockLockDetailWindow", [&](htmlayout::CCoolWindow* editor) {
      opened = GetCtrlText(editor, "[field='LockName']") == L"停用的会员日";
    });
    Click(w, L"#btn_mdy");
    // Without this flag the test would pass even if no editor had opened.
    EXPECT_TRUE(opened);
  });
}

TEST_F(StockLockOnServer, ANewStrategyOfTwoPickedSkusIsLockedUntilDisabledFromTheList) {
  OpenList([&](htmlayout::CCoolWindow* w) {
    InActiveDialog("StockLockDetailWindow", [&](htmlayout::CCoolWindow* editor) {
      Warehouse(editor, 1);
      picks_.push_back({Pick(7, L"2"), Pick(8, L"1.5")});
      Click(editor, L"#btn_addspec");
      Type(editor, L"[field='LockName']", L"两件锁库");
      // Yesterday to tomorrow puts the strategy in force at once, so it is expected to be locked
      // right after the save.
      Period(editor, Day(-1).c_str(), L"00:00:00", Day(1).c_str(), L"00:00:00");
      Click(editor, L".btn_save");
    });
    Click(w, L"#btn_new");
    const std::vector<std::string> id = Column("SELECT LockID FROM g_stock_lock WHERE LockName='两件锁库'");
    ASSERT_EQ(id.size(), 1u);
    const int lockId = std::stoi(id[0]);
    EXPECT_EQ(Lines(lockId), "7:2.0000,8:1.5000");
    // The new row is there without a search, so the list has to reload itself when the editor
    // closes.
    ASSERT_TRUE(Row(List(w), lockId));
    EXPECT_EQ(GetElemText(Row(List(w), lockId), "[field=bLock]"), L"已锁定");
    // The lines tab shows the checked strategy's lines.
    EXPECT_TRUE(in::Click(Row(List(w), lockId).child(1)));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#stock_lock_detail").select_all(L"tr:not(.header)").size(), 2u);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定停用选中策略？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"停用成功");
    Menu(w, Row(List(w), lockId), L"#mnu_bblockup");
    // Disabling releases the lock as well, and the row shows both changes without a new search.
    EXPECT_EQ(GetElemText(Row(List(w), lockId), "[field=bLock]"), L"未锁定");
    EXPECT_EQ(GetElemText(Row(List(w), lockId), "[field=bBlockUp]"), L"是");
  });
}

TEST_F(StockLockOnServer, QuotedCountingSheetsSumPerSkuAndReplaceAnExistingQuantity) {
  standIns_.Register("StockCheckSpecSelcetWindow", 1, [](const StandInRun&, void* param) {
    *static_cast<std::vector<int>*>(param) = {24101, 24102};
  });
  Run("StockLockDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Warehouse(w, 1);
    picks_.push_back({Pick(1, L"9")});
    Click(w, L"#btn_addspec");
    Click(w, L"#btn_import_checkorder");
    // SKU 1 already had a line, so the two sheets add just SKUs 2 and 4.
    EXPECT_EQ(Lines(w), 3);
    // The sum from the sheets takes the place of the 9 entered before; adding would give 14.5.
    EXPECT_EQ(Quantity(w, 1), L"5.5000");
    EXPECT_EQ(Quantity(w, 2), L"1.0000");
    EXPECT_EQ(Quantity(w, 4), L"2.0000");
  });
}

}  // namespace
}  // namespace qvtest
