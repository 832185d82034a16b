// The pack list and the blocked packs on the private MariaDB with the demo packs:
// what each search finds with the typed text only ever bound, the clicked pack's tabs,
// the share-mismatch list, block-up in one transaction, the editor's openings, and
// the blocked packs' searches and restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "widgets/pickers/picker_common.h"
#include "goods/goodsfit_block/goodsfit_block_window.h"
#include "goods/goodsfit_stock/goodsfit_stock_window.h"
#include "printing/goodsfit_print/goodsfit_print.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_editor_params.h"
#include "spec_list_fixture.h"
#include "support/demo_rows.h"
#include "support/test_paths.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Gives each test the demo packs and a mark in the edit log, and cleans up after it. Tests act
// through the window and then compare the rows it shows with what the database holds, so a list
// that only looks right still fails.
class PackLists : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    window_ = "GoodsFitWindow";
    // MAX over an empty log gives one NULL row. IFNULL turns it into 0, so at(0) has a value and
    // the "RecID>" filters built from it stay valid SQL.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
  }
  void TearDown() override {
    // The trigger is a schema object and would outlive the test that creates it. It goes first
    // because, while it exists, setting 20602's bBlockUp to 0 is refused. IF EXISTS covers the
    // tests that never made it.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_restore_fails");
    // Takes away just the log rows written since SetUp, whatever RecIDs the server gave them.
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    // A saved pack's members come back under new RecIDs, outside the demo range.
    ExecuteWithValues(s_, "DELETE FROM g_goods_fitdetail WHERE FitID BETWEEN 20601 AND 20699");
    // Each table is paired with the column whose values 20601 to 20699 mark its demo rows. A test
    // that writes to a table not named here, such as g_stock_spec or g_cfg_sys, has to clean that
    // up itself.
    RestoreDemoFile(s_, "579-goods-combination-packs.sql", 20601, 20699,
                    {{"g_goods_goodslist", "GoodsID"},
                     {"g_goods_goodsspec", "SpecID"},
                     {"g_goods_barcode", "RecID"},
                     {"g_goods_fitdetail", "RecID"},
                     {"g_goods_editlog", "RecID"},
                     {"g_api_specmatch", "RecID"}});
    SpecListOnServer::TearDown();
  }
  // The demo packs 20601-20604 in use, 20605 blocked, as the demo file has them (a case
  // before may have left others so).
  void UsePacks() {
    // In MariaDB a comparison yields 1 or 0, so one statement sets all five flags: 20601 gets 0
    // and 20605 gets 1.
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=(GoodsID=20605) WHERE GoodsID BETWEEN 20601 AND 20605");
  }
  static element Packs(htmlayout::CCoolWindow* w) { return Find(w, L"#goodsfit_list"); }
  // The listed packs of this file's demo range; other demo files have packs of their own.
  static std::vector<int> DemoPacks(htmlayout::CCoolWindow* w) {
    // Keeps the order the window shows, so comparing the result with a vector checks the order of
    // the packs as well as which ones are listed. The range also lets through 20690, the pack some
    // tests add.
    std::vector<int> out;
    for (int id : Ids(Packs(w)))
      if (id >= 20601 && id <= 20699) out.push_back(id);
    return out;
  }
  // An item of the 批量处理 menu as its click reaches the window.
  static void BatchItem(htmlayout::CCoolWindow* w, const wchar_t* item) {
    const element e = Find(w, item);
    // A failed ASSERT leaves only this helper; the calling test goes on and reports its own
    // failures too.
    ASSERT_TRUE(e);
    // The event goes straight to the item with itself as the source, so no menu has to be popped
    // up first.
    e.send_event(htmlayout::MENU_ITEM_CLICK, 0, e);
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int mode, const std::wstring& text) {
    // Mode and text are both in place before the click, because the click is what starts the
    // search. The pump afterwards lets the window finish before the caller looks at the list.
    SetCtrlInt(w, "#search_cause", mode);
    Type(w, L"#search_item", text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  std::vector<std::string> Blocked() {
    // Reads the flags from the database and not from the window, as "20601:1" for a blocked pack
    // and "20601:0" for one in use.
    return Column("SELECT CONCAT(GoodsID, ':', bBlockUp) FROM g_goods_goodslist WHERE GoodsID BETWEEN 20601 AND 20605 "
                  "ORDER BY GoodsID");
  }
  std::vector<std::string> NewLog() {
    // Only rows above the mark count, in the order they were written, so a comparison also catches
    // a missing or doubled log row.
    return Column("SELECT CONCAT(GoodsID, ':', Summary) FROM g_goods_editlog WHERE RecID>" + lastLog_ + " ORDER BY RecID");
  }

  // Highest log RecID at SetUp, kept as text because it is joined straight into SQL. It must be
  // set before NewLog or TearDown runs.
  std::string lastLog_;
};

TEST_F(PackLists, ListsThePacksInUseAndAClickedPacksMembersStockLogBarcodesAndMappings) {
  UsePacks();
  // The expected stock comes from the server function and not from a fixed number, so the test
  // keeps holding if the demo stock changes.
  const std::string stock = Column("SELECT CAST(FLOOR(FN_GET_FITGOODS_STOCK(20601, '1', 1)) AS CHAR)").at(0);
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(DemoPacks(w), (std::vector<int>{20601, 20602, 20603, 20604}));
    // The warehouse is chosen before the pack is clicked, so the stock text can be compared with
    // the figure asked for warehouse 1 above.
    SetCtrlInt(w, "#sel_warehouse", 1);
    EXPECT_TRUE(in::Click(Row(Packs(w), 20601)));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#txt_stock", L""), qv::Utf8ToWide(stock));
    EXPECT_EQ(Ids(Find(w, L"#goodsfit_detail")).size(), 2u);
    EXPECT_EQ(Ids(Find(w, L"#goodsfit_loglist")).size(), 1u);
    EXPECT_EQ(Ids(Find(w, L"#goodsfit_barcode")).size(), 1u);
    EXPECT_EQ(Ids(Find(w, L"#goodsfit_match")).size(), 1u);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_unweightrate")));
    qvview::Pump();
    // Only 20604 has member shares that do not add up; it is the pack the share refresh test below
    // brings back to 1.0000.
    EXPECT_EQ(DemoPacks(w), (std::vector<int>{20604}));
  });
}

