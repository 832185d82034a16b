// 货品计数 on the demo data: scanning with and without positions, the save of a new
// sheet (bound staging rows, decimals, bad counts, a missing number), edits with their
// change log, a save whose commit reply is lost, an edit saved elsewhere meanwhile, and
// the import of both sample sheets.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/common/error_list.h"
#include "db/sql/thread_session.h"
#include "db/sql/worker_sessions.h"
#include "services/goods_utils/picker_params.h"
#include "services/list_import/import_excel.h"
#include "stock/common/change_log.h"
#include "counting_sheet_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const wchar_t* kTee = L"6900001000001";     // SKU 1 纯棉T恤 小码
constexpr const wchar_t* kHoodie = L"6900001000004";  // SKU 4 连帽卫衣 小码
constexpr const wchar_t* kPack = L"6900001000069";    // the pack goods 31

class CountingSheetEditor : public CountingSheetsOnServer {
 protected:
  static std::wstring Shown(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    return GetCtrlText(w, qv::WideToUtf8(selector).c_str(), L"");
  }
  // A missing line counts as not pink, so a row that vanished on a refused save fails the case.
  static bool Pink(const element& line) {
    return line && std::wstring(line.get_style_attribute(L"background")) == L"pink";
  }
  // Prepares an import; the case itself presses the button. The report gets the header first and
  // then one entry per refused row, so its size is the number of refusals plus one. Only its
  // address is kept, so the vector must outlive the editor's run.
  void ImportFrom(const std::string& sample, std::vector<std::wstring>* report) {
    StandIns().Register("ErrorListWindow", 1, [report](const StandInRun&, void* param) {
      const auto* list = static_cast<const CErrorList*>(param);
      report->push_back(list->Header);
      for (const std::wstring& r : list->Rows) report->push_back(r);
    });
    ListImport::ImportChoices choices;
    // A name that begins with a slash is used as it stands, any other is looked for among the demo
    // imports. The name must not be empty, since its first character is read.
    choices.selectFile = [sample](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(sample.front() == '/' ? sample : std::string(QV_SOURCE_DIR) + "/server/demo-imports/" + sample);
      *sheet = 0;
      return true;
    };
    choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                            const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      // False when a needed column has no heading in the sheet.
      return missing.empty();
    };
    // The choices stay in force after this call. A second ImportFrom replaces them, and TearDown
    // puts empty ones in their place.
    ListImport::SetImportChoices(choices);
  }
  // The import looks its codes up on a worker, which opens its own session from the
  // login's text; the window keeps the case's session.
  // Later cases of the same process must not find this case's peer as the login's.
  void LetWorkersConnect() {
    // Only the first call keeps the text. A second call in the same case would otherwise save this
    // case's own peer as the one to restore.
    if (!replacedText_) replacedText_ = ServerConnectString();
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    // Comes after the connect, so that this thread's statements run on s_ whatever session the
    // login opened.
    SetThreadDbSession(&s_);
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    // The login's session is closed and its text restored before the base tears down, since that
    // session was made from peer_, which the base provides.
    MainServerSession().close();
    if (replacedText_) RestoreServerConnectStringForTest(*replacedText_);
    CountingSheetsOnServer::TearDown();
  }

 private:
  // Empty as long as LetWorkersConnect has not run; TearDown then restores nothing.
  std::optional<std::string> replacedText_;
};