TEST_F(PackLists, EverySearchFindsItsPacksAndBindsTheTypedText) {
  UsePacks();
  struct Case {
    int mode;
    std::wstring text;
    std::vector<int> found;
  };
  // One hit for each of the six modes, then a member name nobody has. That last case matters
  // because mode 1 filters by ids the server returned: an empty id set must give an empty list,
  // not every pack.
  const std::vector<Case> cases = {
      {1, L"连帽", {20601, 20604}},     {2, L"6900001000013", {20602}}, {3, L"两件套", {20601}},
      {4, L"QVF20602", {20602}},         {5, L"固定价格", {20603}},      {6, L"6920601", {20601}},
      {1, L"没有的单品", {}},
  };
  // The quote would end a string literal if the text were joined into the statement. No demo pack
  // holds this text, so every mode has to come back empty.
  const std::wstring hostile = L"套' OR '1'='1%";
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.mode);
      Search(w, c.mode, c.text);
      EXPECT_EQ(DemoPacks(w), c.found);
    }
    for (int mode = 1; mode <= 6; ++mode) {
      SCOPED_TRACE(mode);
      Search(w, mode, hostile);
      EXPECT_TRUE(DemoPacks(w).empty());
    }
  });
  // Counts run over everything sent while the window was open. Neither the hostile text nor the
  // ordinary search word may appear in a statement, while the two checks below show that the
  // search did send its id filter, with 20601 and 20604 in it.
  EXPECT_EQ(SentCount("OR '1'"), 0u);
  EXPECT_EQ(SentCount("连帽"), 0u);
  // The member search filters by the ids the server returned.
  EXPECT_GT(SentCount(" and g.GoodsID in ("), 0u);
  EXPECT_GT(SentCount("20601,20604"), 0u);
}

TEST_F(PackLists, AClassListsItsPacksAndThoseOfTheClassesBeneathALeafOnlyItsOwn) {
  UsePacks();
  // Puts 20602 in class 20104 and 20603 in 20102. Choosing 20101 must then list both, since both
  // classes lie beneath it, while 20104 lists 20602 alone.
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET ClassID=IF(GoodsID=20602, 20104, 20102) WHERE GoodsID IN "
                        "(20602, 20603)");
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {20101, {20602, 20603}}, {20104, {20602}}, {-1, {}}, {0, {20601, 20602, 20603, 20604}}};
  for (const auto& [option, shown] : cases) {
    SCOPED_TRACE(option);
    // The window is opened anew for each option, so no result can be left over from the choice
    // before.
    Open([&](htmlayout::CCoolWindow* w) {
      in::ChooseOption(Find(w, L"#wigt_class"), json::value(option));
      qvview::Pump();
      EXPECT_EQ(DemoPacks(w), shown);
    });
  }
}

TEST_F(PackLists, BlockingAsksAboutStockAndBlocksWithLogRowsInOneGo) {
  UsePacks();
  // Answers are queued before the window opens because the boxes come up while the menu item is
  // being handled. They are used in order: No for the first attempt, Yes for the second.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"存在有库存的组合装，是否停用？");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"存在有库存的组合装，是否停用？");
  const std::vector<std::string> before = Blocked();
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Packs(w), {20601, 20602});
    BatchItem(w, L"#mun_block_goodsfit");
    // After No the flags must equal those read before opening; the answer has to be known before
    // anything is written.
    EXPECT_EQ(Blocked(), before);
    Tick(Packs(w), {20601, 20602});
    BatchItem(w, L"#mun_block_goodsfit");
    EXPECT_EQ(DemoPacks(w), (std::vector<int>{20603, 20604}));
  });
  EXPECT_EQ(Blocked(), (std::vector<std::string>{"20601:1", "20602:1", "20603:0", "20604:0", "20605:1"}));
  // One log row for each blocked pack and none for the attempt answered No.
  EXPECT_EQ(NewLog(), (std::vector<std::string>{"20601:批量停用组合装", "20602:批量停用组合装"}));
}