TEST_F(CountingSheetEditor, ScansCountPiecesPerPosition) {
  // A position whose name is also a barcode of the demo.
  Exec("INSERT INTO g_cfg_positionslist (PositionsID, ShelfID, PositionsName, Priority) VALUES (24190, 1, '" +
       qv::WideToUtf8(kHoodie) + "', 9)");
  // Each text reads SpecID|count|PositionsID|position name|remark. So 1|3|1|A-01-01| is three
  // pieces of SKU 1 at position 1 without a remark.
  std::vector<std::wstring> threeAtOne, twoPositions, afterTyped, afterDual, plain;
  std::wstring dualShown;
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    // The warehouse comes first, because scans that record positions are refused without one.
    ChooseIn(w, L"#sel_warehouse", 1);
    Toggle(w, L"#chk_havepositions");
    ScanCode(w, L"A-01-01");
    for (int i = 0; i < 3; ++i) ScanCode(w, kTee);
    threeAtOne = LineTexts(w);
    // The scanned position holds for all scans after it, so the same SKU gets a second line here
    // and the first one keeps its 3.
    ScanCode(w, L"A-01-02");
    ScanCode(w, kTee);
    twoPositions = LineTexts(w);
    // After the typed 2.50 the next scan at this position has to give 3, not 3.50.
    TypeInto(Lines(w)[0], L"[field=GoodsCount]", L"2.50");
    ScanCode(w, L"A-01-01");
    ScanCode(w, kTee);
    afterTyped = LineTexts(w);
    ScanCode(w, kHoodie);  // names a position here: the position changes, nothing is added
    afterDual = LineTexts(w);
    dualShown = Shown(w, L"#edit_positions");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"货品计数暂不支持组合装");
    ScanCode(w, kPack);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品或货位!");
    ScanCode(w, L"NO-SUCH-CODE");
    // A code that was not found stays in the box, so the user can see and correct it.
    EXPECT_EQ(Shown(w, L"#edit_barcode"), L"NO-SUCH-CODE");
    // Without positions a position name is only a barcode.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    // Switching positions off empties the list, which is why it asks first. The lines read at the
    // end come only from the two scans after it.
    Toggle(w, L"#chk_havepositions");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
    // The refusal now speaks of goods only, not of positions, although A-01-01 is still a position
    // of this warehouse.
    ScanCode(w, L"A-01-01");
    ScanCode(w, kHoodie);
    ScanCode(w, kHoodie);
    plain = LineTexts(w);
    CloseThroughFrame(w);
  });
  EXPECT_EQ(threeAtOne, (std::vector<std::wstring>{L"1|3|1|A-01-01|"}));
  EXPECT_EQ(twoPositions, (std::vector<std::wstring>{L"1|3|1|A-01-01|", L"1|1|2|A-01-02|"}));
  EXPECT_EQ(afterTyped, (std::vector<std::wstring>{L"1|3|1|A-01-01|", L"1|1|2|A-01-02|"}));
  EXPECT_EQ(afterDual, afterTyped);
  EXPECT_EQ(dualShown, kHoodie);
  // Two scans of the hoodie make one line of 2, and nothing is left of the lines counted by
  // position.
  EXPECT_EQ(plain, (std::vector<std::wstring>{L"4|2|-1|暂存|"}));
}

TEST_F(CountingSheetEditor, PositionStateFollowsTheSwitchesAndTheWarehouse) {
  // Collects four states in the order they occur: the position after choosing a warehouse, the
  // position after unticking, the lines kept on a No, and the lines with the position after a Yes.
  std::vector<std::wstring> seen;
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    Toggle(w, L"#chk_havepositions");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"记录货位时必须选择仓库");
    ScanCode(w, kTee);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择仓库!");
    Toggle(w, L"#chk_positions");
    // The refused tick has to be taken back, or the box would claim a position that the sheet does
    // not have.
    EXPECT_FALSE(GetCtrlBool(w, "#chk_positions", true));
    ChooseIn(w, L"#sel_warehouse", 1);
    seen.push_back(Shown(w, L"#edit_positions"));
    Toggle(w, L"#chk_positions");  // checked: 暂存
    Toggle(w, L"#chk_positions");  // unchecked: none
    seen.push_back(Shown(w, L"#edit_positions"));
    // With the tick gone and no position scanned, a scan has nowhere to go and must not fall back
    // to a line without a position.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先扫描货位或勾选暂存选项");
    ScanCode(w, kTee);
    Toggle(w, L"#chk_positions");
    ScanCode(w, kTee);
    // A new warehouse empties a position sheet only when the user agrees.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    ChooseIn(w, L"#sel_warehouse", 2);
    seen.push_back(std::to_wstring(Lines(w).size()));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    ChooseIn(w, L"#sel_warehouse", 1);
    // The line count and the position share one text: 0暂存 means that the list is empty and the
    // position is back at its starting value.
    seen.push_back(std::to_wstring(Lines(w).size()) + Shown(w, L"#edit_positions"));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"暂存", L"", L"1", L"0暂存"}));
}