TEST_F(PackLists, TheEditorOpensForTheFirstTickedPackAndASaveListsEveryPackAgain) {
  UsePacks();
  std::vector<GoodsFitEditParams> runs;
  // Takes the editor's place and copies the parameters while the call is running, since the
  // pointer belongs to the caller. A null parameter is recorded as -1 in all three fields.
  StandIns().Register("GoodsFitEditWindow", 1, [&](const StandInRun&, void* param) {
    runs.push_back(param ? *static_cast<GoodsFitEditParams*>(param) : GoodsFitEditParams{-1, -1, -1});
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的组合装");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择模版组合装");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_chg_goodsfit")));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_copy_goodsfit")));
    qvview::Pump();
    // The search is there so that the reload can be told apart. After the save all four packs in
    // use must be back, which would fail if the search text still applied.
    Search(w, 3, L"三件套");
    Tick(Packs(w), {20602});
    SetCtrlInt(w, "#sel_warehouse", 2);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_chg_goodsfit")));
    qvview::Pump();
    EXPECT_EQ(DemoPacks(w).size(), 4u);
    Tick(Packs(w), {20603});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_copy_goodsfit")));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_goodsfit")));
    qvview::Pump();
  });
  // Five clicks but three openings: the two made with nothing ticked end in their message boxes.
  // The ASSERT also guards the indexing below.
  ASSERT_EQ(runs.size(), 3u);
  // Change passes the ticked pack with copy 0 and the copy button passes it with copy 1; both
  // carry warehouse 2, chosen before the first of them.
  EXPECT_EQ(std::vector<int>({runs[0].goodsId, runs[0].warehouseId, runs[0].copy}), std::vector<int>({20602, 2, 0}));
  EXPECT_EQ(std::vector<int>({runs[1].goodsId, runs[1].warehouseId, runs[1].copy}), std::vector<int>({20603, 2, 1}));
  EXPECT_EQ(runs[2].goodsId, -1);
}

TEST_F(PackLists, TheShareRefreshRecomputesTheTickedPacksOnTheServer) {
  UsePacks();
  // Three boxes for two clicks: the first click has nothing ticked and gets only the request to
  // choose, the second gets the question and then the report that it is done.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要刷新的组合装!");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认刷新选择组合装的金额占比？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新金额占比完成!");
  Open([&](htmlayout::CCoolWindow* w) {
    BatchItem(w, L".cmd_refresh_rate[tp='0']");
    Tick(Packs(w), {20604});
    BatchItem(w, L".cmd_refresh_rate[tp='0']");
  });
  // The column's four decimals survive the cast, so the sum compares as the text "1.0000" with no
  // floating-point rounding in between.
  EXPECT_EQ(Column("SELECT CAST(SUM(WeightRate) AS CHAR) FROM g_goods_fitdetail WHERE FitID=20604"),
            std::vector<std::string>{"1.0000"});
}

// Starts with all five demo packs blocked, where the list tests start with only 20605 blocked. A
// derived test that needs the ordinary list has to call UsePacks first.
class BlockedPacks : public PackLists {
 protected:
  void SetUp() override {
    PackLists::SetUp();
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 20601 AND 20605");
  }
  int OpenBlocked(std::function<void(htmlayout::CCoolWindow*)> act) {
    // Hands back the value the window ended with, which the tests compare with 1. Pumping until
    // idle lets work posted during closing finish before the caller reads the database.
    const int r = Run("GoodsFitBlockWindow", nullptr, std::move(act));
    win::PumpUntilIdle();
    return r;
  }
};

TEST_F(BlockedPacks, SearchesFindBlockedPacksByMemberNameAndTakeBlanksLiterally) {
  // 20603 goes back into use, so it must be missing here while its four neighbours are listed.
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=20603");
  OpenBlocked([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(DemoPacks(w), (std::vector<int>{20601, 20602, 20604, 20605}));
    Search(w, 1, L"连帽");
    EXPECT_EQ(DemoPacks(w), (std::vector<int>{20601, 20604}));
    Search(w, 1, L"没有的单品");
    EXPECT_TRUE(DemoPacks(w).empty());
    // The blank stands inside the name. If it were stripped or treated as a separator, the text
    // would match the two-piece set 20601; taken literally it matches nothing.
    Search(w, 3, L"两件 套");
    EXPECT_TRUE(DemoPacks(w).empty());
    Search(w, 5, L"已停用");
    EXPECT_EQ(DemoPacks(w), (std::vector<int>{20605}));
    EXPECT_TRUE(in::Click(Row(Packs(w), 20605)));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#goodsfit_detail")).size(), 1u);
    CloseThroughFrame(w);
  });
}

TEST_F(BlockedPacks, RestoringTwoEndsWithOneAndRefreshesTheList) {
  const int result = OpenBlocked([&](htmlayout::CCoolWindow* w) {
    Tick(Packs(w), {20601, 20602});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_cancelblock")));
    qvview::Pump();
    EXPECT_EQ(DemoPacks(w), (std::vector<int>{20603, 20604, 20605}));
    CloseThroughFrame(w);
  });
  // 1 tells the opener that something was restored. The test that closes without a restore expects
  // any other value.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Blocked(), (std::vector<std::string>{"20601:0", "20602:0", "20603:1", "20604:1", "20605:1"}));
  EXPECT_EQ(NewLog(), (std::vector<std::string>{"20601:恢复正常使用", "20602:恢复正常使用"}));
}