TEST_F(CountingSheetEditor, SaveWritesTheSheetItsLinesAndLogInOneGo) {
  std::vector<std::wstring> afterSave;
  bool badPink = false, emptyPink = false;
  std::string writtenAfterRefusals;
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    // A sheet without lines is refused before anything else is filled in.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择计数的货品");
    Press(w, L"#btn_save");
    ChooseIn(w, L"#sel_warehouse", 1);
    ChooseIn(w, L"#sel_checkspec_type", 24101);
    ScanCode(w, kTee);
    ScanCode(w, kHoodie);
    Type(w, L"#edt_remark", L"  盘点 a'b\\c  ");
    // Refused counts: the row turns pink and nothing is written.
    Put(Lines(w)[1], L"[field=GoodsCount]", L"1.2.3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入数量不合法");
    Press(w, L"#btn_save");
    badPink = Pink(Lines(w)[1]);
    Put(Lines(w)[1], L"[field=GoodsCount]", L"");
    // The colour of the first refusal is wiped by hand. Otherwise the pink read next could be left
    // over and prove nothing about the empty count.
    Lines(w)[1].set_style_attribute(L"background", L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入数量不合法");
    Press(w, L"#btn_save");
    emptyPink = Pink(Lines(w)[1]);
    // Read before the good save, so the 0 covers only the two refused presses.
    writtenAfterRefusals = NewSheets();
    Put(Lines(w)[1], L"[field=GoodsCount]", L"1");
    Put(Lines(w)[0], L"[field=GoodsCount]", L"2.5");
    Put(Lines(w)[0], L"[field=Remark]", L"a'b\\c");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建计数单成功");
    Press(w, L"#btn_save");
    // A cleared list adds no texts here. The vector then holds just the empty remark and the
    // warehouse 1, which is what is compared below.
    afterSave = LineTexts(w);
    afterSave.push_back(Shown(w, L"#edt_remark"));
    afterSave.push_back(std::to_wstring(GetCtrlInt(w, "#sel_warehouse", 0)));
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(badPink);
  EXPECT_TRUE(emptyPink);
  EXPECT_EQ(writtenAfterRefusals, "0");
  // The list is ready for the next sheet; the warehouse stays.
  EXPECT_EQ(afterSave, (std::vector<std::wstring>{L"", L"1"}));
  // Must hold before the checks below, as they read whichever sheet is the latest.
  ASSERT_EQ(NewSheets(), "1");
  const std::string id = LastSheet();
  const auto head = Column("SELECT CONCAT(LEFT(StockCheckNO, 2), '|', StockCheckType, '|', WarehouseID, '|', Remark, "
                           "'|', bHavePositions, '|', OperatorID, '|', bUsed, '|', MergeID, '|', bDel, '|', "
                           "CreateTime IS NOT NULL) FROM g_stock_checkspec WHERE StockCheckID=" + id);
  // The remark was typed with blanks at both ends and is stored without them, while its quote and
  // backslash come through unchanged.
  EXPECT_EQ(head, (std::vector<std::string>{"JS|24101|1|盘点 a'b\\c|0|1|0|0|0|1"}));
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"1|2.5|0|a'b\\c", "4|1|0|"}));
  // One entry for the whole new sheet, not one per line.
  EXPECT_EQ(LogOf(id), (std::vector<std::string>{"新建计数单"}));
  // Typed texts travel as bound values, never in a statement's text.
  for (const DtiRequest& q : Sent("tmp_stock_checkspec_detail"))
    EXPECT_EQ(q.sql.find("a'b"), std::string::npos) << q.sql;
}