TEST_F(BlockedPacks, ARestoreWhoseCommitReplyIsLostIsReadBackAndTheRestFollow) {
  int result = 0;
  {
    // The wrapper lives in its own block, so it is gone before the flags and the log are read
    // through s_ below.
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：组合装已恢复");
    result = OpenBlocked([&](htmlayout::CCoolWindow* w) {
      Tick(Packs(w), {20601, 20602});
      // Armed only after the list has loaded and the packs are ticked, so the dropped reply
      // belongs to a restore and not to the opening.
      lost.Arm();
      EXPECT_TRUE(in::Click(Find(w, L"#btn_cancelblock")));
      qvview::Pump();
      // Proves that a reply really was lost; without it an ordinary restore would give the same
      // flags and log rows. The first pack must not be restored twice, and the second must still
      // get its turn.
      EXPECT_TRUE(lost.Dropped());
      EXPECT_EQ(DemoPacks(w), (std::vector<int>{20603, 20604, 20605}));
      CloseThroughFrame(w);
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Blocked(), (std::vector<std::string>{"20601:0", "20602:0", "20603:1", "20604:1", "20605:1"}));
  EXPECT_EQ(NewLog(), (std::vector<std::string>{"20601:恢复正常使用", "20602:恢复正常使用"}));
}

TEST_F(BlockedPacks, AFailedRestoreIsToldAndKeepsThePacksDoneBefore) {
  // Refuses only the change of 20602 to bBlockUp 0. 20601 comes before it and succeeds, which
  // gives a run that fails halfway. BEFORE UPDATE with SIGNAL leaves the refused row as it was.
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_restore_fails BEFORE UPDATE ON g_goods_goodslist FOR EACH ROW BEGIN "
                    "IF NEW.GoodsID=20602 AND NEW.bBlockUp=0 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; "
                    "END IF; END");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要恢复的组合装");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  const int result = OpenBlocked([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_cancelblock")));
    qvview::Pump();
    Tick(Packs(w), {20601, 20602});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_cancelblock")));
    qvview::Pump();
    CloseThroughFrame(w);
  });
  // Still 1, because 20601 was restored before the error and the opener has to learn of it.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Blocked(), (std::vector<std::string>{"20601:0", "20602:1", "20603:1", "20604:1", "20605:1"}));
  // No row for 20602: a refused restore leaves no log entry, while the one before it keeps both
  // its flag and its log row.
  EXPECT_EQ(NewLog(), (std::vector<std::string>{"20601:恢复正常使用"}));
}