TEST_F(CountingSheetEditor, ASheetWithoutANumberIsNeverStored) {
  // Takes away the row from which the sheet number is made, so the save fails at the numbering.
  Exec("DELETE FROM g_sys_noplan WHERE _FieldName='StockCheckNO' AND _TableName='g_stock_checkspec'");
  std::size_t linesKept = 0;
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ScanCode(w, kTee);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    Press(w, L"#btn_save");
    linesKept = Lines(w).size();
    // The button must be usable again after the failure, since the lines are still there to be
    // saved.
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(linesKept, 1u);
  EXPECT_EQ(NewSheets(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_checkspec_log WHERE RecID>" + lastLog_), "0");
}

TEST_F(CountingSheetEditor, AnEditStagesItsLinesAHundredAStatement) {
  // A sheet of 250 lines, written here.
  Exec("INSERT INTO g_stock_checkspec (StockCheckID, StockCheckNO, WarehouseID, Remark) VALUES (24190, "
       "'JS-250', 1, '')");
  std::string values;
  for (int i = 0; i < 250; ++i)
    values += std::string(i ? "," : "") + "(24190, " + std::to_string(1 + i % 68) + ", 0, 0, 1, 0, '')";
  Exec("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, GoodsID, bFit, GoodsCount, PositionsID, Remark) "
       "VALUES " + values);
  json::value p = EditParam(24190, false);
  const int result = OpenSheetEditor(&p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Lines(w).size(), 250u);
    Type(w, L"#edt_remark", L"250行");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  std::vector<std::size_t> groups;
  // Each staged line binds six values, so 600 values make a group of 100 lines and 300 make one of
  // 50. Statements that contain a SELECT are left out, as they do not carry lines from the page.
  for (const DtiRequest& q : Sent("INSERT INTO tmp_stock_checkspec_detail"))
    if (q.sql.find("SELECT") == std::string::npos) groups.push_back(q.uses.size() / 6);
  EXPECT_EQ(groups, (std::vector<std::size_t>{100, 100, 50}));
  // Still 250: the staged lines replace the stored ones and are not added to them.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_checkspec_detail WHERE StockCheckID=24190"), "250");
  const auto log = LogOf("24190");
  ASSERT_EQ(log.size(), 1u);
  // Only the remark is logged. All 250 lines went through the save, but none of them changed.
  EXPECT_EQ(log[0], "备注从\"\"修改为\"250行\";  ");
}

TEST_F(CountingSheetEditor, EditsLogWhatChanged) {
  struct Outcome {
    int result = 0;
    std::vector<std::string> log;
    std::string operatorId;
  };
  // Opens the sheet, lets change work on it and presses save itself. So change has to announce
  // every box, including the save's own. The log holds all entries of the sheet so far, not just
  // those of this edit.
  const auto edit = [&](int id, std::function<void(htmlayout::CCoolWindow*)> change) {
    json::value p = EditParam(id, false);
    Outcome o;
    o.result = OpenSheetEditor(&p, [&](htmlayout::CCoolWindow* w) {
      change(w);
      Press(w, L"#btn_save");
    });
    o.log = LogOf(std::to_string(id));
    o.operatorId = One("SELECT OperatorID FROM g_stock_checkspec WHERE StockCheckID=" + std::to_string(id));
    return o;
  };
  // Nothing changed: closed with 1, no log row, the operator stays.
  const Outcome none = edit(24102, [](htmlayout::CCoolWindow*) {});
  // An unchanged sheet still ends with 1, but shows no message, which is why the first case
  // announces none.
  EXPECT_EQ(none.result, 1);
  EXPECT_TRUE(none.log.empty());
  EXPECT_EQ(none.operatorId, "2");
  // A count and a line removed, at the same time as the kind.
  const Outcome lines = edit(24102, [&](htmlayout::CCoolWindow* w) {
    ChooseIn(w, L"#sel_checkspec_type", 24103);
    // Typed as 3 but logged as 3.00, next to the old 2.50: the log writes counts with two
    // decimals.
    Put(Line(w, 1), L"[field=GoodsCount]", L"3");
    // The click marks the line that the delete button then removes.
    in::Click(Line(w, 2));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  });
  // A save with changes puts the current user in place of operator 2.
  EXPECT_EQ(lines.operatorId, "1");
  EXPECT_EQ(lines.log, (std::vector<std::string>{
                           "计数类型从\"到货计数\"修改为\"盘点前计数\";  修改货品[商家编码:6900001000001 品名：纯棉T恤 "
                           "规格:小码 数量:2.50 备注:地台] 为 [数量:3.00 备注:地台] 删除货品[商家编码:6900001000002 "
                           "品名:纯棉T恤 规格:中码 数量:1.00 备注:]  "}));
  EXPECT_EQ(StoredLines("24102"), (std::vector<std::string>{"1|3|0|地台"}));
  // A long change text is written in rows of 2000 characters.
  const std::wstring longRemark(2000, L'长');
  const Outcome longOne = edit(24101, [&](htmlayout::CCoolWindow* w) {
    Put(Line(w, 1), L"[field=Remark]", longRemark);
    Put(Line(w, 4), L"[field=Remark]", longRemark);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  });
  ASSERT_EQ(longOne.log.size(), 3u);
  EXPECT_EQ(qv::Utf8ToWide(longOne.log[0]).size(), 2000u);
  EXPECT_EQ(longOne.log[1].rfind("续1: ", 0), 0u);
  // 2000 characters of text and the four of the mark 续1: with its blank. The mark comes on top of
  // the limit and is not taken from it.
  EXPECT_EQ(qv::Utf8ToWide(longOne.log[1]).size(), 2004u);
  EXPECT_EQ(longOne.log[2].rfind("续2: ", 0), 0u);
  // An SKU moved from one position to another is an added line while the SKU stays listed.
  const Outcome moved = edit(24103, [&](htmlayout::CCoolWindow* w) {
    // SKU 1 is on this sheet at more than one position, so the line is found by SKU and position
    // together.
    const element atA = Find(w, L"#spec_list > tr[rec_id=\"1\"][data-PositionsID=\"1\"]");
    ASSERT_TRUE(atA);
    in::Click(atA);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    ScanCode(w, L"B-01-01");
    ScanCode(w, kTee);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  });
  ASSERT_EQ(moved.log.size(), 1u);
  // The removal at position 1 leaves no trace in the log, because SKU 1 is still listed at another
  // position. The stored lines below show that the old position is gone all the same.
  EXPECT_EQ(moved.log[0], "添加货品[商家编码:6900001000001 品名：纯棉T恤 规格:小码 货位:B-01-01 数量:1.00 备注:]  ");
  EXPECT_EQ(StoredLines("24103"), (std::vector<std::string>{"1|1|2|补点", "1|1|4|", "3|2|-1|"}));
}

// The commit is lost on its way and never runs: told not stored, the sheet and its log
// as they were and the editor kept; the next press stores once with one log line.
TEST_F(CountingSheetEditor, ACommitLostBeforeItRunsIsToldNotStoredAndTheNextPressStoresOnce) {
  json::value p = EditParam(24102, false);
  const std::vector<std::string> before = StoredLines("24102");
  const std::size_t logsBefore = LogOf("24102").size();
  std::vector<std::string> between;
  // A start value that the log count will not have, so the comparison fails if the editor's steps
  // never ran.
  std::size_t logsBetween = 99;
  bool open = false;
  int result = 0;
  {
    // Stands in front of s_ for this block only; the final checks after it no longer go through
    // it.
    LostCommitSession lost(&s_);
    result = OpenSheetEditor(&p, [&](htmlayout::CCoolWindow* w) {
      Put(Line(w, 1), L"[field=GoodsCount]", L"3");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，计数单修改未保存，已重新连接，请重新保存");
      // Armed right before the press, so the commit that gets lost is the one of this save.
      lost.ArmBeforeCommit();
      Press(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
      // Still -1 while the editor has no result, which means that the failed save did not close
      // it.
      open = w->ModalResult == -1;
      between = StoredLines("24102");
      logsBetween = LogOf("24102").size();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      // Nothing is typed again. The count of 3 must have survived in the page for this press to
      // store it.
      Press(w, L"#btn_save");
    });
  }
  EXPECT_TRUE(open);
  EXPECT_EQ(between, before);
  EXPECT_EQ(logsBetween, logsBefore);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StoredLines("24102").at(0), "1|3|0|地台");
  EXPECT_EQ(LogOf("24102").size(), logsBefore + 1);
}

// The commit runs on the server and its answer never comes back: the save reads what
// it left and says so; the sheet and its log line are stored once.
TEST_F(CountingSheetEditor, ASaveWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  struct Case {
    // 0 stands for a new sheet; any other value is the id of the sheet to edit.
    int edit;
    const wchar_t* told;
  } cases[] = {{0, L"网络中断，已重新连接并核对：创建计数单成功"}, {24102, L"网络中断，已重新连接并核对：保存成功!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    json::value p = EditParam(c.edit, false);
    int result = 0;
    std::size_t left = 99;
    {
      LostCommitSession lost(&s_);
      // A new sheet is opened with a null parameter, so p counts only for the edit.
      result = OpenSheetEditor(c.edit ? &p : nullptr, [&](htmlayout::CCoolWindow* w) {
        if (c.edit) {
          Put(Line(w, 1), L"[field=GoodsCount]", L"3");
        } else {
          ChooseIn(w, L"#sel_warehouse", 1);
          ScanCode(w, kTee);
        }
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Unlike in the case above, the commit itself takes effect here and only its answer is
        // dropped. Saving again would therefore store the sheet twice.
        lost.Arm();
        Press(w, L"#btn_save");
        EXPECT_TRUE(lost.Dropped());
        left = Lines(w).size();
        // A new sheet's editor stays open for the next sheet, while an edit ends by itself once it
        // is saved.
        if (!c.edit) CloseThroughFrame(w);
      });
    }
    const std::string id = c.edit ? std::to_string(c.edit) : LastSheet();
    if (c.edit) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(StoredLines(id).at(0), "1|3|0|地台");
    } else {
      EXPECT_EQ(NewSheets(), "1");
      // The list is cleared as after an ordinary save. Lines left standing would invite a second
      // save of the same sheet.
      EXPECT_EQ(left, 0u);
      EXPECT_EQ(StoredLines(id), std::vector<std::string>{"1|1|0|"});
    }
    // One entry each shows that the save was not repeated after reconnecting.
    EXPECT_EQ(LogOf(id).size(), 1u);
  }
}

// Two editors of one sheet: the second one opened saves first, on its own session; the
// first is refused, writes nothing and ends so that it is opened again.
TEST_F(CountingSheetEditor, AnEditSavedElsewhereMeanwhileIsNotOverwritten) {
  json::value p = EditParam(24102, false);
  int first = 0, second = 0;
  first = OpenSheetEditor(&p, [&](htmlayout::CCoolWindow* w) {
    {
      // Never armed here; it only gives the second editor a session apart from the first one's.
      LostCommitSession other(&s_);
      // Runs to its end while the first editor is open, so the first one still holds what it
      // loaded before this save.
      second = RunOver("StockCheckSpecNewWindow", &p, [&](htmlayout::CCoolWindow* w2) {
        Put(Line(w2, 1), L"[field=GoodsCount]", L"4");
        boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
        Press(w2, L"#btn_save");
      });
    }
    Put(Line(w, 1), L"[field=GoodsCount]", L"7");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"计数单已经被系统或者其它人员修改，请重新打开后再修改！");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(second, 1);
  // 2 is also the result for an invalid sheet id further down. It is neither a save nor an editor
  // left open.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(StoredLines("24102").at(0), "1|4|0|地台");
  // The one entry is the second editor's; the refused save of 7 logged nothing.
  EXPECT_EQ(LogOf("24102").size(), 1u);
}

TEST_F(CountingSheetEditor, ViewModeAndBadIdsChangeNothing) {
  json::value view = EditParam(24107, true);
  bool saveDisabled = false, positionsDisabled = false;
  std::size_t lines = 0;
  OpenSheetEditor(&view, [&](htmlayout::CCoolWindow* w) {
    lines = Lines(w).size();
    saveDisabled = Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
    // The switch must be off as well, since using it empties the list.
    positionsDisabled = Find(w, L"#chk_havepositions").get_state(htmlayout::STATE_DISABLED);
    CloseThroughFrame(w);
  });
  EXPECT_EQ(lines, 1u);
  EXPECT_TRUE(saveDisabled);
  EXPECT_TRUE(positionsDisabled);
  json::value bad = EditParam(0, false);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的计数单ID!");
  // The window ends by itself after the message, so there are no steps to run in it.
  EXPECT_EQ(OpenSheetEditor(&bad, {}), 2);
}

TEST_F(CountingSheetEditor, BothSampleSheetsImportWithTheirRefusals) {
  // Has to come before the import, which needs a login text that leads to this case's peer.
  LetWorkersConnect();
  std::vector<std::wstring> plainReport, positionsReport, plainLines, positionsLines;
  ImportFrom("checkspec.csv", &plainReport);
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseIn(w, L"#sel_warehouse", 1);
    Press(w, L"button.import");
    plainLines = LineTexts(w);
    CloseThroughFrame(w);
  });
  ImportFrom("checkspec_positions.csv", &positionsReport);
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    Toggle(w, L"#chk_havepositions");
    // Without a warehouse the import stops with this message. The second press then works with the
    // same choices.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"记录货位时必须选择仓库!");
    Press(w, L"button.import");
    ChooseIn(w, L"#sel_warehouse", 1);
    Press(w, L"button.import");
    positionsLines = LineTexts(w);
    CloseThroughFrame(w);
  });
  // The repeated code keeps its first line and only the repetition is refused. 2.5 is taken as a
  // count, while 1,5 with a comma is not.
  EXPECT_EQ(plainLines, (std::vector<std::wstring>{L"1|3|0||", L"4|2.5|0||"}));
  EXPECT_EQ(plainReport, (std::vector<std::wstring>{L"商家编码***货品名称***规格***错误原因",
                                                    L"6900001000001*** *** ***商家编码导入重复",
                                                    L"QV-NO-SUCH*** *** ***未找到该商家编码对应的单品",
                                                    L"6900001000002***纯棉T恤***中码***1,5--数量不合法"}));
  // With positions, SKU 1 may come once per position. Only the same code at the same position
  // counts as a repetition.
  EXPECT_EQ(positionsLines, (std::vector<std::wstring>{L"1|2|1|A-01-01|", L"1|1|2|A-01-02|"}));
  EXPECT_EQ(positionsReport,
            (std::vector<std::wstring>{L"商家编码***货品名称***规格***货位***错误原因",
                                       L"6900001000001***纯棉T恤***小码***A-01-01***导入重复",
                                       L"6900001000003***纯棉T恤***大码***不存在的货位***系统内仓库不存在对应货位",
                                       L"QV-NO-SUCH*** *** ***A-01-01***未找到该商家编码对应的单品",
                                       L"6900001000004***连帽卫衣***小码***A-01-01***1,5--数量不合法"}));
}