TEST_F(BlockedPacks, ClosingWithoutARestoreDoesNotEndWithOne) {
  EXPECT_NE(OpenBlocked([&](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 1);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The list's remaining actions: print, the exports, the brand tree, the price refresh's
// limit and block-up of packs that have no stock.
class PackListActions : public PackLists {
 protected:
  void SetUp() override {
    PackLists::SetUp();
    UsePacks();
    StandIns().Register("ExportFieldWindow", 1);
  }
  void TearDown() override {
    // These two tables are not among those the base TearDown restores. Left behind, the stock rows
    // would give the test's SKU stock in later tests, and the setting would change who is offered
    // the export.
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE RecID BETWEEN 20690 AND 20699");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='goods_goodsfit_canshow_exportdetailinfo'");
    // The current user is shared state outside the fixture. The settings test leaves another
    // record there, so UID 1 is put back before the next test runs.
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
    PackLists::TearDown();
  }
  // A pack of the test's own, 20690, of one SKU 20691 that no warehouse holds a row of.
  void StocklessPack() {
    // Both the pack and its member need a row in the goods list: 20690 has bFit 1 and is in use,
    // 20691 is the plain member. The ids lie within 20601 to 20699, the range the base TearDown
    // cleans.
    ExecuteWithValues(s_,
                      "INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, PriceDetail, bFit, bBlockUp) VALUES "
                      "(20690, 'QVF20690', '无货组合', 5, 1, 0), (20691, 'QVT20691', '无货单品', 5, 0, 1)");
    ExecuteWithValues(s_,
                      "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecBarcode, SpecPriceDetail) VALUES "
                      "(20690, 20690, 'QVF20690', 5), (20691, 20691, 'QVT20691', 5)");
    ExecuteWithValues(s_,
                      "INSERT INTO g_goods_fitdetail (RecID, FitID, SpecID, GoodsCount, Price, WeightRate) VALUES "
                      "(20690, 20690, 20691, 1, 5, 1)");
  }
  // The virtual stock of 20690 in a warehouse, as the list shows it.
  std::string PackStockIn(int warehouse) {
    return Column("SELECT CAST(FLOOR(FN_GET_FITGOODS_STOCK(20690, '" + std::to_string(warehouse) + "', 1)) AS CHAR)").at(0);
  }
  // Exports through the save dialog into `file` and answers no to opening it.
  std::string Export(const std::function<void(htmlayout::CCoolWindow*)>& act, const char* file) {
    // The directory has to outlive the read below. The file's text is returned as a copy, so
    // callers may use it after the directory is gone.
    TempDir dir;
    const std::string out = (dir / file).string();
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(out));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Open(act);
    // A file that was never written reads as an empty string. A check that some code is absent
    // would then pass by itself, so callers also check for codes that must be there.
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(PackListActions, PrintingTakesTheFirstTickedPackInListOrder) {
  std::vector<std::vector<int>> printed;
  StandIns().Register("GoodsFitPrintWindow", 1, [&](const StandInRun&, void* param) {
    // The request's first part points to the ids, so the vector is copied during the call and not
    // kept as a pointer.
    printed.push_back(*std::get<0>(*static_cast<PrintRequestRecord*>(param)));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要打印的组合装");
  Open([&](htmlayout::CCoolWindow* w) {
    BatchItem(w, L"#mnu_print");
    // Ticked in reverse on purpose: 20603 first, yet 20602 must be printed because it stands
    // higher in the list. The expected single entry also shows that the first click, with nothing
    // ticked, printed nothing.
    Tick(Packs(w), {20603, 20602});
    BatchItem(w, L"#mnu_print");
  });
  EXPECT_EQ(printed, (std::vector<std::vector<int>>{{20602}}));
}

TEST_F(PackListActions, ExportsWriteTheListTheClickedPacksMembersAndEveryMemberOfEveryPack) {
  const std::string list = Export([&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_export")); }, "packs.csv");
  for (const char* code : {"QVF20601", "QVF20602", "QVF20603", "QVF20604", "洗护两件套", "6920601000001"})
    EXPECT_NE(list.find(code), std::string::npos) << code << "\n" << list;
  EXPECT_EQ(list.find("QVF20605"), std::string::npos) << "a blocked pack is not listed";

  const std::vector<std::string> memberCodes =
      Column("SELECT gs.SpecBarcode FROM g_goods_fitdetail fd JOIN g_goods_goodsspec gs ON gs.SpecID=fd.SpecID WHERE "
             "fd.FitID=20602 ORDER BY fd.RecID");
  // Without this an empty answer from the server would let the loop below pass without checking a
  // single code.
  ASSERT_EQ(memberCodes.size(), 3u);
  const std::string members = Export(
      [&](htmlayout::CCoolWindow* w) {
        EXPECT_TRUE(in::Click(Row(Packs(w), 20602)));
        qvview::Pump();
        in::Click(Find(w, L"#btn_export_fitdetail"));
      },
      "members.csv");
  for (const std::string& code : memberCodes) EXPECT_NE(members.find(code), std::string::npos) << members;
  EXPECT_NE(members.find("金额占比"), std::string::npos) << members;
  EXPECT_EQ(members.find("6900001000001"), std::string::npos) << "a member of another pack";

  // Written before the window opens, since the setting decides whether the item is offered; the
  // next test goes through its values.
  ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('goods_goodsfit_canshow_exportdetailinfo', '2')");
  const std::string all = Export([&](htmlayout::CCoolWindow* w) { BatchItem(w, L"#mnu_export_detail"); }, "all.csv");
  std::istringstream lines(all);
  std::string header, line;
  std::getline(lines, header);
  EXPECT_NE(header.find("组合装商家编码"), std::string::npos) << header;
  EXPECT_NE(header.find("固定价格"), std::string::npos) << header;
  std::vector<std::string> demoRows;
  while (std::getline(lines, line))
    if (line.find("QVF206") != std::string::npos) demoRows.push_back(line);
  // Every member of every pack, the blocked one too, by pack and member SKU.
  ASSERT_EQ(demoRows.size(), 10u) << all;
  // Rows run by pack, so positions follow from the member counts. 20601 has two members (rows 0
  // and 1) and 20602 three (rows 2 to 4), which makes row 5 the first of 20603. 20605 has one
  // member, the last row, 9.
  EXPECT_NE(demoRows[0].find("QVF20601"), std::string::npos);
  EXPECT_NE(demoRows[9].find("QVF20605"), std::string::npos);
  EXPECT_NE(demoRows[9].find("是"), std::string::npos) << "the blocked flag: " << demoRows[9];
  EXPECT_NE(demoRows[5].find("是"), std::string::npos) << "20603's fixed-price SKU 7: " << demoRows[5];
  EXPECT_EQ(demoRows[6].find("是"), std::string::npos) << demoRows[6];
}

TEST_F(PackListActions, ExportOfEveryMemberIsOfferedAsTheSettingAndTheUserAllow) {
  struct Case {
    const char* setting;  // null: no row
    int user;
    bool shown;
  };
  // "2" offers the item to user 7 too, "1" to user 1 but not to 7. "0", the unexpected "3" and a
  // missing row hide it even from user 1.
  const Case cases[] = {{"2", 7, true}, {"1", 1, true}, {"1", 7, false}, {"0", 1, false}, {"3", 1, false},
                        {nullptr, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "none") + "/" + std::to_string(c.user));
    // Clears the row left by the case before, so there is never more than one and the null case
    // really has none.
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='goods_goodsfit_canshow_exportdetailinfo'");
    if (c.setting)
      ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('goods_goodsfit_canshow_exportdetailinfo', :V)",
                        {std::string(c.setting)});
    CurrentUserRecord user;
    user.UID = c.user;
    BasicTools::SetCurrentUser(user);
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Find(w, L"#mnu_export_detail").get_declared_style(L"display") != L"none", c.shown);
    });
  }
}

TEST_F(PackListActions, ABrandListsItsPacksAndThoseOfTheBrandsBeneath) {
  // 20602 gets brand 20102 and 20603 gets 20101, so the parent lists both and the child only its
  // own. Option -1 must list the two packs this update leaves alone, 20601 and 20604.
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET BrandID=IF(GoodsID=20602, 20102, 20101) WHERE GoodsID IN "
                        "(20602, 20603)");
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {20101, {20602, 20603}}, {20102, {20602}}, {-1, {20601, 20604}}, {0, {20601, 20602, 20603, 20604}}};
  for (const auto& [option, shown] : cases) {
    SCOPED_TRACE(option);
    Open([&](htmlayout::CCoolWindow* w) {
      ShowPanelOf(w, Find(w, L"#wigt_brand"));
      in::ChooseOption(Find(w, L"#wigt_brand"), json::value(option));
      qvview::Pump();
      EXPECT_EQ(DemoPacks(w), shown);
    });
  }
}

TEST_F(PackListActions, ThePriceRefreshOpensForUpTo500TickedPacks) {
  std::vector<std::size_t> opened;
  // Records only how many rows were handed over, which is all the limit depends on.
  StandIns().Register("GoodsFitPriceWindow", 0, [&](const StandInRun&, void* param) {
    opened.push_back(static_cast<std::vector<element>*>(param)->size());
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要刷新价格组合装");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"批量刷新价格一次操作的组合装不得多于500个");
  Open([&](htmlayout::CCoolWindow* w) {
    BatchItem(w, L"#mnu_chenge_price");
    // The demo has a handful of packs: the page gets ticked copies of one row.
    const element list = Packs(w);
    const element first = Row(list, 20601);
    ASSERT_TRUE(first);
    // Starts from the rows already present, which depend on the other demo files. With 4 rows it
    // adds 496 copies, so the page ends at exactly 500, the largest number allowed.
    for (int i = static_cast<int>(goods_pick::DataRows(list).size()); i < 500; ++i) list.append(first.clone());
    for (const element& r : goods_pick::DataRows(list)) r.set_attribute(L"check", L"1");
    ASSERT_EQ(goods_pick::CheckedRows(list).size(), 500u);
    BatchItem(w, L"#mnu_chenge_price");
    // The first row is ticked by now, so its copy is too, and the count becomes 501. That must
    // bring up the message, with no second opening recorded.
    list.append(first.clone());
    BatchItem(w, L"#mnu_chenge_price");
  });
  EXPECT_EQ(opened, std::vector<std::size_t>{500});
}

// A block whose commit reply is lost is read back from the packs' flags: blocked once with
// one log row, told so, and the list read again.
TEST_F(PackListActions, ABlockWhoseCommitReplyIsLostIsReadBack) {
  // The pack has no stock, so no question comes before the block and the message about the lost
  // connection is the only box to expect.
  StocklessPack();
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    Open([&](htmlayout::CCoolWindow* w) {
      Tick(Packs(w), {20690});
      lost.Arm();
      BatchItem(w, L"#mun_block_goodsfit");
      // Makes sure the lost reply really happened, so the flag and the single log row below speak
      // for the read-back and not for a plain block.
      EXPECT_TRUE(lost.Dropped());
      EXPECT_FALSE(Row(Packs(w), 20690));
    });
  }
  EXPECT_EQ(Column("SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=20690"), std::vector<std::string>{"1"});
  EXPECT_EQ(NewLog(), std::vector<std::string>{"20690:批量停用组合装"});
}

TEST_F(PackListActions, BlockingPacksWithoutStockAsksNothing) {
  StocklessPack();
  // A zero stock row in warehouse 1 next to 20601's stocked members must not hide them.
  ExecuteWithValues(s_, "INSERT INTO g_stock_spec (RecID, SpecID, WarehouseID, Stock) VALUES (20690, 20691, 1, 0), "
                        "(20691, 20691, 2, 0)");
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Packs(w), {20690});
    BatchItem(w, L"#mun_block_goodsfit");
    EXPECT_FALSE(Row(Packs(w), 20690));
  });
  EXPECT_EQ(Column("SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=20690"), std::vector<std::string>{"1"});
  EXPECT_EQ(NewLog(), std::vector<std::string>{"20690:批量停用组合装"});
  // Counts boxes that actually came up, not ones still queued; at this point none was expected.
  EXPECT_EQ(boxes_.Boxes().size(), 0u);

  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=20690");
  // One stocked pack among those ticked is enough for the question, and No must leave both in use,
  // the one without stock included.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"存在有库存的组合装，是否停用？");
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Packs(w), {20601, 20690});
    BatchItem(w, L"#mun_block_goodsfit");
  });
  EXPECT_EQ(Column("SELECT CONCAT(GoodsID, ':', bBlockUp) FROM g_goods_goodslist WHERE GoodsID IN (20601, 20690) ORDER "
                   "BY GoodsID"),
            (std::vector<std::string>{"20601:0", "20690:0"}));
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The cell under `caption` of the CSV line that holds `key`; empty when none does.
std::string CsvCell(const std::string& csv, const std::string& key, const std::string& caption) {
  // Splits at every comma and drops quotes and carriage returns. The vector starts with one empty
  // cell, so "a," gives "a" and "" and an empty line gives one empty cell.
  const auto cells = [](const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
      if (c == ',') out.emplace_back();
      else if (c != '"' && c != '\r') out.back() += c;
    }
    return out;
  };
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  const std::vector<std::string> header = cells(line);
  const auto at = std::find(header.begin(), header.end(), caption);
  // An unknown caption gives the same empty string as an empty cell or a missing key, so expect a
  // non-empty value when comparing.
  if (at == header.end()) return {};
  while (std::getline(lines, line)) {
    const std::vector<std::string> row = cells(line);
    // The key must fill a whole cell but may stand in any column; the first such line wins. The
    // size check keeps the index valid and skips lines whose cells do not match the header one to
    // one.
    if (std::find(row.begin(), row.end(), key) != row.end() && row.size() == header.size())
      return row[at - header.begin()];
  }
  return {};
}