// A large sheet is looked up a hundred codes a statement on a session of its own (the
// worker's), never a statement per row on the window's session, and its positions
// likewise; the lines still come in sheet order.
TEST_F(CountingSheetEditor, ASheetIsLookedUpInBatchesOffTheWindowsSession) {
  LetWorkersConnect();
  TempDir dir;
  std::string csv = "商家编码,货品名称,货位,数量\n";
  std::vector<std::wstring> expected;
  for (int i = 0; i < 250; ++i) {
    // Every fifth row a SKU of the demo data (SKUs 1-50), the others unknown codes.
    if (i % 5 == 0) {
      // Row 5 is SKU 2 with an odd index, so its position is A-01-02 and its count 1 + 5 % 3 = 3.
      // The expected line is 2|3|2|A-01-02|.
      const int spec = 1 + i / 5;
      csv += "69000010000" + std::string(spec < 10 ? "0" : "") + std::to_string(spec) + ",x," +
             (i % 2 ? "A-01-02" : "A-01-01") + "," + std::to_string(1 + i % 3) + "\n";
      expected.push_back(std::to_wstring(spec) + L"|" + std::to_wstring(1 + i % 3) + L"|" + (i % 2 ? L"2" : L"1") +
                         L"|" + (i % 2 ? L"A-01-02" : L"A-01-01") + L"|");
    } else {
      csv += "QV-NONE-" + std::to_string(i) + ",x,A-01-01,1\n";
    }
  }
  WriteFileBytes(dir.path() / "big.csv", csv);
  std::vector<std::wstring> report, lines;
  ImportFrom((dir.path() / "big.csv").string(), &report);
  // Connections from this index on were opened after this point, which tells the worker's session
  // from those that already existed.
  const std::size_t connectionsBefore = peer_->Connections().size();
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    Toggle(w, L"#chk_havepositions");
    ChooseIn(w, L"#sel_warehouse", 1);
    Press(w, L"button.import");
    lines = LineTexts(w);
    CloseThroughFrame(w);
  });
  EXPECT_EQ(lines, expected);
  // The header and the 200 unknown codes; the other 50 rows became lines.
  ASSERT_EQ(report.size(), 1u + 200u);
  // Row 1 is the first unknown code. The refusals have to keep the order of the sheet as well,
  // although they come from batches.
  EXPECT_EQ(report[1], L"QV-NONE-1*** *** ***A-01-01***未找到该商家编码对应的单品");
  const auto connections = peer_->Connections();
  std::vector<std::size_t> codeBatches, positionBatches;
  for (std::size_t c = 0; c < connections.size(); ++c)
    for (const DtiRequest& q : connections[c].decoded) {
      const bool codes = q.sql.find("SpecBarCode IN (") != std::string::npos;
      const bool names = q.sql.find("PositionsName IN (") != std::string::npos;
      // Everything else the editor sends may run on any session and is not counted.
      if (!codes && !names) continue;
      EXPECT_GE(c, connectionsBefore) << "looked up on the window's session: " << q.sql;
      (codes ? codeBatches : positionBatches).push_back(q.uses.size());
    }
  // All 250 codes are looked up, known or not, in groups of at most 100.
  EXPECT_EQ(codeBatches, (std::vector<std::size_t>{100, 100, 50}));
  // The sheet uses only two position names. Each is asked for once, in a single statement with one
  // further bound value, however many rows repeat it.
  EXPECT_EQ(positionBatches, (std::vector<std::size_t>{1 + 2}));
  // The lookup of a single position by name must not appear at all during an import.
  EXPECT_TRUE(Sent("pl.PositionsName=:PositionsName").empty());
}

TEST_F(CountingSheetEditor, ServerFailuresRollBackAndKeepTheLines) {
  std::vector<std::wstring> afterScan;
  std::size_t kept = 0;
  bool saveEnabled = false;
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseIn(w, L"#sel_warehouse", 1);
    Toggle(w, L"#chk_havepositions");
    ScanCode(w, L"A-01-01");
    // Not knowing whether the code names a position, nothing is counted.
    Exec("RENAME TABLE g_cfg_shelflist TO g_cfg_shelflist_away");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    ScanCode(w, kTee);
    // Put back before the next scan, which has to succeed so that there is a line to save.
    Exec("RENAME TABLE g_cfg_shelflist_away TO g_cfg_shelflist");
    afterScan = LineTexts(w);
    ScanCode(w, kTee);
    // Rejects every insert of a sheet line, so the save breaks inside its transaction. No sheet
    // and no log entry may remain.
    Exec("CREATE TRIGGER qv_test_checkspec_fault BEFORE INSERT ON g_stock_checkspec_detail FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='计数单明细写入失败'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"计数单明细写入失败");
    Press(w, L"#btn_save");
    kept = Lines(w).size();
    saveEnabled = !Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(afterScan.empty());
  EXPECT_EQ(kept, 1u);
  EXPECT_TRUE(saveEnabled);
  EXPECT_EQ(NewSheets(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_checkspec_log WHERE RecID>" + lastLog_), "0");
  // An edit that fails says so and leaves the sheet as it was.
  json::value p = EditParam(24101, false);
  const int result = OpenSheetEditor(&p, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#edt_remark", L"改过");
    // The trigger is still in place, so this save fails as well. An edit reports it with the
    // general text and not with the trigger's own.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Press(w, L"#btn_save");
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    CloseThroughFrame(w);
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(One("SELECT Remark FROM g_stock_checkspec WHERE StockCheckID=24101"), "日常计数演示");
  // The old lines are all there, so whatever the edit had already removed or changed was rolled
  // back.
  EXPECT_EQ(StoredLines("24101"), (std::vector<std::string>{"1|3|0|货架上", "4|2|0|"}));
}

TEST_F(CountingSheetEditor, PickedSkusTakeThePickedNumberAndRemark) {
  const auto pick = [](int spec, const wchar_t* number, const wchar_t* remark) {
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(std::to_wstring(spec)));
    row.set_item("Number", json::value(number));
    row.set_item("Remark", json::value(remark));
    return row;
  };
  int source = 0;
  // Answers the picker with two rows: SKU 1, which is already listed, and SKU 4, which is not.
  StandIns().Register("GoodsSpecInfoSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    source = p->Price;
    *p->SpecInfo = {pick(1, L"5", L"复点"), pick(4, L"2.5", L"")};
  });
  std::vector<std::wstring> lines;
  bool nextFocused = false;
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ScanCode(w, kTee);
    ScanCode(w, kTee);
    // A listed SKU takes the picked number instead of adding to it.
    Press(w, L"#btn_add_spec");
    // Two scans had counted 2 of SKU 1. The pick makes it 5.00, not 7.00, and SKU 4 gets a line of
    // its own.
    lines = LineTexts(w);
    // Enter in a count goes on to the next line's count.
    const element first = Lines(w)[0].find_first(L"[field=GoodsCount]");
    first.set_focus();
    // The key goes to the document, so the line that has the focus decides where it acts. True
    // means that the page handled it.
    EXPECT_TRUE(in::Key(*first.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
    nextFocused = Lines(w)[1].find_first(L"[field=GoodsCount]").get_state(htmlayout::STATE_FOCUS);
    CloseThroughFrame(w);
  });
  EXPECT_EQ(source, 2);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"1|5.00|0||复点", L"4|2.50|0||"}));
  EXPECT_TRUE(nextFocused);
}

TEST(CountingSheetLog, LongTextsSplitIntoNumberedRows) {
  // 4500 characters give rows of 2000, 2000 and 500. The first carries no mark, and the numbering
  // starts at 1 with the second.
  const std::wstring text = std::wstring(2000, L'a') + std::wstring(2000, L'b') + std::wstring(500, L'c');
  const auto pieces = change_log::SplitLogText(text);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], std::wstring(2000, L'a'));
  EXPECT_EQ(pieces[1], L"续1: " + std::wstring(2000, L'b'));
  EXPECT_EQ(pieces[2], L"续2: " + std::wstring(500, L'c'));
  // A character beyond the basic plane counts once and is never cut.
  const std::wstring wide = std::wstring(1999, L'a') + L"\U0001F600" + L"z";
  const auto two = change_log::SplitLogText(wide);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], std::wstring(1999, L'a') + L"\U0001F600");
  EXPECT_EQ(two[1], L"续1: z");
  // An empty text gives no pieces at all, not one empty piece.
  EXPECT_TRUE(change_log::SplitLogText(L"").empty());
}

}  // namespace
}  // namespace qvtest