// The members' 当前库存量 and the pack's stock follow the chosen warehouse, in the
// blocked packs as in the list; exports re-read what the list was last bound with.
class PackStockByWarehouse : public BlockedPacks {
 protected:
  void SetUp() override {
    BlockedPacks::SetUp();
    StandIns().Register("ExportFieldWindow", 1);
  }
  // Each member's stock row in the warehouse, "0" where it has none, in list order.
  std::vector<std::wstring> MemberStock(int pack, int warehouse) {
    std::vector<std::wstring> out;
    // The warehouse condition sits in the ON clause. In WHERE it would drop members without a
    // stock row there, whereas here they stay and IFNULL shows them as 0.
    for (const std::string& v :
         Column("SELECT CAST(IFNULL(FLOOR(ss.Stock), 0) AS CHAR) FROM g_goods_fitdetail fd LEFT JOIN g_stock_spec ss ON "
                "ss.SpecID=fd.SpecID AND ss.WarehouseID=" + std::to_string(warehouse) + " WHERE fd.FitID=" +
                std::to_string(pack) + " ORDER BY fd.RecID"))
      out.push_back(qv::Utf8ToWide(v));
    return out;
  }
  std::wstring PackStock(int pack, int warehouse, int mode = 1) {
    // Mode 1 gives the figure expected in #txt_stock and mode 2 the one in #txt_cansellstock.
    return qv::Utf8ToWide(Column("SELECT CAST(FLOOR(FN_GET_FITGOODS_STOCK(" + std::to_string(pack) + ", '" +
                                 std::to_string(warehouse) + "', " + std::to_string(mode) + ")) AS CHAR)")
                              .at(0));
  }
  static std::vector<std::wstring> ShownStock(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& r : Find(w, L"#goodsfit_detail").select_all(L":root > tr[rec_id]"))
      out.push_back(r.find_first(L"td[field=Stock]").text());
    return out;
  }
  static void Warehouse(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(id))) << id;
    qvview::Pump();
  }
  static void ClickPack(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::Click(Row(Packs(w), id))) << id;
    qvview::Pump();
  }
  // The save dialog answers `file` and opening it afterwards is declined.
  void ExpectExport(const std::string& file) {
    // Call it once for each export, in the order the exports will happen and before the window
    // opens. The file's directory must still exist when Read is called.
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(PackStockByWarehouse, BlockedPacksShowTheChosenWarehousesStockAndExportWhatIsShown) {
  const std::vector<std::wstring> inOne = MemberStock(20602, 1), inTwo = MemberStock(20602, 2);
  ASSERT_EQ(inOne.size(), 3u);
  // If both warehouses held the same stock, members left over from warehouse 1 would pass for
  // those of warehouse 2.
  ASSERT_NE(inOne, inTwo) << "the demo warehouses must hold different stock";
  TempDir dir;
  const std::string members = (dir / "members.csv").string();
  ExpectExport(members);
  OpenBlocked([&](htmlayout::CCoolWindow* w) {
    // No pack clicked yet: a warehouse shows no members.
    Warehouse(w, 1);
    EXPECT_TRUE(Ids(Find(w, L"#goodsfit_detail")).empty());
    ClickPack(w, 20602);
    EXPECT_EQ(ShownStock(w), inOne);
    EXPECT_EQ(GetCtrlText(w, "#txt_stock", L""), PackStock(20602, 1));
    Warehouse(w, 2);
    EXPECT_EQ(ShownStock(w), inTwo);
    EXPECT_EQ(GetCtrlText(w, "#txt_stock", L""), PackStock(20602, 2));
    // 无 changes nothing.
    Warehouse(w, 0);
    EXPECT_EQ(ShownStock(w), inTwo);
    EXPECT_EQ(GetCtrlText(w, "#txt_stock", L""), PackStock(20602, 2));
    // Exported while 无 is chosen, so the file must still hold warehouse 2's stock, the last one
    // the members were bound with.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export_fitdetail")));
    qvview::Pump();
    CloseThroughFrame(w);
  });
  const std::string csv = Read(members);
  const std::vector<std::string> codes =
      Column("SELECT gs.SpecBarcode FROM g_goods_fitdetail fd JOIN g_goods_goodsspec gs ON gs.SpecID=fd.SpecID WHERE "
             "fd.FitID=20602 ORDER BY fd.RecID");
  ASSERT_EQ(codes.size(), 3u);
  // Codes and stock figures are both read in fd.RecID order, so index i means the same member in
  // each.
  for (std::size_t i = 0; i < codes.size(); ++i)
    EXPECT_EQ(CsvCell(csv, codes[i], "当前库存量"), qv::WideToUtf8(inTwo[i])) << codes[i] << "\n" << csv;
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

TEST_F(PackStockByWarehouse, TheBlockedListExportHoldsEveryBlockedPackOrOnlyThoseASearchFound) {
  TempDir dir;
  const std::string all = (dir / "all.csv").string(), found = (dir / "found.csv").string();
  // The first dialog answers the export made before the search and the second the one after it, so
  // the two files must be queued in this order.
  ExpectExport(all);
  ExpectExport(found);
  OpenBlocked([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();
    Search(w, 1, L"连帽");
    ASSERT_EQ(DemoPacks(w), (std::vector<int>{20601, 20604}));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();
    CloseThroughFrame(w);
  });
  const std::string everyPack = Read(all), searched = Read(found);
  for (const char* code : {"QVF20601", "QVF20602", "QVF20603", "QVF20604", "QVF20605"})
    EXPECT_NE(everyPack.find(code), std::string::npos) << code << "\n" << everyPack;
  EXPECT_EQ(CsvCell(everyPack, "QVF20605", "备注"), "已停用") << everyPack;
  EXPECT_NE(searched.find("QVF20601"), std::string::npos) << searched;
  EXPECT_NE(searched.find("QVF20604"), std::string::npos) << searched;
  for (const char* code : {"QVF20602", "QVF20603", "QVF20605"})
    EXPECT_EQ(searched.find(code), std::string::npos) << code << "\n" << searched;
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

// With 无 chosen a click lists the members with stock 0 and leaves both pack stock
// texts as they were.
TEST_F(PackStockByWarehouse, TheListWithNoWarehouseShowsMembersWithoutStockAndKeepsThePackStock) {
  // The fixture has blocked every demo pack; they have to be back in use before the ordinary list
  // can show them.
  UsePacks();
  const std::wstring stock = PackStock(20601, 1), sellable = PackStock(20601, 1, 2);
  // With a stock of 0 a text that was kept could not be told from one that was reset.
  ASSERT_NE(stock, L"0") << "pack 20601 must have stock in warehouse 1";
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouse(w, 1);
    ClickPack(w, 20601);
    EXPECT_EQ(ShownStock(w), MemberStock(20601, 1));
    EXPECT_EQ(GetCtrlText(w, "#txt_stock", L""), stock);
    EXPECT_EQ(GetCtrlText(w, "#txt_cansellstock", L""), sellable);
    Warehouse(w, 0);
    EXPECT_EQ(ShownStock(w), MemberStock(20601, 1)) << "choosing 无 rebinds nothing";
    ClickPack(w, 20602);
    // One zero for each of 20602's three members. The two texts below still show 20601's figures,
    // although another pack is now clicked.
    EXPECT_EQ(ShownStock(w), (std::vector<std::wstring>{L"0", L"0", L"0"}));
    EXPECT_EQ(GetCtrlText(w, "#txt_stock", L""), stock);
    EXPECT_EQ(GetCtrlText(w, "#txt_cansellstock", L""), sellable);
  });
}

// One member without a stock row in a warehouse: the pack has none there, as its
// virtual stock says.
TEST_F(PackListActions, BlockingAPackWhoseMemberHasNoStockRowInAWarehouseAsksOnlyWhereAllAreStocked) {
  StocklessPack();
  // SKU 1 is stocked in both demo warehouses.
  ExecuteWithValues(s_, "UPDATE g_goods_fitdetail SET WeightRate=0.5 WHERE RecID=20690");
  ExecuteWithValues(s_, "INSERT INTO g_goods_fitdetail (RecID, FitID, SpecID, GoodsCount, Price, WeightRate) VALUES "
                        "(20691, 20690, 1, 1, 5, 0.5)");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"存在有库存的组合装，是否停用？");
  // Opens the list, tries the block and returns the flag afterwards, "1" for blocked. The No
  // queued above is used only if the question comes up.
  const auto block = [&] {
    Open([&](htmlayout::CCoolWindow* w) {
      Tick(Packs(w), {20690});
      BatchItem(w, L"#mun_block_goodsfit");
    });
    return Column("SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=20690").at(0);
  };
  // SKU 1 is in stock in warehouse 1, but 20691 has no row there, so no complete pack can be made
  // up. The block must therefore go through without a question.
  EXPECT_EQ(PackStockIn(1), "0");
  EXPECT_EQ(block(), "1");
  EXPECT_EQ(boxes_.Boxes().size(), 0u);

  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=20690");
  // Now warehouse 2 holds both members, 4 of SKU 20691 beside the stocked SKU 1. The pack has
  // stock there, the question appears, and the queued No is used at last.
  ExecuteWithValues(s_, "INSERT INTO g_stock_spec (RecID, SpecID, WarehouseID, Stock) VALUES (20690, 20691, 2, 4)");
  EXPECT_NE(PackStockIn(2), "0");
  EXPECT_EQ(block(), "0") << "No keeps it in use";
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

}  // namespace
}  // namespace qvtest
